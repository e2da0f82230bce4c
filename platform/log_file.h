// A log file opened to append to, as only its owner may read it: made with
// the owner's rights alone, and never reached through a link that another
// account made. Each system has its own file (log_file_posix.cc: 0600 and
// O_NOFOLLOW; log_file_windows.cc: the per-user folder it lives in is
// already private).
#ifndef ZELKOR_PLATFORM_LOG_FILE_H_
#define ZELKOR_PLATFORM_LOG_FILE_H_

#include <cstdio>
#include <string>

// The file open to append to, in text mode (on Windows each line ends as
// Notepad expects); nullptr with why set when it cannot be.
std::FILE* openLogFile(const std::string& path, std::string& why);

#endif  // ZELKOR_PLATFORM_LOG_FILE_H_
