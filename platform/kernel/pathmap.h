#pragma once
// Windows paths to Linux paths, and the drive table behind the drive letters.
//
// The programs form paths as Windows does: Windows-1252 text, "\" or "/"
// (mixed within one path), drive letters, names whose case differs between
// uses of one file. Every call that takes a path passes it through MapPath.

#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "tavo/cp1252.h"
#include "tavo/linuxpath.h"
#include "win/kerror.h"
#include "win/types.h"

namespace tavo {

// MapPath, WinErrorFromErrno and ErrnoFromWinError are public
// (tavo/linuxpath.h).

// The Windows form (Windows-1252, "\" separators, "X:\..." ) of an absolute
// Linux path, through the drive whose folder holds it most closely. False
// when no drive holds it or a name cannot be written in Windows-1252.
bool UnmapPath(const std::string &linuxPath, std::string &winPath);

// One drive letter of the table.
struct DriveEntry {
  std::string folder;      // Linux folder the drive's root maps to
  UINT type = 0;           // DRIVE_FIXED, DRIVE_REMOVABLE ...
  uint64_t freeBytes = 0;  // 0 with totalBytes 0: ask the file system
  uint64_t totalBytes = 0;
  std::string label;       // volume label, Windows-1252
  std::string remoteName;  // "\\server\share" for a network drive
  // For tests: the bytes that may still be written to files on the drive;
  // a write past them fails with ERROR_DISK_FULL (what fits is written).
  bool hasQuota = false;
  uint64_t quotaLeft = 0;
  // Whether the free-space answers show the quota (a medium that reports
  // more room than it takes when false).
  bool quotaReported = true;
  // For tests: a write-protected medium; every change of a file or folder
  // on the drive fails with ERROR_WRITE_PROTECT.
  bool writeProtected = false;
};

// Maps letter (either case) to linuxFolder. Drive C: maps to "/" until the
// table is changed; the environment variable TAVO_DREV ("E=/tmp/a;F=/tmp/b")
// adds fixed drives at start and on every reset, so that a program a test
// starts as a process of its own sees the test's drives.
void SetDrive(char letter, const std::string &linuxFolder, UINT driveType,
              uint64_t freeBytes = 0, uint64_t totalBytes = 0);
void RemoveDrive(char letter);
void ResetDrives();
bool SetDriveLabel(char letter, const std::string &label);
bool SetDriveRemoteName(char letter, const std::string &remoteName);
// A byte quota on a mapped drive (see DriveEntry); false for an unmapped
// letter. Removing, truncating or overwriting files gives nothing back.
// With reported false the drive's free space is answered as before, so a
// write can run out of room after the free space was read.
bool SetDriveQuota(char letter, uint64_t bytes, bool reported = true);
void ClearDriveQuota(char letter);
// Write protection of a mapped drive (see DriveEntry); false for an
// unmapped letter.
bool SetDriveWriteProtect(char letter, bool on);
// Whether the drive that holds the Linux path is write-protected.
bool DriveWriteProtected(const std::string &linuxPath);

// A copy of a drive's entry; false when the letter is not mapped.
bool GetDrive(char letter, DriveEntry &out);
// The mapped letters in order, upper case ("CD").
std::string DriveLetters();

// The drive letter of the current directory ('C'), 0 when it lies outside
// every drive.
char CurrentDriveLetter();

// SetLastError of the Windows error for a C library errno.
void SetLastErrorFromErrno(int e);

// ERROR_PATH_NOT_FOUND when the folder of linuxPath is missing, else
// ERROR_FILE_NOT_FOUND: the two answers Windows gives for a missing name.
DWORD MissingError(const std::string &linuxPath);

// A file or folder just made (fd open on it) takes its folder's group, as
// a folder with the setgid bit gives it, where this user is a member of that
// group: Linux gives it the maker's own group, which the others who share
// the folder through its group cannot use. Where the user is no member the
// file keeps the maker's group.
void TakeFolderGroup(int fd, const std::string &linuxPath);
// The read and write bits the folder of linuxPath gives its files (its
// maker keeps reading and writing them), and the folder's group, for a file
// just made whatever the maker's umask; false with errno set when the
// folder cannot be read. *pAcl: the folder has a default ACL, which gave
// the file its bits already (mode then untouched).
bool FolderFileMode(const std::string &linuxPath, mode_t *pMode, gid_t *pGid, bool *pAcl);

// Copies s and its terminating zero into buf when it fits in size bytes and
// returns s's length; otherwise returns the size needed (with the zero) and
// leaves buf alone. The Windows convention of the path getters.
DWORD CopyOutString(const std::string &s, char *buf, DWORD size);

// The Linux descriptor of a file handle from CreateFile; -1 with
// ERROR_INVALID_HANDLE when h is no open file.
int FileDescriptorOf(HANDLE h);

// Windows attributes of a file system entry (name is its last component,
// for the hidden flag of dot names).
DWORD AttributesOf(const struct stat &st, const char *name);

// Windows wildcard match ('*', '?'), without regard to case, in
// Windows-1252; a trailing ".*" also matches a name without extension.
bool WildcardMatch(const char *pattern, const char *name);

// Linux time to FILETIME (100 ns since 1601 UTC) and back.
FILETIME FileTimeFromTimespec(const struct timespec &ts);
struct timespec TimespecFromFileTime(const FILETIME &ft);

}  // namespace tavo
