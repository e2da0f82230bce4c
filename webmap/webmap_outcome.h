// What the webmap work gives back: its value, or why it stopped. And the
// steps its operations send.
#ifndef ZELKOR_WEBMAP_WEBMAP_OUTCOME_H_
#define ZELKOR_WEBMAP_WEBMAP_OUTCOME_H_

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/outcome.h"
#include "server/connect_problem.h"
#include "server/statement_runner.h"

// A database that a rebuild would have to drop although it holds more than
// the webmap's two tables, or whose content could not be looked up: nothing
// has been dropped, and nothing must be written.
struct NotAWebmapDatabase {
  std::string database;
  // The objects that are not the webmap's, as "table 'posts'", "view 'v'",
  // ...; empty when the look-up failed.
  std::vector<std::string> others;
  // The server's error when the look-up failed, else empty.
  std::string lookupError;
};

// On one connection: the connection ended in the middle of the webmap work,
// or the server undid the upload's transaction (a deadlock, say). Nothing
// more of that try was sent, on that connection or another, so that no part
// of the turn is written beside the last.
struct TransactionLost {
  std::string error;  // the client library's or the server's
  // Where the last try was when it was lost.
  enum class During {
    kChecks,  // the checks and preparation before the upload
    kUpload,  // the upload's transaction, before its COMMIT
    kCommit,  // the COMMIT, whose answer never came
  } during = During::kUpload;
  // What this run knew of the webmap when it stopped.
  enum class Webmap {
    kNotChecked,  // nothing of the turn was written, nothing dropped
    kValid,       // found valid, nothing dropped since: the last turn stands
    kRebuilding,  // found invalid or missing, dropped or created anew
  } webmap = Webmap::kNotChecked;
  // A COMMIT of this run went out and its answer was lost: the server may
  // have taken the turn.
  bool turnMayHaveLanded = false;
};

// Why the webmap work ended before its end: no connection could be opened
// (the server is unreachable or refuses the login; a database that cannot
// be selected is a failed statement instead), a rebuild would drop more
// than the webmap, or the upload's transaction was lost.
using WebmapStop =
    std::variant<ConnectProblem, NotAWebmapDatabase, TransactionLost>;

template <typename Value>
using WebmapOutcome = Outcome<Value, WebmapStop>;

// A statement that an operation will send, as the run knows it: the
// database it needs, and the mark the run gave it when the operation made
// it (WebmapRun::step), unique within the run. A step that rode ahead in an
// earlier round trip finds its answer by its mark, never by its text, so
// that the statements an operation said would follow and those it then
// sends come from one list.
struct Step {
  Statement statement;
  Selects selects = Selects::kWebmapDatabase;
  uint64_t mark = 0;
};

#endif  // ZELKOR_WEBMAP_WEBMAP_OUTCOME_H_
