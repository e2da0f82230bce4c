/*
 * Formats a moment as ISO 8601 local time with its UTC offset, from the system's breakdown.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <cstdlib>

std::string isoLocalTime(std::time_t when) {
  std::tm local{};
  long offset = 0;
  if (!localTimeOf(when, local, offset)) return "";
  // An offset of 3600 gives 60 minutes, written +01:00; -19800 gives 330 minutes, written -05:30.
  const long minutes = std::labs(offset) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}
