// The date and time as this machine's clock and time zone give them, for
// the lines of a run's log. Each system breaks a moment down in its own
// file (local_time_posix.cc, local_time_windows.cc).
#ifndef ZELKOR_PLATFORM_LOCAL_TIME_H_
#define ZELKOR_PLATFORM_LOCAL_TIME_H_

#include <ctime>
#include <string>

// when in local time, ISO 8601 with the offset from UTC, to the second:
// "2026-12-13T20:36:29+01:00". The offset is the one in force at that
// moment (summer time included), so that lines written on both sides of a
// change of the clocks still sort and compare.
std::string isoLocalTime(std::time_t when);

// when broken down in local time, and the offset from UTC in force then, in
// seconds east of Greenwich. False where the system cannot tell.
bool localTimeOf(std::time_t when, std::tm& local, long& offsetSeconds);

#endif  // ZELKOR_PLATFORM_LOCAL_TIME_H_
