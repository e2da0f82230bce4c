#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* openLogFile(const std::string& path, std::string& why) {
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  // A link is followed only where this account made it; anywhere else the
  // open refuses one, also one put in its place after this look.
  struct stat seen {};
  const bool ownLink = lstat(path.c_str(), &seen) == 0 &&
                       S_ISLNK(seen.st_mode) && seen.st_uid == geteuid();
  if (!ownLink) flags |= O_NOFOLLOW;
  const int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a link that another account made"
                         : std::strerror(errno);
    return nullptr;
  }
  // A log written before, with the rights of the umask then, is made the
  // owner's alone.
  struct stat opened {};
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      opened.st_uid == geteuid() && (opened.st_mode & 077) != 0) {
    (void)fchmod(fd, opened.st_mode & 0700);
  }
  std::FILE* file = fdopen(fd, "a");
  if (file == nullptr) {
    why = std::strerror(errno);
    close(fd);
  }
  return file;
}
