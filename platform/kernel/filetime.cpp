// FILETIME (100 ns since 1601 UTC), SYSTEMTIME, DOS date and time, and the
// times of open files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "pathmap.h"
#include "win/kernel.h"

using namespace tavo;

namespace {

// A FILETIME tick is 100 ns, so one second is 10,000,000 ticks.
constexpr int64_t kTicksPerSecond = 10000000;
// From 1601 to 1970 there are 369 years with 89 leap days, which makes 134774 days, or 134774 ×
// 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

// Joins the two 32-bit halves into one tick count; FromTicks splits a count back into the halves.
uint64_t Ticks(const FILETIME &ft) {
  return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)t;
  ft.dwHighDateTime = (DWORD)(t >> 32);
  return ft;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that a leap day is the last day of its year. For example,
  // 2000-03-01 gives era 5, yoe 0 and doy 0, so 5 × 146097 − 719468 = 11017 days since 1970.
  y -= m <= 2;
  // Floors the division for negative years, so that every era holds exactly 400 years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (int64_t)doe - 719468;
}

void CivilFromDays(int64_t z, int64_t &y, unsigned &m, unsigned &d) {
  // 719468 is the day count from 0000-03-01 to 1970-01-01; this reverses DaysFromCivil step by
  // step.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = (int64_t)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool LeapYear(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The caller must pass m from 1 to 12, because kDays is indexed by m − 1 without a check.
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

bool ValidSystemTime(const SYSTEMTIME &st) {
  // The && chain checks the month before DaysInMonth indexes with it. The year range is the same
  // one SystemTimeOf accepts, so a SYSTEMTIME produced there passes back through here.
  return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 &&
         st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 &&
         st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

// Ticks since 1601 of a calendar time, taken as is (no zone).
uint64_t TicksOf(const SYSTEMTIME &st) {
  // Adding 134774 turns days since 1970 into days since 1601. For example, 1601-01-01 gives
  // −134774 + 134774 = 0 ticks.
  int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kSecondsFrom1601To1970 / 86400;
  int64_t secs = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
  return (uint64_t)secs * kTicksPerSecond + (uint64_t)st.wMilliseconds * 10000;
}

bool SystemTimeOf(uint64_t ticks, SYSTEMTIME &st) {
  // A count with the top bit set is refused, because later steps treat the count as signed.
  if (ticks >= 0x8000000000000000ULL) return false;
  uint64_t secs = ticks / kTicksPerSecond;
  uint64_t days = secs / 86400;
  uint64_t rem = secs % 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays((int64_t)days - kSecondsFrom1601To1970 / 86400, y, m, d);
  if (y > 30827) return false;
  st.wYear = (WORD)y;
  st.wMonth = (WORD)m;
  st.wDay = (WORD)d;
  // With day 0 giving 1, the result runs from Sunday as 0 to Saturday as 6.
  st.wDayOfWeek = (WORD)((days + 1) % 7);  // 1 January 1601 was a Monday
  st.wHour = (WORD)(rem / 3600);
  st.wMinute = (WORD)(rem / 60 % 60);
  st.wSecond = (WORD)(rem % 60);
  // The milliseconds come from the full tick count; any 100 ns remainder below a millisecond is
  // dropped.
  st.wMilliseconds = (WORD)(ticks / 10000 % 1000);
  return true;
}

}  // namespace

namespace tavo {

FILETIME FileTimeFromTimespec(const struct timespec &ts) {
  int64_t secs = (int64_t)ts.tv_sec + kSecondsFrom1601To1970;
  // Times before 1601 clamp to tick 0. The nanoseconds are truncated to whole ticks: tv_sec 0 with
  // tv_nsec 150 gives 116444736000000000 + 1.
  if (secs < 0) return FromTicks(0);
  return FromTicks((uint64_t)secs * kTicksPerSecond + (uint64_t)ts.tv_nsec / 100);
}

struct timespec TimespecFromFileTime(const FILETIME &ft) {
  uint64_t t = Ticks(ft);
  struct timespec ts;
  // The unsigned quotient is subtracted as a signed number, so a tick count before 1970 gives a
  // negative tv_sec.
  ts.tv_sec = (time_t)((int64_t)(t / kTicksPerSecond) - kSecondsFrom1601To1970);
  ts.tv_nsec = (long)(t % kTicksPerSecond) * 100;
  return ts;
}

}  // namespace tavo

BOOL FileTimeToSystemTime(const FILETIME *ft, LPSYSTEMTIME st) {
  SYSTEMTIME out;
  // The result is built in a local and copied only on success, so *st is left untouched on
  // failure.
  if (!ft || !st || !SystemTimeOf(Ticks(*ft), out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *st = out;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME *st, LPFILETIME ft) {
  if (!st || !ft || !ValidSystemTime(*st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *ft = FromTicks(TicksOf(*st));
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME *utc, LPFILETIME local) {
  if (!utc || !local || Ticks(*utc) >= 0x8000000000000000ULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t t = Ticks(*utc);
  // The zone offset is read at the UTC instant itself, so daylight saving in force at that moment
  // applies.
  time_t secs = (time_t)((int64_t)(t / kTicksPerSecond) - kSecondsFrom1601To1970);
  struct tm tm;
  if (!localtime_r(&secs, &tm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t shifted;
  // tm_gmtoff is in seconds east of UTC. For example, +3600 adds 36,000,000,000 ticks. A sum that
  // overflows, or one that falls before 1601, fails.
  if (__builtin_add_overflow((int64_t)t, (int64_t)tm.tm_gmtoff * kTicksPerSecond, &shifted) ||
      shifted < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *local = FromTicks((uint64_t)shifted);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME *local, LPFILETIME utc) {
  SYSTEMTIME st;
  if (!local || !utc || !SystemTimeOf(Ticks(*local), st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct tm tm = {};
  // struct tm counts years from 1900 and months from 0.
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  // A value of −1 lets mktime decide whether daylight saving applies to this local time.
  tm.tm_isdst = -1;
  tm.tm_wday = -1;
  time_t secs = mktime(&tm);
  // mktime answers -1 also for one valid second; it fills in the weekday
  // only when it succeeds.
  if (secs == (time_t)-1 && tm.tm_wday < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The sub-second part is taken from the original ticks, because struct tm holds only whole
  // seconds.
  int64_t ticks = ((int64_t)secs + kSecondsFrom1601To1970) * kTicksPerSecond +
                  (int64_t)(Ticks(*local) % kTicksPerSecond);
  *utc = FromTicks(ticks < 0 ? 0 : (uint64_t)ticks);
  return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME *ft, LPWORD dosDate, LPWORD dosTime) {
  SYSTEMTIME st;
  // The DOS year is a 7-bit offset from 1980, so only 1980 through 2107 fit.
  if (!ft || !dosDate || !dosTime || !SystemTimeOf(Ticks(*ft), st) || st.wYear < 1980 ||
      st.wYear > 2107) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *dosDate = (WORD)(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  *dosTime = (WORD)((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
  return TRUE;
}

BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME ft) {
  SYSTEMTIME st = {};
  st.wYear = (WORD)(1980 + (dosDate >> 9));
  st.wMonth = (WORD)((dosDate >> 5) & 0x0F);
  st.wDay = (WORD)(dosDate & 0x1F);
  st.wHour = (WORD)(dosTime >> 11);
  st.wMinute = (WORD)((dosTime >> 5) & 0x3F);
  // A 5-bit field doubles to at most 62, and ValidSystemTime rejects 60 and 62, just as it rejects
  // month 0, day 0, an hour of 24 or more and a minute of 60 or more.
  st.wSecond = (WORD)((dosTime & 0x1F) * 2);
  if (!ft || !ValidSystemTime(st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *ft = FromTicks(TicksOf(st));
  return TRUE;
}

LONG CompareFileTime(const FILETIME *a, const FILETIME *b) {
  // A null pointer compares as tick 0.
  uint64_t x = a ? Ticks(*a) : 0, y = b ? Ticks(*b) : 0;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Both handle queries read the same statx; the birth time is not on
// every file system, so the caller falls back where the mask lacks it.
static bool StatxOfHandle(int fd, struct statx *sx) {
  // An empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, sx) == 0) return true;
  SetLastErrorFromErrno(errno);
  return false;
}

static FILETIME FileTimeFromStatx(const struct statx_timestamp &t) {
  struct timespec ts;
  ts.tv_sec = t.tv_sec;
  ts.tv_nsec = t.tv_nsec;
  return FileTimeFromTimespec(ts);
}

BOOL GetFileTime(HANDLE h, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  int fd = FileDescriptorOf(h);
  if (fd < 0) return FALSE;
  struct statx sx;
  if (!StatxOfHandle(fd, &sx)) return FALSE;
  // Without a birth time in the mask, the creation time reports the last write time.
  if (creation) *creation = FileTimeFromStatx((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
  if (lastAccess) *lastAccess = FileTimeFromStatx(sx.stx_atime);
  if (lastWrite) *lastWrite = FileTimeFromStatx(sx.stx_mtime);
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE h, LPBY_HANDLE_FILE_INFORMATION info) {
  int fd = FileDescriptorOf(h);
  if (fd < 0) return FALSE;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct statx sx;
  if (!StatxOfHandle(fd, &sx)) return FALSE;
  *info = {};
  info->dwFileAttributes = S_ISDIR(sx.stx_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  // A regular file that no one may write is reported only as read-only, which replaces
  // FILE_ATTRIBUTE_NORMAL.
  if (S_ISREG(sx.stx_mode) && !(sx.stx_mode & 0222)) info->dwFileAttributes = FILE_ATTRIBUTE_READONLY;
  info->ftCreationTime = FileTimeFromStatx((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
  info->ftLastAccessTime = FileTimeFromStatx(sx.stx_atime);
  info->ftLastWriteTime = FileTimeFromStatx(sx.stx_mtime);
  // The serial number mixes the device's major and minor numbers, so two files on one device
  // report the same serial.
  info->dwVolumeSerialNumber = (DWORD)((sx.stx_dev_major << 20) ^ sx.stx_dev_minor);
  info->nFileSizeHigh = (DWORD)(sx.stx_size >> 32);
  info->nFileSizeLow = (DWORD)sx.stx_size;
  info->nNumberOfLinks = sx.stx_nlink;
  // The inode number serves as the file index, split into its high and low 32 bits.
  info->nFileIndexHigh = (DWORD)(sx.stx_ino >> 32);
  info->nFileIndexLow = (DWORD)sx.stx_ino;
  return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME *creation, const FILETIME *lastAccess,
                 const FILETIME *lastWrite) {
  int fd = FileDescriptorOf(h);
  if (fd < 0) return FALSE;
  // A null pointer, or a zero time, leaves that time as it is. Linux keeps
  // no settable creation time.
  struct timespec times[2];
  // With UTIME_OMIT, futimens ignores tv_sec and leaves that time unchanged.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = times[1].tv_sec = 0;
  // Index 0 is the access time and index 1 the modification time, the order futimens expects.
  if (lastAccess && Ticks(*lastAccess) != 0) times[0] = TimespecFromFileTime(*lastAccess);
  if (lastWrite && Ticks(*lastWrite) != 0) times[1] = TimespecFromFileTime(*lastWrite);
  if (futimens(fd, times) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
