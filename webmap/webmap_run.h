// The run-wide state of the webmap work and the statement operations the
// preparation and the upload are written over. A statement that fails is
// reported and tallied, and the run goes on; a server that cannot be reached
// at all, or a database that a rebuild must not drop, ends the webmap work
// at once: every operation gives back a WebmapOutcome, and one that failed
// is passed on up to the program without sending anything more. The run
// keeps the patience with which a connect is tried again, the tries of the
// whole work after a lost unit, and the tally; how statements go out on one
// connection is OneConnection's.
#ifndef ZELKOR_WEBMAP_WEBMAP_RUN_H_
#define ZELKOR_WEBMAP_WEBMAP_RUN_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/outcome.h"
#include "server/statement_runner.h"
#include "webmap/webmap_outcome.h"

class OneConnection;

// How long a connect that the server refuses for a moment is tried again:
// pauses from 50 ms, doubling up to 1 s, for at most 30 s per statement.
struct ConnectPatience {
  std::chrono::milliseconds firstPause{50};
  std::chrono::milliseconds longestPause{1000};
  std::chrono::milliseconds limit{30000};
  // Waits shorter than this (the usual race with an account's connection
  // limit) are not worth a line in the log.
  std::chrono::milliseconds announceAfter{1000};
};

// The pause before try number tries + 1 (tries >= 1).
std::chrono::milliseconds pauseAfter(const ConnectPatience& patience,
                                     int tries);

// How many times a connect is tried in all whose connection ended before its
// login was through (ConnectProblem::endedAfterAccept) at a run's first
// connect, or in its TLS handshake at any connect: a cut is not there the
// next time, a port of another kind or a TLS set-up that cannot work is.
constexpr int kHandshakeTries = 3;

// Whether a connect that failed so, at try number tries, is tried again: a
// server that is busy always; one that is away once the run has reached
// it, and before only when it took the connection (a refused connect at the
// first is a wrong host or port); a failed TLS handshake kHandshakeTries
// times in all.
bool worthAnotherTry(const ConnectProblem& problem, bool reachedBefore,
                     int tries);

// How far the hex upload had come.
struct HexesWritten {
  bool begun = false;
  bool inserting = false;  // INSERT into a webmap made in this run
  int32_t written = 0;     // statements that wrote their hex
  int32_t total = 0;
};

// A statement that failed, as the server or the client library said.
struct FailedStatement {
  std::string error;
  std::string statement;
};

// How many times in all the webmap work is tried when its connection is
// lost (or the server undoes its transaction).
constexpr int kUploadTries = 3;

// What a run has to say of its statements at the end: those that failed,
// the first of them, and how far the upload came. One value, so that a try
// done again starts from the tally that the first began with.
struct RunTally {
  int failedStatements = 0;
  FailedStatement firstFailure;
  std::optional<FailedStatement> createFailure;
  bool createFailed = false;
  bool webmapWentMissing = false;
  HexesWritten hexesWritten;
};

// Owned by the driver: where to connect and how (planConnection), where
// messages go, the statements that failed and how far the upload came.
// When one connection carries the run (a server on another machine, or
// single-connection), it sends through a OneConnection: the upload goes in
// batches and in one transaction.
// A run against a server on another machine says how it reaches it, in one
// line before its first statement.
class WebmapRun {
 public:
  // With a plan made here from the option files' settings (read once, by
  // the caller).
  WebmapRun(WebmapConnectionValues connectTo, const ClientOptionSettings& files,
            std::ostream& messages);
  // With a plan made before.
  WebmapRun(WebmapConnectionValues connectTo, const ConnectPlan& plan,
            std::ostream& messages);
  ~WebmapRun();

  bool singleConnection() const { return connection_ != nullptr; }

  const WebmapConnectionValues& values() const { return values_; }
  std::ostream& out() { return *out_; }
  int failedStatements() const { return tally_.failedStatements; }
  // The first failure that caused the others.
  const FailedStatement& firstFailure() const { return tally_.firstFailure; }

  // A step of an operation's list, marked anew.
  Step step(Selects selects, StatementKind kind, std::string statement);

  // Sends one step. A connect that the server refuses for a moment is
  // tried again (see worthAnotherTry and ConnectPatience), with one line
  // when the wait begins to last and one when the run goes on; the
  // statement itself goes out once. Fails with the ConnectProblem when no
  // connection can be opened; a statement that the server refused is a
  // result like any other.
  // A step whose answer came with an earlier round trip (expectNext) gets
  // that answer without being sent again.
  WebmapOutcome<StatementResult> send(const Step& step);
  // A statement that no list named beforehand: a step without a mark
  // (mark 0), which never takes a waiting answer.
  WebmapOutcome<StatementResult> send(Selects selects, StatementKind kind,
                                      const std::string& statement);
  // The bytes of statements a batch may hold: kBatchShareOfPacket of the
  // server's max_allowed_packet (asked once, before the first statement),
  // at most kBatchBytesMost.
  size_t batchBytes();
  // On one connection that takes several statements at once: the steps
  // that the run sends right after the next one it sends, in this order (on
  // the database that one selects). Each goes on from the one before it
  // only when that one succeeded, as the server runs a round trip; so a
  // step may ride only where its operation sends it whenever the steps
  // before it succeed, or where it is a read, which changes nothing when its
  // answer goes unused. They go out in the same round trip as that one
  // (after the upload's last batch, for the upload), and each answer waits
  // for its step, found by its mark; one that the server did not get to
  // goes out when its step is sent. A step sent out of this order (the run
  // went another way) leaves the answers that wait unused. Nothing
  // otherwise.
  void expectNext(std::vector<Step> steps);
  // With single-connection: statements that yield no rows, on the webmap
  // database, in batches of up to batchBytes(); one result for each, in
  // order. A statement that
  // fails does not stop the ones after it (the rest of its batch is sent
  // again from the one after it); one whose answer a lost connection took
  // away has failed. A server that refuses batches gets one statement a
  // round trip from then on, said once.
  // answered, when given, hears how many statements have their answer
  // after each batch.
  WebmapOutcome<std::vector<StatementResult>> sendBatches(
      const std::vector<Statement>& statements,
      const std::function<void(size_t)>& answered = nullptr);
  // With single-connection, the upload's transaction (nothing otherwise):
  // begun, then statements, then committed, all on one connection as one
  // unit (RunConnection::openUnit). On a connection that takes several
  // statements at once, the START TRANSACTION goes in front of the first
  // statement or batch. Fails with TransactionLost once the unit is lost.
  WebmapOutcome<Done> transaction(
      const std::function<WebmapOutcome<Done>()>& statements);
  // The whole webmap work of a run (checks, preparation and the upload's
  // transaction). On one connection, when the connection is lost in it or
  // the server undoes its transaction, it is done again from its start on a
  // new connection, up to kUploadTries times in all and with the pauses of
  // ConnectPatience within its limit, from the tally that it began with; the
  // lines that a try prints again, as the first printed them, are left out,
  // and a run that so survived says it once it has. Only then does the run
  // stop with TransactionLost. The checks find out what became of a COMMIT
  // whose answer was lost: a webmap that holds the turn is found valid and
  // updated with the same rows, one that does not is written anew.
  WebmapOutcome<Done> wholeWork(
      const std::function<WebmapOutcome<Done>()>& work);
  // The checks found the webmap valid: until a rebuild, the last completed
  // run's turn stands whole.
  void noteValidWebmap() { webmap_ = TransactionLost::Webmap::kValid; }
  // The checks found the webmap invalid, a DROP DATABASE goes out, or a
  // CREATE DATABASE made the webmap: until the run completes, no valid turn
  // may stand.
  void noteRebuilding() { webmap_ = TransactionLost::Webmap::kRebuilding; }
  // Tallies a failed statement.
  void recordFailure(const std::string& statement, StatementKind kind,
                     const StatementResult& result);
  // Keeps why CREATE DATABASE failed (for another reason than an existing
  // database) without tallying it: an account may lack the right to create
  // a database that exists. Should the database then prove to be missing,
  // this is the cause the first failure names.
  void noteCreateFailure(const std::string& statement,
                         const StatementResult& result);
  // Whether a failed statement found the webmap database or one of its
  // tables missing after this run had found or made them (the run's own
  // create did not fail): another client changed the webmap meanwhile.
  bool webmapWentMissing() const { return tally_.webmapWentMissing; }

  // The upload of total hexes begins; each hex written is counted.
  void beginUpload(int32_t total, bool inserting);
  void countHexWritten() { ++tally_.hexesWritten.written; }
  const HexesWritten& hexesWritten() const { return tally_.hexesWritten; }

 private:
  // Connects as plan says from the first statement on.
  void follow(const ConnectPlan& plan);
  // Sends by attempt, trying again a connect that the server refuses for a
  // moment; the attempt's result, or the problem that ends the run.
  template <typename Attempt>
  WebmapOutcome<StatementResult> withConnectPatience(Attempt attempt);
  // With a connection per statement: the line of a server on another
  // machine, once, asked on a connection of its own before the first
  // statement.
  void announcePlan();
  // A lost unit as this run knows it: what the run knew of the webmap, and
  // whether a COMMIT of this or any earlier try lost its answer.
  TransactionLost asThisRunKnowsIt(TransactionLost lost);

  WebmapConnectionValues values_;
  std::optional<ConnectPlan> plan_;
  bool announced_ = true;
  std::ostream* out_;
  // When one connection carries the run.
  std::unique_ptr<OneConnection> connection_;
  TransactionLost::Webmap webmap_ = TransactionLost::Webmap::kNotChecked;
  // A COMMIT of some try lost its answer.
  bool commitAnswerLost_ = false;
  uint64_t lastMark_ = 0;
  const ConnectPatience patience_;
  bool reachedServer_ = false;
  RunTally tally_;
};

// What runWebmapStatement asks of a statement besides being accepted.
enum class MustMatch { kNothing, kARow };

// Whether a statement did its work.
enum class Written { kYes, kNo };

// Runs a statement that yields no rows (CREATE TABLE, INSERT, UPDATE,
// DELETE) on a connection that selects the webmap database: kYes, or kNo
// after printing "Info:   Error updating!" and tallying the failure; with
// MustMatch::kARow a statement that matched no row has failed too.
WebmapOutcome<Written> runWebmapStatement(
    WebmapRun& run, const std::string& statement,
    MustMatch mustMatch = MustMatch::kNothing,
    StatementKind kind = StatementKind::kWrite);
// The same for a step of an operation's list.
WebmapOutcome<Written> runWebmapStatement(WebmapRun& run, const Step& step,
                                          MustMatch mustMatch);

// What a statement that yields no rows came to: kYes, or kNo after printing
// "Info:   Error updating!" and tallying the failure (as runWebmapStatement
// does, for a statement already sent).
Written noteWebmapStatement(WebmapRun& run, const std::string& statement,
                            StatementResult result, MustMatch mustMatch,
                            StatementKind kind = StatementKind::kWrite);

// The line of a run that finds a webmap database already there, as the
// CREATE DATABASE that fails says and as a count that fails says again.
inline constexpr char kFoundWebmapLine[] =
    "Info:   Found webmap database. Updating...\n";

// Runs a SELECT on a connection that selects the webmap database and gives
// the text of the first column of its last row ("" when it has no row). On
// failure prints kFoundWebmapLine and gives no text. A missing table is part
// of the validity test and is not tallied;
// any other failure is.
WebmapOutcome<std::optional<std::string>> queryWebmapCount(
    WebmapRun& run, const Step& step);

#endif  // ZELKOR_WEBMAP_WEBMAP_RUN_H_
