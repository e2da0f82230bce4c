/*
 * Breaks a moment into local time with localtime_r, taking tm_gmtoff as the offset.
 */
#include "platform/local_time.h"

bool localTimeOf(std::time_t when, std::tm& local, long& offsetSeconds) {
  if (localtime_r(&when, &local) == nullptr) return false;
  offsetSeconds = local.tm_gmtoff;
  return true;
}
