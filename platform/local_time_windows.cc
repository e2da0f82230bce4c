#include "platform/local_time.h"

#include <time.h>

bool localTimeOf(std::time_t when, std::tm& local, long& offsetSeconds) {
  if (localtime_s(&local, &when) != 0) return false;
  // The C library keeps no offset in the broken-down time: it is the local
  // time read back as if it were UTC, less the moment itself.
  std::tm asUtc = local;
  const std::time_t shifted = _mkgmtime(&asUtc);
  if (shifted == static_cast<std::time_t>(-1)) return false;
  offsetSeconds = static_cast<long>(shifted - when);
  return true;
}
