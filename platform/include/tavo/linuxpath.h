#pragma once
// Where a program must call Linux itself (a descriptor a signal handler may
// write to, a C library call that reports errno): the Linux path of a
// Windows-style path, and the Windows errors and errno values for each
// other, as the Windows run-time translates them.

#include <string>

#include "win/types.h"

namespace tavo {

// Maps a Windows-style path (Windows-1252) to a Linux path (UTF-8). Each
// component that exists in some spelling of case is given its existing
// spelling; the first one that does not exist, and everything after it,
// keeps the name as given, so new files get the name the program chose.
// A relative path is taken against the current directory. On failure returns
// false with the last error set: ERROR_PATH_NOT_FOUND for an empty path or
// one that climbs above its drive's root, ERROR_INVALID_DRIVE for a drive
// letter that is not mapped, ERROR_FILENAME_EXCED_RANGE beyond MAX_PATH,
// ERROR_INVALID_NAME for characters no Windows name may hold.
bool MapPath(const char *path, std::string &out);

// The Windows error for a C library errno (ENOENT -> ERROR_FILE_NOT_FOUND,
// EACCES -> ERROR_ACCESS_DENIED ...).
DWORD WinErrorFromErrno(int e);
// The errno the Windows run-time reports for a Windows error.
int ErrnoFromWinError(DWORD err);

}  // namespace tavo
