/*
 * Holds a run lock on a file until the process ends. A free lock is taken at once without a word.
 * A lock held elsewhere is announced once and then tried again with growing pauses until the wait
 * runs out. runLockWait picks that wait from the option settings or the default.
 */
#include "config/run_lock.h"

#include <thread>

#include "platform/file_lock.h"

std::chrono::seconds runLockWait(const ClientOptionSettings& files) {
  // A set value is used as it stands, so run-lock-wait = 0 gives a zero wait rather than the
  // 900-second default.
  return files.runLockWaitSeconds ? std::chrono::seconds(*files.runLockWaitSeconds)
                                  : kRunLockWait;
}

bool lockForRun(const std::string& path, RunLock kind,
                std::chrono::milliseconds wait, std::ostream& out) {
  ProcessFileLock held(path);
  const LockKind lockKind =
      kind == RunLock::kExclusive ? LockKind::kExclusive : LockKind::kShared;
  // Any result other than kHeldElsewhere counts as held, so a file that cannot be opened passes
  // here and its later read reports why.
  if (held.lock(lockKind, false) != LockResult::kHeldElsewhere) return true;
  out << "Info:   Another run is using " << path
      << " in this folder. Waiting for it to end...\n";
  out.flush();
  // Asked again and again rather than waited on, so that the wait has an
  // end on every system.
  const auto end = std::chrono::steady_clock::now() + wait;
  std::chrono::milliseconds pause{50};
  for (;;) {
    const LockResult result = held.lock(lockKind, false);
    if (result != LockResult::kHeldElsewhere) return true;
    const auto now = std::chrono::steady_clock::now();
    // The deadline is checked only after a try, so even a zero wait makes two tries before giving
    // up.
    if (now >= end) return false;
    // Sleeping no longer than what remains keeps the last pause from running past the deadline.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        pause, end - now));
    // Pauses run 50, 100, 200, 400 ms, then stay at 500.
    pause = std::min(pause * 2, std::chrono::milliseconds(500));
  }
}
