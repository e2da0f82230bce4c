// How a run sends its statements when one connection carries it (a server
// on another machine, or single-connection in the option files): the
// server's packet size and the connection's encryption asked once, with the
// run's first statement; statements in batches of as many as a round trip
// takes; the steps an operation named beforehand riding in an earlier round
// trip, each answer kept for its step; and the upload's transaction as one
// unit (RunConnection::openUnit). It gives back facts: an answer, or the
// TransactionLost of a unit or a connection that was lost. The run that owns
// it (WebmapRun) keeps the patience with which connects are tried again,
// the tries of the whole work, and the tally.
#ifndef ZELKOR_WEBMAP_ONE_CONNECTION_H_
#define ZELKOR_WEBMAP_ONE_CONNECTION_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "server/connect_plan.h"
#include "server/statement_runner.h"
#include "webmap/webmap_outcome.h"

// The share of the server's max_allowed_packet that a batch of statements
// may fill on one connection (the rest is a margin); the most a batch holds
// however large the packet (MariaDB 10.11 runs a 127 x 127 upload in
// batches of up to about 850 KB in 0.4 s of its time, in batches of 900 KB
// and more in 0.85 s); and the bytes a batch holds when the server cannot be
// asked.
constexpr size_t kBatchShareOfPacket = 90;  // percent
constexpr size_t kBatchBytesMost = 704 * 1024;
constexpr size_t kBatchBytesUnasked = 64 * 1024;

// Carries out an attempt to reach the server, trying again a connect that
// the server refuses for a moment: the attempt's result, or the problem
// that ends the run.
using PatientAttempt = std::function<WebmapOutcome<StatementResult>(
    const std::function<StatementResult()>&)>;

// The line of a run against a server on another machine: how it reaches
// the server (one connection or one per statement), whether the connection
// is encrypted (as its first connection told) and whether the server's
// certificate is checked.
std::string connectPlanLine(const ConnectPlan& plan, bool encrypted);

class OneConnection {
 public:
  // out: where the run's lines go now (a try done again changes it).
  OneConnection(WebmapConnectionValues values, ConnectPlan plan,
                std::ostream* const* out, PatientAttempt patiently);
  OneConnection(const OneConnection&) = delete;
  OneConnection& operator=(const OneConnection&) = delete;

  // As WebmapRun::send. Fails with TransactionLost when the connection
  // ended with the statement on it outside the upload's transaction (the
  // statements after it would go on a new connection as if nothing had
  // happened), or once the transaction's unit is lost. Its webmap is not
  // known here (kNotChecked), and its turnMayHaveLanded says whether this
  // loss took a COMMIT's answer.
  WebmapOutcome<StatementResult> send(const Step& step);
  // As WebmapRun::batchBytes.
  size_t batchBytes();
  // As WebmapRun::expectNext.
  void expectNext(std::vector<Step> steps);
  // As WebmapRun::sendBatches.
  WebmapOutcome<std::vector<StatementResult>> sendBatches(
      const std::vector<Statement>& statements,
      const std::function<void(size_t)>& answered);
  // As WebmapRun::transaction; gives back the COMMIT's answer (one that
  // succeeded when no COMMIT was needed), which the run tallies.
  WebmapOutcome<StatementResult> transaction(
      const std::function<WebmapOutcome<Done>()>& statements);
  // Nothing sent ahead, waiting or expected: a try begins anew.
  void forgetSentAhead();

 private:
  std::ostream& out() { return **out_; }
  // The stop of a statement whose connection ended outside the
  // transaction, or of any statement once the transaction's unit is lost.
  WebmapOutcome<Done> checkTransaction(const StatementResult& result);
  WebmapOutcome<Done> beginTransaction();
  WebmapOutcome<StatementResult> commitTransaction();
  // The stop of a START TRANSACTION that failed.
  WebmapOutcome<Done> beginFailed(const StatementResult& result);
  // Asks the server's packet size and whether TLS is in use, with the
  // run's first statement when it needs no database (its answer then waits
  // for it); the line of a server on another machine, once.
  void announcePlan(const Step* step = nullptr);
  // Sends the START TRANSACTION that waits in front of the next statement.
  WebmapOutcome<Done> sendBegin();
  // Sends batch in one round trip (RunConnection::runBatch), with the run's
  // connect patience; its answers go into answers.
  WebmapOutcome<Done> runBatch(const std::vector<Statement>& batch,
                               Selects selects, BatchResult& answers);
  // From now on one statement a round trip, said once.
  void refuseBatches();
  // The answer the step got when it was sent ahead, if it is the next
  // waiting one; otherwise the waiting answers are dropped.
  std::optional<StatementResult> waitingAnswer(const Step& step);
  // The answers of the steps that rode in a round trip, to wait for them:
  // riders[j]'s is answers.answered[first + j]; those a lost connection
  // took away have failed.
  void keepWaiting(const std::vector<Step>& riders, size_t first,
                   const BatchResult& answers);

  ConnectPlan plan_;
  RunConnection connection_;
  std::ostream* const* out_;
  PatientAttempt patiently_;
  // A server on this machine is reached as it always was, without a word.
  bool announced_;
  bool batchesRefused_ = false;
  std::optional<size_t> batchBytes_;
  bool inTransaction_ = false;
  bool committing_ = false;
  // A START TRANSACTION to go in front of the next statement.
  bool beginWaits_ = false;
  // Steps to go with the next one (expectNext), and the answers of those
  // that went so, in order, by mark.
  std::vector<Step> expected_;
  std::deque<std::pair<uint64_t, StatementResult>> waiting_;
};

#endif  // ZELKOR_WEBMAP_ONE_CONNECTION_H_
