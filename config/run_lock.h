// Keeps runs in one folder from overlapping: a generator run holds an
// exclusive lock on config.txt for its whole length, the map page a shared
// one, so that a second run waits for the first and the page never draws a
// half-written webmap. The lock ends with the process. A run waits for
// another only so long (run-lock-wait), so that a run that hangs, or an
// account that holds config.txt open, cannot hold every later run forever.
#ifndef ZELKOR_CONFIG_RUN_LOCK_H_
#define ZELKOR_CONFIG_RUN_LOCK_H_

#include <chrono>
#include <ostream>
#include <string>

#include "config/option_files.h"

enum class RunLock { kExclusive, kShared };

// How long a run waits for another when run-lock-wait does not say.
constexpr std::chrono::seconds kRunLockWait{900};

// The wait that the option files' run-lock-wait asks for, or the default.
std::chrono::seconds runLockWait(const ClientOptionSettings& files);

// Locks the file at path until the process ends. When another process holds
// a lock in the way, writes one line saying so to out and waits for it, up
// to wait: false when it was still held then. True also when the file
// cannot be opened: reading it then says why.
bool lockForRun(const std::string& path, RunLock kind,
                std::chrono::milliseconds wait, std::ostream& out);

#endif  // ZELKOR_CONFIG_RUN_LOCK_H_
