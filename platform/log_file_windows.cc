/*
 * Opens the log to append in text mode, by its wide path.
 */
#include "platform/log_file.h"

#include <cerrno>
#include <cstring>

#include "platform/file_facts.h"

std::FILE* openLogFile(const std::string& path, std::string& why) {
  // Cleared so that an earlier call's errno is not reported.
  errno = 0;
  std::FILE* file = _wfopen(systemPath(path).c_str(), L"a");
  if (file == nullptr) {
    why = errno != 0 ? std::strerror(errno) : "it cannot be opened to write";
  }
  return file;
}
