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

bool worthAnotherTry(ConnectFailure failure, bool reachedBefore) {
  return failure == ConnectFailure::kServerBusy ||
         (failure == ConnectFailure::kServerAway && reachedBefore);
}

WebmapRun::WebmapRun(WebmapConnectionValues connectTo, std::ostream& messages)
    : values_(std::move(connectTo)), out_(&messages) {
  // Without a plan (a refused option file, a host word that cannot be
  // read), the first statement stops the run with why.
  Outcome<ConnectPlan, ConnectProblem> planned =
      planConnection(values_, clientOptionSettings());
  if (!planned.ok()) return;
  plan_ = planned.value();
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

void WebmapRun::announcePlan(Selects selects, const std::string& statement) {
  // Never inside the upload's transaction: a question whose connection is
  // lost there would leave the statements after it outside.
  if (inTransaction_) return;
  if (connection_ && !batchBytes_) {
    // The first statement, and those expected after it, in the same round
    // trip, when they need no database.
    std::vector<std::string> along;
    if (selects == Selects::kNoDatabase && !statement.empty()) {
      along.push_back(statement);
      along.insert(along.end(), expected_.begin(), expected_.end());
    }
    BatchResult alongAnswers;
    const Outcome<ServerFacts, StatementResult> facts =
        connection_->askServerFacts(along,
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
      values_, *plan_, Selects::kNoDatabase, Returns::kRows, kAskCipher);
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
    if (!worthAnotherTry(result.problem->failure, reachedServer_) ||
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
  // A lost connection, and a deadlock, undo the whole transaction: the
  // statements after it would each be on their own.
  const bool undone =
      result.connectionLost || result.errorNumber == kErrorDeadlock;
  if (!inTransaction_ || !undone) return Done{};
  inTransaction_ = false;
  return WebmapOutcome<Done>::failed(
      TransactionLost{result.error, result.connectionLost});
}

void WebmapRun::expectNext(std::vector<std::string> statements) {
  if (!connection_) return;
  expected_ = std::move(statements);
}

std::optional<StatementResult> WebmapRun::waitingAnswer(
    const std::string& statement) {
  if (waiting_.empty()) return std::nullopt;
  if (waiting_.front().first != statement) {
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

void WebmapRun::keepWaiting(const std::vector<std::string>& batch, size_t first,
                            const BatchResult& answers) {
  for (size_t k = first; k < batch.size(); ++k) {
    if (k < answers.answered.size()) {
      waiting_.emplace_back(batch[k], answers.answered[k]);
    } else if (answers.end == BatchResult::End::kLost) {
      waiting_.emplace_back(batch[k], lostBeforeAnswer());
    }
  }
}

WebmapOutcome<StatementResult> WebmapRun::send(Selects selects,
                                               Returns returns,
                                               const std::string& statement) {
  announcePlan(selects, statement);
  if (!connection_) {
    return withConnectPatience([&] {
      return plan_ ? runStatement(values_, *plan_, selects, returns, statement)
                   : runStatement(values_, selects, returns, statement);
    });
  }
  if (beginWaits_) {
    const WebmapOutcome<Done> begun = sendBegin();
    if (!begun.ok()) return begun.passOn<StatementResult>();
  }
  if (std::optional<StatementResult> waited = waitingAnswer(statement)) {
    const WebmapOutcome<Done> kept = checkTransaction(*waited);
    if (!kept.ok()) return kept.passOn<StatementResult>();
    return *waited;
  }
  if ((selects == Selects::kWebmapDatabase || !expected_.empty()) &&
      connection_->takesSeveralStatements()) {
    // The statement and those expected after it, in one round trip, with
    // the webmap database selected in it when it is not yet.
    std::vector<std::string> batch{statement};
    batch.insert(batch.end(), expected_.begin(), expected_.end());
    expected_.clear();
    BatchResult answers;
    const WebmapOutcome<Done> opened = runBatch(batch, selects, answers);
    if (!opened.ok()) return opened.passOn<StatementResult>();
    WebmapOutcome<StatementResult> sent = answers.answered.empty()
                                              ? lostBeforeAnswer()
                                              : answers.answered.front();
    keepWaiting(batch, 1, answers);
    const WebmapOutcome<Done> kept = checkTransaction(sent.value());
    if (!kept.ok()) return kept.passOn<StatementResult>();
    return sent;
  }
  WebmapOutcome<StatementResult> sent = withConnectPatience(
      [&] { return connection_->run(selects, returns, statement); });
  if (!sent.ok()) return sent;
  const WebmapOutcome<Done> kept = checkTransaction(sent.value());
  if (!kept.ok()) return kept.passOn<StatementResult>();
  return sent;
}

WebmapOutcome<Done> WebmapRun::runBatch(const std::vector<std::string>& batch,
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
    const std::vector<std::string>& statements,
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
      WebmapOutcome<StatementResult> one = send(
          Selects::kWebmapDatabase, Returns::kNoRows, statements[next++]);
      if (!one.ok()) return one.passOn<std::vector<StatementResult>>();
      results.push_back(one.value());
      continue;
    }
    // The START TRANSACTION that waits goes in front of the batch, the
    // statements expected after these behind the last batch, on a
    // connection that takes several statements at once.
    const bool riders = connection_->takesSeveralStatements();
    std::vector<std::string> batch;
    if (riders && beginWaits_) batch.push_back("START TRANSACTION");
    const size_t begin = batch.size();
    // As many as fit in batchBytes(), and at least one.
    const size_t budget = batchBytes();
    size_t bytes = 0;
    for (const std::string& rider : batch) bytes += rider.size() + 2;
    size_t end = next;
    for (; end < statements.size(); ++end) {
      bytes += statements[end].size() + 2;  // its line end and semicolon
      if (bytes > budget && end > next) break;
    }
    batch.insert(batch.end(), statements.begin() + next,
                 statements.begin() + end);
    const size_t after = batch.size();
    if (riders && end == statements.size()) {
      batch.insert(batch.end(), expected_.begin(), expected_.end());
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
      // The START TRANSACTION's answer. One that failed leaves each
      // statement on its own, as the default way has it, and is tallied;
      // the server ran none of the batch after it, which goes again.
      beginWaits_ = false;
      if (answers.answered.empty()) {
        const WebmapOutcome<Done> kept = checkTransaction(lostBeforeAnswer());
        if (!kept.ok()) return kept.passOn<std::vector<StatementResult>>();
        continue;
      }
      const StatementResult begun = answers.answered.front();
      if (!begun.succeeded()) {
        const WebmapOutcome<Done> kept = checkTransaction(begun);
        if (!kept.ok()) return kept.passOn<std::vector<StatementResult>>();
        inTransaction_ = false;
        recordFailure("START TRANSACTION", begun);
        continue;
      }
      answers.answered.erase(answers.answered.begin());
    }
    // The answers of the statements sent behind the upload wait for them.
    if (answers.answered.size() > after - begin) {
      keepWaiting(std::vector<std::string>(batch.begin() + begin, batch.end()),
                  after - begin, answers);
      answers.answered.resize(after - begin);
    }
    // A server (or a proxy before it) that does not take several statements
    // at once finds a syntax error where the second begins.
    if (answers.end == BatchResult::End::kStoppedAtFailure &&
        answers.answered.size() == 1 && end - next > 1 &&
        answers.answered.front().errorNumber == kErrorParse && !riders) {
      WebmapOutcome<StatementResult> alone =
          send(Selects::kWebmapDatabase, Returns::kNoRows, statements[next]);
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
  batchBytes();
  if (connection_->takesSeveralStatements()) {
    // Sent in front of the next statement or batch, and in the transaction
    // from now on: a connection lost before its answer undid it all.
    beginWaits_ = true;
    inTransaction_ = true;
    return Done{};
  }
  return sendBegin();
}

WebmapOutcome<Done> WebmapRun::sendBegin() {
  beginWaits_ = false;
  inTransaction_ = false;
  const WebmapOutcome<StatementResult> begun =
      send(Selects::kWebmapDatabase, Returns::kNoRows, "START TRANSACTION");
  if (!begun.ok()) return begun.passOn<Done>();
  // A transaction that could not begin leaves each statement on its own, as
  // the default way has it; it is tallied like any failed statement.
  if (!begun.value().succeeded()) {
    recordFailure("START TRANSACTION", begun.value());
    return Done{};
  }
  inTransaction_ = true;
  return Done{};
}

WebmapOutcome<Done> WebmapRun::commitTransaction() {
  if (!connection_) return Done{};
  if (beginWaits_) {
    const WebmapOutcome<Done> begun = sendBegin();
    if (!begun.ok()) return begun;
  }
  if (!inTransaction_) return Done{};
  // A COMMIT whose answer was lost may have been carried out: it fails like
  // any statement, and the next run rebuilds.
  inTransaction_ = false;
  const WebmapOutcome<StatementResult> committed =
      send(Selects::kWebmapDatabase, Returns::kNoRows, "COMMIT");
  if (!committed.ok()) return committed.passOn<Done>();
  if (!committed.value().succeeded()) recordFailure("COMMIT", committed.value());
  return Done{};
}

WebmapOutcome<Done> WebmapRun::transaction(
    const std::function<WebmapOutcome<Done>()>& statements) {
  // The tally the transaction begins with, for a transaction sent again.
  const int failedBefore = failedStatements_;
  const FailedStatement firstBefore = firstFailure_;
  const bool wentMissingBefore = webmapWentMissing_;
  const HexesWritten writtenBefore = hexesWritten_;
  std::chrono::milliseconds waited{0};
  std::optional<TransactionLost> firstLoss;
  for (int tries = 1;; ++tries) {
    // Nothing sent ahead on a connection that was lost still waits.
    expected_.clear();
    waiting_.clear();
    beginWaits_ = false;
    WebmapOutcome<Done> sent = beginTransaction();
    if (sent.ok()) sent = statements();
    if (sent.ok()) sent = commitTransaction();
    // A server that cannot be reached again leaves the upload undone: the
    // stop says that, and why the new connection failed.
    const auto* unreachable = sent.ok() ? nullptr
                                        : std::get_if<ConnectProblem>(
                                              &sent.failure());
    if (firstLoss && unreachable != nullptr) {
      firstLoss->error += "; connecting again failed: " + unreachable->error;
      return WebmapOutcome<Done>::failed(*firstLoss);
    }
    if (sent.ok()) {
      if (tries > 1) {
        out() << "Info:   The connection to the MySQL server was lost during "
                 "the upload: sent again"
              << (tries > 2 ? " (" + std::to_string(tries - 1) + " times)" : "")
              << " on a new connection.\n";
      }
      return sent;
    }
    const auto* lost = std::get_if<TransactionLost>(&sent.failure());
    const std::chrono::milliseconds pause = pauseAfter(patience_, tries);
    if (lost == nullptr || !lost->connectionLost || tries >= kUploadTries ||
        waited + pause > patience_.limit) {
      return sent;
    }
    if (!firstLoss) firstLoss = *lost;
    std::this_thread::sleep_for(pause);
    waited += pause;
    failedStatements_ = failedBefore;
    firstFailure_ = firstBefore;
    webmapWentMissing_ = wentMissingBefore;
    hexesWritten_ = writtenBefore;
  }
}

void WebmapRun::recordFailure(const std::string& statement,
                              const StatementResult& result) {
  if (statement.compare(0, 7, "CREATE ") == 0) createFailed_ = true;
  const bool missing = result.errorNumber == kErrorUnknownDatabase ||
                       result.errorNumber == kErrorNoSuchTable ||
                       result.errorNumber == kErrorDropMissingDatabase;
  if (missing && !createFailed_ && !createFailure_) {
    webmapWentMissing_ = true;
  }
  if (failedStatements_++ > 0) return;
  const bool causedByFailedCreate =
      result.errorNumber == kErrorUnknownDatabase && createFailure_;
  firstFailure_ = causedByFailedCreate ? *createFailure_
                                       : FailedStatement{result.error, statement};
}

void WebmapRun::noteCreateFailure(const std::string& statement,
                                  const StatementResult& result) {
  createFailure_ = FailedStatement{result.error, statement};
}

void WebmapRun::beginUpload(int32_t total, bool inserting) {
  hexesWritten_ = HexesWritten{true, inserting, 0, total};
}

WebmapOutcome<Written> runWebmapStatement(WebmapRun& run,
                                          const std::string& statement,
                                          MustMatch mustMatch) {
  WebmapOutcome<StatementResult> sent =
      run.send(Selects::kWebmapDatabase, Returns::kNoRows, statement);
  if (!sent.ok()) return sent.passOn<Written>();
  return noteWebmapStatement(run, statement, std::move(sent.value()),
                             mustMatch);
}

Written noteWebmapStatement(WebmapRun& run, const std::string& statement,
                            StatementResult result, MustMatch mustMatch) {
  if (result.succeeded() && mustMatch == MustMatch::kARow &&
      result.matchedRows == 0) {
    result.outcome = StatementOutcome::kFailed;
    result.error = "no row has this ID";
  }
  if (result.succeeded()) return Written::kYes;
  run.out() << "Info:   Error updating!\n";
  run.recordFailure(statement, result);
  return Written::kNo;
}

WebmapOutcome<std::optional<std::string>> queryWebmapCount(
    WebmapRun& run, const std::string& statement) {
  const WebmapOutcome<StatementResult> sent =
      run.send(Selects::kWebmapDatabase, Returns::kRows, statement);
  if (!sent.ok()) return sent.passOn<std::optional<std::string>>();
  const StatementResult& result = sent.value();
  if (!result.succeeded()) {
    run.out() << kFoundWebmapLine;
    if (result.errorNumber != kErrorNoSuchTable) {
      run.recordFailure(statement, result);
    }
    return std::optional<std::string>();
  }
  if (result.rows.empty() || result.rows.back().empty()) {
    return std::optional<std::string>("");
  }
  return std::optional<std::string>(result.rows.back().front());
}
