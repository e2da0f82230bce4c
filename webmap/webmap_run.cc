#include "webmap/webmap_run.h"

#include <algorithm>
#include <thread>

#include "config/option_files.h"

std::chrono::milliseconds pauseAfter(const ConnectPatience& patience,
                                     int tries) {
  std::chrono::milliseconds pause = patience.firstPause;
  for (int i = 1; i < tries && pause < patience.longestPause; ++i) pause *= 2;
  return std::min(pause, patience.longestPause);
}

bool worthAnotherTry(const ConnectProblem& problem, bool reachedBefore,
                     int tries) {
  const bool handshakeCut =
      problem.endedAfterAccept && tries < kHandshakeTries;
  switch (problem.failure) {
    case ConnectFailure::kServerBusy:
      return true;
    case ConnectFailure::kServerAway:
      return reachedBefore || handshakeCut;
    case ConnectFailure::kTlsStep:
      return handshakeCut;
    default:
      return false;
  }
}

WebmapRun::WebmapRun(WebmapConnectionValues connectTo, std::ostream& messages)
    : values_(std::move(connectTo)), out_(&messages) {
  // Without a plan (a refused option file, a host word that cannot be
  // read), the first statement stops the run with why.
  Outcome<ConnectPlan, ConnectProblem> planned =
      planConnection(values_, clientOptionSettings());
  if (planned.ok()) follow(planned.value());
}

WebmapRun::WebmapRun(WebmapConnectionValues connectTo, const ConnectPlan& plan,
                     std::ostream& messages)
    : values_(std::move(connectTo)), out_(&messages) {
  follow(plan);
}

void WebmapRun::follow(const ConnectPlan& plan) {
  plan_ = plan;
  if (plan_->singleConnection) {
    connection_ = std::make_unique<RunConnection>(values_, *plan_);
  }
  // A server on this machine is reached as it always was, without a word.
  announced_ = plan_->thisMachine;
}

std::string connectPlanLine(const ConnectPlan& plan, bool encrypted) {
  std::string line = "Info:   Remote server: ";
  line += plan.singleConnection ? "one connection"
                                : "a connection per statement";
  if (encrypted) {
    line += plan.certificateChecked ? ", encrypted, certificate checked."
                                    : ", encrypted, certificate not checked.";
  } else if (plan.tls) {
    line += ", not encrypted (the server offers no TLS).";
  } else {
    line += ", not encrypted (skip-ssl).";
  }
  return line + "\n";
}

void WebmapRun::announcePlan(const Step* step) {
  // Never inside the upload's transaction: a question whose connection is
  // lost there would leave the statements after it outside.
  if (inTransaction_) return;
  if (connection_ && !batchBytes_) {
    // The first statement, and those expected after it, in the same round
    // trip, when they need no database.
    std::vector<Step> along;
    if (step != nullptr && step->selects == Selects::kNoDatabase) {
      along.push_back(*step);
      along.insert(along.end(), expected_.begin(), expected_.end());
    }
    std::vector<Statement> statements;
    for (const Step& rider : along) statements.push_back(rider.statement);
    BatchResult alongAnswers;
    const Outcome<ServerFacts, StatementResult> facts =
        connection_->askServerFacts(statements,
                                    along.empty() ? nullptr : &alongAnswers);
    // A connection lost among them leaves them to be sent again.
    if (alongAnswers.end != BatchResult::End::kLost) {
      if (!alongAnswers.answered.empty()) expected_.clear();
      keepWaiting(along, 0, alongAnswers);
    }
    if (!facts.ok()) {
      const StatementResult& failed = facts.failure();
      // A connect that fails is the next statement's to stop the run with;
      // a question whose connection was lost is asked again before the next
      // statement. A server that refuses the questions gets batches of the
      // size that needs no asking, and no line.
      if (failed.outcome == StatementOutcome::kServerUnreachable ||
          failed.connectionLost) {
        return;
      }
      batchBytes_ = kBatchBytesUnasked;
      announced_ = true;
      return;
    }
    const std::optional<size_t> packet = facts.value().packetBytes;
    batchBytes_ = packet
                      ? std::clamp<size_t>(*packet / 100 * kBatchShareOfPacket,
                                           1, kBatchBytesMost)
                      : kBatchBytesUnasked;
    if (!announced_) {
      announced_ = true;
      out() << connectPlanLine(*plan_, facts.value().encrypted);
    }
    return;
  }
  if (announced_ || connection_) return;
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

template <typename Attempt>
WebmapOutcome<StatementResult> WebmapRun::withConnectPatience(Attempt attempt) {
  std::chrono::milliseconds waited{0};
  bool announced = false;
  for (int tries = 1;; ++tries) {
    StatementResult result = attempt();
    if (result.outcome != StatementOutcome::kServerUnreachable) {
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

WebmapOutcome<Done> WebmapRun::checkTransaction(const StatementResult& result) {
  if (!connection_) return Done{};
  TransactionLost lost;
  if (inTransaction_ || committing_) {
    // The connection says whether the unit still stands.
    if (!connection_->unitLost()) return Done{};
    const StatementResult& loss = connection_->unitLoss();
    lost.error = loss.error;
    lost.during = committing_ ? TransactionLost::During::kCommit
                              : TransactionLost::During::kUpload;
    if (committing_ && loss.connectionLost) commitAnswerLost_ = true;
  } else {
    // Before the upload: the statements after one whose connection ended
    // would go on a new connection as if nothing had happened, where the
    // answer that went missing may have changed what they must be.
    if (!result.connectionLost) return Done{};
    lost.error = result.error;
    lost.during = TransactionLost::During::kChecks;
  }
  inTransaction_ = false;
  committing_ = false;
  lost.webmap = webmap_;
  lost.turnMayHaveLanded = commitAnswerLost_;
  return WebmapOutcome<Done>::failed(lost);
}

void WebmapRun::forgetSentAhead() {
  expected_.clear();
  waiting_.clear();
  beginWaits_ = false;
  inTransaction_ = false;
  committing_ = false;
  if (connection_) connection_->closeUnit();
}

Step WebmapRun::step(Selects selects, StatementKind kind,
                     std::string statement) {
  return Step{{std::move(statement), kind}, selects, ++lastMark_};
}

void WebmapRun::expectNext(std::vector<Step> steps) {
  if (!connection_) return;
  expected_ = std::move(steps);
}

std::optional<StatementResult> WebmapRun::waitingAnswer(const Step& step) {
  if (waiting_.empty()) return std::nullopt;
  if (waiting_.front().first != step.mark) {
    // The run went another way than expected (a read's answer showed
    // something else to do): what was sent ahead was only read.
    waiting_.clear();
    expected_.clear();
    return std::nullopt;
  }
  StatementResult answer = std::move(waiting_.front().second);
  waiting_.pop_front();
  return answer;
}

void WebmapRun::keepWaiting(const std::vector<Step>& riders, size_t first,
                            const BatchResult& answers) {
  for (size_t j = 0; j < riders.size(); ++j) {
    if (first + j < answers.answered.size()) {
      waiting_.emplace_back(riders[j].mark, answers.answered[first + j]);
    } else if (answers.end == BatchResult::End::kLost) {
      waiting_.emplace_back(riders[j].mark, lostBeforeAnswer());
    }
  }
}

WebmapOutcome<StatementResult> WebmapRun::send(Selects selects,
                                               StatementKind kind,
                                               const std::string& statement) {
  return send(step(selects, kind, statement));
}

WebmapOutcome<StatementResult> WebmapRun::send(const Step& step) {
  const Selects selects = step.selects;
  const Statement& statement = step.statement;
  announcePlan(&step);
  if (!connection_) {
    return withConnectPatience([&] {
      return plan_ ? runStatement(values_, *plan_, selects, statement.text)
                   : runStatement(values_, selects, statement.text);
    });
  }
  if (beginWaits_) {
    const WebmapOutcome<Done> begun = sendBegin();
    if (!begun.ok()) return begun.passOn<StatementResult>();
  }
  if (std::optional<StatementResult> waited = waitingAnswer(step)) {
    const WebmapOutcome<Done> kept = checkTransaction(*waited);
    if (!kept.ok()) return kept.passOn<StatementResult>();
    return *waited;
  }
  if ((selects == Selects::kWebmapDatabase || !expected_.empty()) &&
      connection_->takesSeveralStatements()) {
    // The step and those expected after it, in one round trip, with the
    // webmap database selected in it when it is not yet.
    std::vector<Statement> batch{statement};
    for (const Step& rider : expected_) batch.push_back(rider.statement);
    const std::vector<Step> riders = std::move(expected_);
    expected_.clear();
    BatchResult answers;
    const WebmapOutcome<Done> opened = runBatch(batch, selects, answers);
    if (!opened.ok()) return opened.passOn<StatementResult>();
    WebmapOutcome<StatementResult> sent = answers.answered.empty()
                                              ? lostBeforeAnswer()
                                              : answers.answered.front();
    keepWaiting(riders, 1, answers);
    const WebmapOutcome<Done> kept = checkTransaction(sent.value());
    if (!kept.ok()) return kept.passOn<StatementResult>();
    return sent;
  }
  WebmapOutcome<StatementResult> sent = withConnectPatience(
      [&] { return connection_->run(selects, statement.kind, statement.text); });
  if (!sent.ok()) return sent;
  const WebmapOutcome<Done> kept = checkTransaction(sent.value());
  if (!kept.ok()) return kept.passOn<StatementResult>();
  return sent;
}

WebmapOutcome<Done> WebmapRun::runBatch(const std::vector<Statement>& batch,
                                        Selects selects, BatchResult& answers) {
  const WebmapOutcome<StatementResult> opened = withConnectPatience([&] {
    answers = connection_->runBatch(batch, selects);
    return answers.end == BatchResult::End::kUnreachable
               ? answers.answered.front()
               : StatementResult{};
  });
  if (!opened.ok()) return opened.passOn<Done>();
  return Done{};
}

void WebmapRun::refuseBatches() {
  batchesRefused_ = true;
  out() << "Info:   The MySQL server takes one statement at a time on this "
           "connection: sending them so.\n";
}

size_t WebmapRun::batchBytes() {
  if (!connection_) return kBatchBytesUnasked;
  // Asked with the run's first statement (announcePlan), never inside the
  // transaction: a question whose connection is lost there would leave the
  // statements after it on a new connection, outside the transaction.
  if (!batchBytes_) announcePlan();
  return batchBytes_.value_or(kBatchBytesUnasked);
}

WebmapOutcome<std::vector<StatementResult>> WebmapRun::sendBatches(
    const std::vector<Statement>& statements,
    const std::function<void(size_t)>& answered) {
  using Sent = WebmapOutcome<std::vector<StatementResult>>;
  std::vector<StatementResult> results;
  // A connection found not to take several statements at once, said once
  // at the first batch.
  if (!batchesRefused_ && connection_->refusesSeveralStatements()) {
    refuseBatches();
  }
  size_t next = 0;
  while (next < statements.size()) {
    if (answered && next > 0) answered(next);
    if (batchesRefused_) {
      const Statement& alone = statements[next++];
      WebmapOutcome<StatementResult> one =
          send(Selects::kWebmapDatabase, alone.kind, alone.text);
      if (!one.ok()) return one.passOn<std::vector<StatementResult>>();
      results.push_back(one.value());
      continue;
    }
    // The START TRANSACTION that waits goes in front of the batch, the
    // statements expected after these behind the last batch, on a
    // connection that takes several statements at once.
    const bool riders = connection_->takesSeveralStatements();
    std::vector<Statement> batch;
    if (riders && beginWaits_) {
      batch.push_back({"START TRANSACTION", StatementKind::kWrite});
    }
    const size_t begin = batch.size();
    // As many as fit in batchBytes(), and at least one.
    const size_t budget = batchBytes();
    size_t bytes = 0;
    for (const Statement& rider : batch) bytes += rider.text.size() + 2;
    size_t end = next;
    for (; end < statements.size(); ++end) {
      bytes += statements[end].text.size() + 2;  // line end and semicolon
      if (bytes > budget && end > next) break;
    }
    batch.insert(batch.end(), statements.begin() + next,
                 statements.begin() + end);
    const size_t after = batch.size();
    std::vector<Step> behind;
    if (riders && end == statements.size()) {
      for (const Step& rider : expected_) batch.push_back(rider.statement);
      behind = std::move(expected_);
      expected_.clear();
    }
    if (!riders && beginWaits_) {
      const WebmapOutcome<Done> begun = sendBegin();
      if (!begun.ok()) return begun.passOn<std::vector<StatementResult>>();
    }
    BatchResult answers;
    const WebmapOutcome<Done> opened =
        runBatch(batch, Selects::kWebmapDatabase, answers);
    if (!opened.ok()) return opened.passOn<std::vector<StatementResult>>();
    if (begin > 0) {
      // The START TRANSACTION's answer. Without a transaction nothing of
      // the turn goes out: the server ran none of the batch after it.
      beginWaits_ = false;
      const StatementResult begun = answers.answered.empty()
                                        ? lostBeforeAnswer()
                                        : answers.answered.front();
      if (!begun.succeeded()) {
        return beginFailed(begun).passOn<std::vector<StatementResult>>();
      }
      answers.answered.erase(answers.answered.begin());
    }
    // The answers of the statements sent behind the upload wait for them.
    if (answers.answered.size() > after - begin) {
      keepWaiting(behind, after - begin, answers);
      answers.answered.resize(after - begin);
    }
    // A server (or a proxy before it) that does not take several statements
    // at once finds a syntax error where the second begins.
    if (answers.end == BatchResult::End::kStoppedAtFailure &&
        answers.answered.size() == 1 && end - next > 1 &&
        answers.answered.front().errorNumber == kErrorParse && !riders) {
      WebmapOutcome<StatementResult> alone =
          send(Selects::kWebmapDatabase, statements[next].kind,
               statements[next].text);
      if (!alone.ok()) return alone.passOn<std::vector<StatementResult>>();
      if (alone.value().succeeded()) refuseBatches();
      results.push_back(alone.value());
      ++next;
      continue;
    }
    for (StatementResult& answer : answers.answered) {
      const WebmapOutcome<Done> kept = checkTransaction(answer);
      if (!kept.ok()) return kept.passOn<std::vector<StatementResult>>();
      results.push_back(std::move(answer));
    }
    next += answers.answered.size();
    if (answers.end == BatchResult::End::kLost) {
      // Whether the server ran them cannot be known: each has failed.
      const StatementResult lost = lostBeforeAnswer();
      const WebmapOutcome<Done> kept = checkTransaction(lost);
      if (!kept.ok()) return kept.passOn<std::vector<StatementResult>>();
      for (; next < end; ++next) results.push_back(lost);
    }
  }
  if (answered) answered(next);
  return Sent(std::move(results));
}

WebmapOutcome<Done> WebmapRun::beginTransaction() {
  if (!connection_) return Done{};
  // Asked before the unit: never inside it.
  batchBytes();
  // The unit's connection: open now, or opened within the connect patience.
  const WebmapOutcome<StatementResult> opened = withConnectPatience([&] {
    std::optional<StatementResult> failed = connection_->openUnit();
    return failed ? *failed : StatementResult{};
  });
  if (!opened.ok()) return opened.passOn<Done>();
  inTransaction_ = true;
  if (!opened.value().succeeded()) return checkTransaction(opened.value());
  if (connection_->takesSeveralStatements()) {
    // Sent in front of the next statement or batch.
    beginWaits_ = true;
    return Done{};
  }
  return sendBegin();
}

WebmapOutcome<Done> WebmapRun::sendBegin() {
  beginWaits_ = false;
  // A START TRANSACTION that fails leaves the server without a transaction:
  // nothing of the turn may follow it.
  const WebmapOutcome<StatementResult> begun =
      send(Selects::kWebmapDatabase, StatementKind::kWrite, "START TRANSACTION");
  if (!begun.ok()) return begun.passOn<Done>();
  if (!begun.value().succeeded()) return beginFailed(begun.value());
  return Done{};
}

WebmapOutcome<Done> WebmapRun::beginFailed(const StatementResult& result) {
  // The connection's own account of the loss, when it has one.
  const WebmapOutcome<Done> kept = checkTransaction(result);
  if (!kept.ok()) return kept;
  TransactionLost lost;
  lost.error = result.error;
  lost.during = TransactionLost::During::kUpload;
  lost.webmap = webmap_;
  lost.turnMayHaveLanded = commitAnswerLost_;
  inTransaction_ = false;
  return WebmapOutcome<Done>::failed(lost);
}

WebmapOutcome<Done> WebmapRun::commitTransaction() {
  if (!connection_) return Done{};
  if (beginWaits_) {
    const WebmapOutcome<Done> begun = sendBegin();
    if (!begun.ok()) return begun;
  }
  if (!inTransaction_) return Done{};
  // A unit already lost sends no COMMIT.
  if (connection_->unitLost()) return checkTransaction(lostBeforeAnswer());
  // A COMMIT whose answer was lost may have been carried out: the try stops
  // with what it knows, and the next try's checks find out.
  inTransaction_ = false;
  committing_ = true;
  const WebmapOutcome<StatementResult> committed =
      send(Selects::kWebmapDatabase, StatementKind::kWrite, "COMMIT");
  committing_ = false;
  if (!committed.ok()) return committed.passOn<Done>();
  if (!committed.value().succeeded()) {
    recordFailure("COMMIT", StatementKind::kWrite, committed.value());
  }
  return Done{};
}

WebmapOutcome<Done> WebmapRun::transaction(
    const std::function<WebmapOutcome<Done>()>& statements) {
  WebmapOutcome<Done> sent = beginTransaction();
  if (sent.ok()) sent = statements();
  if (sent.ok()) sent = commitTransaction();
  forgetSentAhead();
  return sent;
}

namespace {

// Where a try's lines go: straight through to the run's stream. The first
// try's lines are kept; a try done again leaves out the lines that the
// first printed, in the first's order, until it prints one that the first
// did not (from then on every line goes through).
class TryOutput : public std::streambuf {
 public:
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
        to_->write(text + i, static_cast<std::streamsize>(n - i));
        return;
      }
      line_ += text[i];
      if (text[i] != '\n') continue;
      const auto said =
          std::find(firstTry_->begin() + static_cast<long>(next_),
                    firstTry_->end(), line_);
      if (said != firstTry_->end()) {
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

WebmapOutcome<Done> WebmapRun::wholeWork(
    const std::function<WebmapOutcome<Done>()>& work) {
  // A connection per statement has no unit to lose.
  if (!connection_) return work();
  // The tally the work begins with, for a try done again.
  const RunTally before = tally_;
  std::ostream* const runOut = out_;
  std::vector<std::string> firstTry;
  std::chrono::milliseconds waited{0};
  std::optional<TransactionLost> firstLoss;
  for (int tries = 1;; ++tries) {
    forgetSentAhead();
    WebmapOutcome<Done> sent = Done{};
    {
      TryOutput lines(*runOut, firstTry, tries > 1);
      std::ostream tryOut(&lines);
      out_ = &tryOut;
      sent = work();
      tryOut.flush();
      out_ = runOut;
    }
    forgetSentAhead();
    // A server that cannot be reached again leaves the work undone: the
    // stop says that, and why the new connection failed.
    const auto* unreachable = sent.ok() ? nullptr
                                        : std::get_if<ConnectProblem>(
                                              &sent.failure());
    if (firstLoss && unreachable != nullptr) {
      TransactionLost stop = *firstLoss;
      stop.error += "; connecting again failed: " + unreachable->error;
      stop.webmap = webmap_;
      stop.turnMayHaveLanded = commitAnswerLost_;
      return WebmapOutcome<Done>::failed(stop);
    }
    if (sent.ok()) {
      if (tries > 1) out() << survivedLine(*firstLoss, tries);
      return sent;
    }
    const auto* lost = std::get_if<TransactionLost>(&sent.failure());
    const std::chrono::milliseconds pause = pauseAfter(patience_, tries);
    if (lost == nullptr || tries >= kUploadTries ||
        waited + pause > patience_.limit) {
      return sent;
    }
    if (!firstLoss) firstLoss = *lost;
    std::this_thread::sleep_for(pause);
    waited += pause;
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
  if (missing && !tally_.createFailed && !tally_.createFailure) {
    tally_.webmapWentMissing = true;
  }
  if (tally_.failedStatements++ > 0) return;
  const bool causedByFailedCreate =
      result.errorNumber == kErrorUnknownDatabase && tally_.createFailure;
  tally_.firstFailure = causedByFailedCreate
                            ? *tally_.createFailure
                            : FailedStatement{result.error, statement};
}

void WebmapRun::noteCreateFailure(const std::string& statement,
                                  const StatementResult& result) {
  tally_.createFailure = FailedStatement{result.error, statement};
}

void WebmapRun::beginUpload(int32_t total, bool inserting) {
  tally_.hexesWritten = HexesWritten{true, inserting, 0, total};
}

WebmapOutcome<Written> runWebmapStatement(WebmapRun& run,
                                          const std::string& statement,
                                          MustMatch mustMatch,
                                          StatementKind kind) {
  return runWebmapStatement(
      run, run.step(Selects::kWebmapDatabase, kind, statement), mustMatch);
}

WebmapOutcome<Written> runWebmapStatement(WebmapRun& run, const Step& step,
                                          MustMatch mustMatch) {
  WebmapOutcome<StatementResult> sent = run.send(step);
  if (!sent.ok()) return sent.passOn<Written>();
  return noteWebmapStatement(run, step.statement.text, std::move(sent.value()),
                             mustMatch, step.statement.kind);
}

Written noteWebmapStatement(WebmapRun& run, const std::string& statement,
                            StatementResult result, MustMatch mustMatch,
                            StatementKind kind) {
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
    if (result.errorNumber != kErrorNoSuchTable) {
      run.recordFailure(statement, StatementKind::kRead, result);
    }
    return std::optional<std::string>();
  }
  if (result.rows.empty() || result.rows.back().empty()) {
    return std::optional<std::string>("");
  }
  return std::optional<std::string>(result.rows.back().front());
}
