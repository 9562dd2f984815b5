// User and computer names, memory figures, the program's own file name and
// the system modules the layer stands in for.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "pathmap.h"
#include "win/kernel.h"

using namespace tavo;

namespace {

// A name from the system in Windows-1252; a character it cannot hold
// becomes '?'.
std::string NameTo1252(const std::string &utf8) {
  std::string out;
  if (ToCp1252(utf8, out)) return out;
  out.clear();
  for (unsigned char c : utf8) {
    if (c < 0x80)
      out += (char)c;
    else if ((c & 0xC0) != 0x80)
      out += '?';
  }
  return out;
}

// A /proc file read once, for its fields in kB ("VmRSS:  1234 kB") as
// bytes: each read of it is the kernel writing all of it out.
class ProcFile {
 public:
  explicit ProcFile(const char *file) {
    std::ifstream in(file);
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Matches a line only when the key is followed directly by ':', so "Vm" never matches "VmRSS".
  // For "VmRSS:  1234 kB", strtoull skips the blanks and the result is 1234 * 1024 = 1263616
  // bytes.
  bool Field(const char *key, uint64_t &bytes) const {
    const size_t keyLen = strlen(key);
    for (size_t pos = 0; pos < text_.size();) {
      size_t end = text_.find('\n', pos);
      if (end == std::string::npos) end = text_.size();
      // The length test keeps the ':' index inside the current line.
      if (end - pos > keyLen && text_.compare(pos, keyLen, key) == 0 && text_[pos + keyLen] == ':') {
        bytes = strtoull(text_.c_str() + pos + keyLen + 1, nullptr, 10) * 1024;
        return true;
      }
      pos = end + 1;
    }
    return false;
  }

 private:
  std::string text_;
};

}  // namespace

// On success and on a short buffer, *size counts the terminating null. For "alice", *size must be
// at least 6, and 6 is written back.
BOOL GetUserNameA(LPSTR buf, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The name the session logged on with, as Windows gives the logged-on
  // user; the account of the process when the session names none.
  std::string name;
  struct passwd pw, *res = nullptr;
  // Scratch storage for getpwuid_r; pw.pw_name points into it, so it must outlive the copy into
  // name.
  char pwbuf[4096];
  if (const char *u = getenv("USER"); u && *u)
    name = u;
  else if (getpwuid_r(geteuid(), &pw, pwbuf, sizeof pwbuf, &res) == 0 && res && pw.pw_name)
    name = pw.pw_name;
  if (name.empty()) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  name = NameTo1252(name);
  // A buffer equal to the name's length has no room for the null, so it is refused.
  if (!buf || *size <= name.size()) {
    *size = (DWORD)name.size() + 1;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(buf, name.c_str(), name.size() + 1);
  *size = (DWORD)name.size() + 1;
  return TRUE;
}

// Unlike GetUserNameA, a successful call leaves *size without the null, while a short buffer
// reports it with the null.
BOOL GetComputerNameA(LPSTR buf, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[256] = {};
  // Reading at most 255 bytes into the zeroed array keeps the last byte zero, so host is always
  // terminated.
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  std::string name = host;
  // Only the first label is kept: "build.example.org" becomes "build".
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  name = NameTo1252(name);
  if (!buf || *size <= name.size()) {
    *size = (DWORD)name.size() + 1;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  memcpy(buf, name.c_str(), name.size() + 1);
  *size = (DWORD)name.size();
  return TRUE;
}

// Private, pagefile and peak-pagefile figures are all RssAnon plus VmSwap, so the peak always
// equals the current value.
BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD cb) {
  if (!counters || cb < sizeof(PROCESS_MEMORY_COUNTERS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  uint64_t rss = 0, hwm = 0, anon = 0, swap = 0;
  const ProcFile status("/proc/self/status");
  // Only VmRSS is required; the other fields stay zero when absent.
  if (!status.Field("VmRSS", rss)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  status.Field("VmHWM", hwm);
  status.Field("RssAnon", anon);
  status.Field("VmSwap", swap);
  unsigned long minflt = 0, majflt = 0;
  {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name in parentheses, which may hold blanks.
    size_t close = all.rfind(')');
    if (close != std::string::npos) {
      std::istringstream rest(all.substr(close + 1));
      std::string f;
      for (int i = 3; i <= 12 && rest >> f; ++i) {
        if (i == 10) minflt = strtoul(f.c_str(), nullptr, 10);
        if (i == 12) majflt = strtoul(f.c_str(), nullptr, 10);
      }
    }
  }
  uint64_t priv = anon + swap;
  PROCESS_MEMORY_COUNTERS_EX ex = {};
  // Callers passing the extended structure's size get PrivateUsage too. Otherwise only the base
  // structure's bytes are copied, so a smaller caller buffer is never overrun.
  ex.cb = cb >= sizeof ex ? (DWORD)sizeof ex : (DWORD)sizeof(PROCESS_MEMORY_COUNTERS);
  ex.PageFaultCount = (DWORD)(minflt + majflt);
  ex.WorkingSetSize = (SIZE_T)rss;
  // Never reports a peak below the current working set.
  ex.PeakWorkingSetSize = (SIZE_T)(hwm > rss ? hwm : rss);
  ex.PagefileUsage = (SIZE_T)priv;
  ex.PeakPagefileUsage = (SIZE_T)priv;
  ex.PrivateUsage = (SIZE_T)priv;
  memcpy(counters, &ex, ex.cb);
  return TRUE;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  // The caller must set dwLength to exactly sizeof(MEMORYSTATUSEX) beforehand.
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t total = 0, avail = 0, swapTotal = 0, swapFree = 0, vmSize = 0;
  const ProcFile meminfo("/proc/meminfo");
  // A zero total is refused because it is the divisor of dwMemoryLoad.
  if (!meminfo.Field("MemTotal", total) || total == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Older kernels lack MemAvailable, so MemFree stands in.
  if (!meminfo.Field("MemAvailable", avail)) meminfo.Field("MemFree", avail);
  meminfo.Field("SwapTotal", swapTotal);
  meminfo.Field("SwapFree", swapFree);
  ProcFile("/proc/self/status").Field("VmSize", vmSize);
  if (avail > total) avail = total;
  const uint64_t kUserSpace = 0x7FFFFFFE0000ULL;  // 128 TB, as 64-bit Windows
  // For example, 8 GiB total with 2 GiB available gives 6 * 100 / 8 = 75.
  status->dwMemoryLoad = (DWORD)((total - avail) * 100 / total);
  status->ullTotalPhys = total;
  status->ullAvailPhys = avail;
  status->ullTotalPageFile = total + swapTotal;
  status->ullAvailPageFile = avail + swapFree;
  status->ullTotalVirtual = kUserSpace;
  // Subtracts the process's VmSize from the fixed user space, floored at zero.
  status->ullAvailVirtual = vmSize < kUserSpace ? kUserSpace - vmSize : 0;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

// The module argument is not consulted: the answer is the executable's path, mapped to a Windows
// path.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buf, DWORD size) {
  char exe[4096];
  // readlink does not write a terminator, so one byte is held back for exe[n].
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  exe[n] = 0;
  std::string win;
  if (!UnmapPath(exe, win)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  if (!buf || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Truncates to size - 1 characters plus a null and returns size. For "C:\app.exe" with size 5,
  // "C:\a" is copied.
  if (size <= win.size()) {
    memcpy(buf, win.data(), size - 1);
    buf[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  memcpy(buf, win.c_str(), win.size() + 1);
  return (DWORD)win.size();
}

namespace {

struct Export {
  const char *name;
  FARPROC proc;
};

struct Module {
  const char *name;
  const Export *exports;
  size_t count;
};

const Export kKernel32[] = {
    {"GetDiskFreeSpaceExA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceExA)},
    {"GetDiskFreeSpaceA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceA)},
};

// A module's handle is derived from its index here, so reordering entries changes the handles.
// mscoree.dll loads but has no exports, so GetProcAddress on it always fails.
const Module kModules[] = {
    {"kernel32.dll", kKernel32, sizeof kKernel32 / sizeof kKernel32[0]},
    {"mscoree.dll", nullptr, 0},
};

// Module handles are fixed values, far from the kernel's object handles.
const HMODULE kModuleBase = 0x7FF00000u;

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string n = name;
  // Drops any folder or drive part: "C:\Windows\KERNEL32" becomes "KERNEL32".
  size_t cut = n.find_last_of("\\/:");
  if (cut != std::string::npos) n = n.substr(cut + 1);
  for (size_t i = 0; i < sizeof kModules / sizeof kModules[0]; ++i) {
    const char *m = kModules[i].name;
    size_t mlen = strlen(m);
    // "kernel32" names "kernel32.dll" too.
    if (Cp1252EqualNoCase(n, m) || (n.size() + 4 == mlen && Cp1252EqualNoCase(n, std::string(m, n.size())) &&
                                    strcmp(m + n.size(), ".dll") == 0))
      return kModuleBase + (HMODULE)(i * 0x10000);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return 0;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  size_t index = (module - kModuleBase) / 0x10000;
  // Accepts only handles LoadLibraryA can produce: aligned to 0x10000 and within the table.
  if (module < kModuleBase || (module - kModuleBase) % 0x10000 != 0 ||
      index >= sizeof kModules / sizeof kModules[0]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const Module &m = kModules[index];
  if (name && IS_INTRESOURCE(name)) name = nullptr;  // no ordinals here
  for (size_t i = 0; name && i < m.count; ++i)
    if (strcmp(m.exports[i].name, name) == 0) return m.exports[i].proc;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (module < kModuleBase || (module - kModuleBase) / 0x10000 >= sizeof kModules / sizeof kModules[0]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Nothing is held per load, so freeing only checks the handle's range.
  return TRUE;
}

// Fills fixed version figures whatever the host runs. It writes only base-structure fields, so any
// larger OSVERSIONINFO variant keeps its extra fields untouched.
BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return TRUE;
}
