/*
 * Sends the webmap work's statements either over one lasting connection (OneConnection) or over a
 * new connection per statement, and tallies the ones that fail. The constructors make or take a
 * plan, and follow stores it; when the plan asks for a single connection, follow builds a
 * OneConnection whose connects go through withConnectPatience. withConnectPatience tries a connect
 * again with doubling pauses for as long as worthAnotherTry allows and the wait stays inside the
 * patience limit. wholeWork runs the whole work again after a lost unit, sending its lines through
 * a TryOutput that hides repeats and restoring the tally each time. The free functions send
 * through a run and feed recordFailure.
 */
#include "webmap/webmap_run.h"

#include <algorithm>
#include <thread>

#include "config/option_files.h"
#include "webmap/one_connection.h"

// The pause doubles from firstPause once for each try after the first and is capped at
// longestPause; with the defaults, tries 1 to 5 give 50, 100, 200, 400 and 800 ms, and try 6
// doubles 800 to 1600, which is cut to 1000.
std::chrono::milliseconds pauseAfter(const ConnectPatience& patience,
                                     int tries) {
  std::chrono::milliseconds pause = patience.firstPause;
  // The loop stops once pause reaches the cap, so a large tries value such as 1000 never doubles
  // the count past its range.
  for (int i = 1; i < tries && pause < patience.longestPause; ++i) pause *= 2;
  return std::min(pause, patience.longestPause);
}

bool worthAnotherTry(const ConnectProblem& problem, bool reachedBefore,
                     int tries) {
  // True only when the server accepted the connection and it ended before login, and fewer than
  // kHandshakeTries tries were made; with 3, tries 1 and 2 may go again and try 3 may not.
  const bool handshakeCut =
      problem.endedAfterAccept && tries < kHandshakeTries;
  switch (problem.failure) {
    case ConnectFailure::kServerBusy:
      return true;
    case ConnectFailure::kServerAway:
      // A refused connect before the run ever reached the server only goes again when it was a
      // handshake cut, since a refusal at the start points to a wrong host or port.
      return reachedBefore || handshakeCut;
    case ConnectFailure::kTlsStep:
      return handshakeCut;
    // Every other failure ends the statement's tries at once.
    default:
      return false;
  }
}
WebmapRun::WebmapRun(WebmapConnectionValues connectTo,
                     const ClientOptionSettings& files, std::ostream& messages)
    : values_(std::move(connectTo)), out_(&messages) {
  // Without a plan (a refused option file, a host word that cannot be
  // read), the first statement stops the run with why.
  Outcome<ConnectPlan, ConnectProblem> planned = planConnection(values_, files);
  // When planning fails, plan_ stays empty and connection_ null, so every send takes the branch
  // without a plan.
  if (planned.ok()) follow(planned.value());
}

WebmapRun::WebmapRun(WebmapConnectionValues connectTo, const ConnectPlan& plan,
                     std::ostream& messages)
    : values_(std::move(connectTo)), out_(&messages) {
  follow(plan);
}

// The OneConnection gets the address of out_ rather than the stream, so it sees wholeWork's change
// of out_; its connects share patience_ and reachedServer_ through the lambda, which holds this.
void WebmapRun::follow(const ConnectPlan& plan) {
  plan_ = plan;
  out() << weakenedCheckLines(plan, false);
  if (plan_->singleConnection) {
    connection_ = std::make_unique<OneConnection>(
        values_, *plan_, &out_,
        [this](const std::function<StatementResult()>& attempt) {
          return withConnectPatience(attempt);
        });
  }
  // A server on this machine is reached as it always was, without a word.
  announced_ = plan_->thisMachine;
}

void WebmapRun::announcePlan() {
  // announced_ is set only after the cipher question is answered, so a failed question leaves it
  // false and the next send asks again.
  if (announced_) return;
  // Whether the connection is encrypted, on a connection of its own.
  const StatementResult cipher = runStatement(
      values_, *plan_, Selects::kNoDatabase, kAskCipher);
  // A connect that fails is the next statement's to stop the run with; a
  // question that got no answer is asked again before the next statement.
  if (!cipher.succeeded()) return;
  announced_ = true;
  out() << connectPlanLine(*plan_, encryptedFrom(cipher));
}

WebmapRun::~WebmapRun() = default;

// Any outcome other than kServerUnreachable counts as reaching the server, including a statement
// the server refused, and is returned as it is. With the defaults, the total wait runs 50, 150,
// 350, 750 and then 1550 ms. That last step crosses announceAfter, so the waiting line is printed
// before the fifth pause. After that, each pause is 1 s until one more would pass 30 s.
template <typename Attempt>
WebmapOutcome<StatementResult> WebmapRun::withConnectPatience(Attempt attempt) {
  std::chrono::milliseconds waited{0};
  bool announced = false;
  for (int tries = 1;; ++tries) {
    StatementResult result = attempt();
    if (result.outcome != StatementOutcome::kServerUnreachable) {
      // reachedServer_ lasts for the whole run, so after any success a later kServerAway is tried
      // again (worthAnotherTry's reachedBefore).
      reachedServer_ = true;
      if (announced) out() << "Info:   The MySQL server answers again.\n";
      return result;
    }
    const std::chrono::milliseconds pause = pauseAfter(patience_, tries);
    if (!worthAnotherTry(*result.problem, reachedServer_, tries) ||
        waited + pause > patience_.limit) {
      return WebmapOutcome<StatementResult>::failed(*result.problem);
    }
    if (!announced && waited + pause >= patience_.announceAfter) {
      out() << "Info:   Waiting for the MySQL server: " << result.error << "\n";
      out().flush();
      announced = true;
    }
    std::this_thread::sleep_for(pause);
    waited += pause;
  }
}

// The pre-increment makes marks start at 1, which leaves mark 0 to the unmarked steps that
// send(selects, kind, statement) builds.
Step WebmapRun::step(Selects selects, StatementKind kind,
                     std::string statement) {
  return Step{{std::move(statement), kind}, selects, ++lastMark_};
}

void WebmapRun::expectNext(std::vector<Step> steps) {
  // With a connection per statement, nothing can ride along, so the listed steps are dropped.
  if (connection_) connection_->expectNext(std::move(steps));
}

WebmapOutcome<StatementResult> WebmapRun::send(Selects selects,
                                               StatementKind kind,
                                               const std::string& statement) {
  return send(Step{{statement, kind}, selects});
}

WebmapOutcome<StatementResult> WebmapRun::send(const Step& step) {
  // On one connection, the connect patience lives inside OneConnection through the lambda given in
  // follow.
  if (connection_) return connection_->send(step);
  if (!plan_) {
    // No plan: the statement's own connect says why.
    return withConnectPatience([&] {
      return runStatement(values_, step.selects, step.statement.text);
    });
  }
  // The plan line is printed before the first statement goes out.
  announcePlan();
  return withConnectPatience([&] {
    return runStatement(values_, *plan_, step.selects, step.statement.text);
  });
}

size_t WebmapRun::batchBytes() {
  return connection_ ? connection_->batchBytes() : kBatchBytesUnasked;
}

WebmapOutcome<std::vector<StatementResult>> WebmapRun::sendBatches(
    const std::vector<Statement>& statements,
    const std::function<void(size_t)>& answered) {
  // connection_ is used without a check: this may only be called when singleConnection() is true.
  return connection_->sendBatches(statements, answered);
}

WebmapOutcome<Done> WebmapRun::transaction(
    const std::function<WebmapOutcome<Done>()>& statements) {
  // With a connection per statement there is no transaction, so the statements simply run.
  if (!connection_) return statements();
  const WebmapOutcome<StatementResult> committed =
      connection_->transaction(statements);
  if (!committed.ok()) return committed.passOn<Done>();
  if (!committed.value().succeeded()) {
    // A COMMIT the server refused is tallied like a failed write; the work still returns Done, and
    // the failure shows in the tally.
    recordFailure("COMMIT", StatementKind::kWrite, committed.value());
  }
  return Done{};
}

namespace {

// Where a try's lines go: straight through to the run's stream. The first
// try's lines are kept; a try done again leaves out the lines that the
// first printed, in the first's order, until it prints one that the first
// did not (from then on every line goes through).
class TryOutput : public std::streambuf {
 public:
  // firstTry belongs to wholeWork and outlives every try's TryOutput; again is false only for the
  // first try.
  TryOutput(std::ostream& to, std::vector<std::string>& firstTry, bool again)
      : to_(&to), firstTry_(&firstTry), again_(again) {}
  ~TryOutput() override { finish(); }
  // A line that a try done again left unfinished goes through.
  void finish() {
    if (!line_.empty()) to_->write(line_.data(), line_.size());
    line_.clear();
    to_->flush();
  }

 protected:
  // No put area is ever set, so every character written reaches overflow or xsputn at once; an eof
  // returns 0, which is not eof and so is taken as success.
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    const char ch = static_cast<char>(c);
    put(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    put(text, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    to_->flush();
    return 0;
  }

 private:
  // For example, say the first try printed A, B and C, and a later try prints A, C and D. A
  // matches at index 0, so next_ becomes 1. C is found at index 2, so next_ becomes 3, and B is
  // passed over silently. D is not found from index 3 on, so D and everything after it goes
  // through.
  void put(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!again_) {
        // The first try: through, and kept line by line.
        to_->put(text[i]);
        line_ += text[i];
        if (text[i] == '\n') {
          firstTry_->push_back(line_);
          line_.clear();
        }
        continue;
      }
      if (passing_) {
        // Once passing, the rest of this chunk and every later chunk is written through unread.
        to_->write(text + i, static_cast<std::streamsize>(n - i));
        return;
      }
      line_ += text[i];
      if (text[i] != '\n') continue;
      const auto said =
          std::find(firstTry_->begin() + static_cast<long>(next_),
                    firstTry_->end(), line_);
      if (said != firstTry_->end()) {
        // The search only goes forward from next_, so a line already matched cannot hide a later
        // repeat of itself.
        next_ = static_cast<size_t>(said - firstTry_->begin()) + 1;
      } else {
        passing_ = true;
        to_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
      }
      line_.clear();
    }
  }

  std::ostream* to_;
  std::vector<std::string>* firstTry_;
  bool again_;
  bool passing_ = false;
  size_t next_ = 0;
  std::string line_;
};

// The line of a run that survived a lost connection.
std::string survivedLine(const TransactionLost& lost, int tries) {
  // tries counts the try that succeeded, so tries - 1 losses were survived: 2 tries print no
  // count, and 3 print " (2 times)".
  const std::string times =
      tries > 2 ? " (" + std::to_string(tries - 1) + " times)" : "";
  std::string line = "Info:   The connection to the MySQL server was lost ";
  switch (lost.during) {
    case TransactionLost::During::kChecks:
      line += "before the upload: begun again" + times;
      break;
    case TransactionLost::During::kUpload:
      line += "during the upload: sent again" + times;
      break;
    case TransactionLost::During::kCommit:
      line += "before it confirmed the upload: checked and sent again" + times;
      break;
  }
  return line + " on a new connection.\n";
}

}  // namespace

TransactionLost WebmapRun::asThisRunKnowsIt(TransactionLost lost) {
  // commitAnswerLost_ only ever turns on, so once any try's COMMIT may have landed, every later
  // loss reports it.
  commitAnswerLost_ = commitAnswerLost_ || lost.turnMayHaveLanded;
  lost.webmap = webmap_;
  lost.turnMayHaveLanded = commitAnswerLost_;
  return lost;
}

WebmapOutcome<Done> WebmapRun::wholeWork(
    const std::function<WebmapOutcome<Done>()>& work) {
  // A connection per statement has no unit to lose.
  if (!connection_) return work();
  // The tally the work begins with, for a try done again.
  const RunTally before = tally_;
  // out_ is put back after each try, because the try's stream dies with the block.
  std::ostream* const runOut = out_;
  std::vector<std::string> firstTry;
  std::chrono::milliseconds waited{0};
  std::optional<TransactionLost> firstLoss;
  for (int tries = 1;; ++tries) {
    // Called before and after each try, so what one try sent ahead is gone before the next try or
    // the rest of the run begins.
    connection_->forgetSentAhead();
    WebmapOutcome<Done> sent = Done{};
    {
      TryOutput lines(*runOut, firstTry, tries > 1);
      // tryOut is declared after lines, so it is destroyed first, before the buffer it writes to;
      // out_ points at it only while work runs.
      std::ostream tryOut(&lines);
      out_ = &tryOut;
      sent = work();
      tryOut.flush();
      out_ = runOut;
    }
    connection_->forgetSentAhead();
    if (!sent.ok()) {
      if (const auto* lost = std::get_if<TransactionLost>(&sent.failure())) {
        sent = WebmapOutcome<Done>::failed(asThisRunKnowsIt(*lost));
      }
    }
    // A server that cannot be reached again leaves the work undone: the
    // stop says that, and why the new connection failed.
    const auto* unreachable = sent.ok() ? nullptr
                                        : std::get_if<ConnectProblem>(
                                              &sent.failure());
    // firstLoss is set only before a try done again, so this holds for a new try whose connect
    // failed: the first loss is reported, with the connect's error added.
    if (firstLoss && unreachable != nullptr) {
      TransactionLost stop = asThisRunKnowsIt(*firstLoss);
      stop.error += "; connecting again failed: " + unreachable->error;
      return WebmapOutcome<Done>::failed(stop);
    }
    if (sent.ok()) {
      // tries > 1 means firstLoss was set before this try.
      if (tries > 1) out() << survivedLine(*firstLoss, tries);
      return sent;
    }
    const auto* lost = std::get_if<TransactionLost>(&sent.failure());
    const std::chrono::milliseconds pause = pauseAfter(patience_, tries);
    // Only a TransactionLost is tried again; with kUploadTries at 3, the pauses are 50 ms before
    // try 2 and 100 ms before try 3, and a loss on try 3 is returned.
    if (lost == nullptr || tries >= kUploadTries ||
        waited + pause > patience_.limit) {
      return sent;
    }
    if (!firstLoss) firstLoss = *lost;
    std::this_thread::sleep_for(pause);
    waited += pause;
    // The tally goes back to its start, so the lost try's failures and hexes are not counted
    // twice.
    tally_ = before;
  }
}

void WebmapRun::recordFailure(const std::string& statement, StatementKind kind,
                              const StatementResult& result) {
  if (kind == StatementKind::kCreateTable ||
      kind == StatementKind::kCreateDatabase) {
    tally_.createFailed = true;
  }
  const bool missing = result.errorNumber == kErrorUnknownDatabase ||
                       result.errorNumber == kErrorNoSuchTable ||
                       result.errorNumber == kErrorDropMissingDatabase;
  // A missing database or table counts as the webmap going missing only when the run's own create
  // neither failed nor left a noted failure.
  if (missing && !tally_.createFailed && !tally_.createFailure) {
    tally_.webmapWentMissing = true;
  }
  // The post-increment lets only the first failure, found while the count is still 0, set
  // firstFailure; later failures are only counted.
  if (tally_.failedStatements++ > 0) return;
  const bool causedByFailedCreate =
      result.errorNumber == kErrorUnknownDatabase && tally_.createFailure;
  tally_.firstFailure = causedByFailedCreate
                            ? *tally_.createFailure
                            : FailedStatement{result.error, statement};
}

void WebmapRun::noteCreateFailure(const std::string& statement,
                                  const StatementResult& result) {
  // A later call replaces the failure kept earlier.
  tally_.createFailure = FailedStatement{result.error, statement};
}

void WebmapRun::beginUpload(int32_t total, bool inserting) {
  // written starts again at 0 for each upload begun.
  tally_.hexesWritten = HexesWritten{true, inserting, 0, total};
}

WebmapOutcome<Written> runWebmapStatement(WebmapRun& run,
                                          const std::string& statement,
                                          MustMatch mustMatch,
                                          StatementKind kind) {
  return runWebmapStatement(
      run, Step{{statement, kind}, Selects::kWebmapDatabase}, mustMatch);
}

WebmapOutcome<Written> runWebmapStatement(WebmapRun& run, const Step& step,
                                          MustMatch mustMatch) {
  WebmapOutcome<StatementResult> sent = run.send(step);
  // Connect and lost-unit failures pass up without touching the tally.
  if (!sent.ok()) return sent.passOn<Written>();
  return noteWebmapStatement(run, step.statement.text, std::move(sent.value()),
                             mustMatch, step.statement.kind);
}

Written noteWebmapStatement(WebmapRun& run, const std::string& statement,
                            StatementResult result, MustMatch mustMatch,
                            StatementKind kind) {
  // A statement accepted by the server but matching no row is turned into a failure with its own
  // error text.
  if (result.succeeded() && mustMatch == MustMatch::kARow &&
      result.matchedRows == 0) {
    result.outcome = StatementOutcome::kFailed;
    result.error = "no row has this ID";
  }
  if (result.succeeded()) return Written::kYes;
  run.out() << "Info:   Error updating!\n";
  run.recordFailure(statement, kind, result);
  return Written::kNo;
}

WebmapOutcome<std::optional<std::string>> queryWebmapCount(
    WebmapRun& run, const Step& step) {
  const std::string& statement = step.statement.text;
  const WebmapOutcome<StatementResult> sent = run.send(step);
  if (!sent.ok()) return sent.passOn<std::optional<std::string>>();
  const StatementResult& result = sent.value();
  if (!result.succeeded()) {
    run.out() << kFoundWebmapLine;
    // A missing table is expected by the validity test and goes untallied, though the line is
    // still printed.
    if (result.errorNumber != kErrorNoSuchTable) {
      run.recordFailure(statement, StatementKind::kRead, result);
    }
    return std::optional<std::string>();
  }
  // With no row, or a last row with no column, the result is "" rather than no text.
  if (result.rows.empty() || result.rows.back().empty()) {
    return std::optional<std::string>("");
  }
  return std::optional<std::string>(result.rows.back().front());
}
