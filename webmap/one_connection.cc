#include "webmap/one_connection.h"

#include <algorithm>
#include <utility>

OneConnection::OneConnection(WebmapConnectionValues values, ConnectPlan plan,
                             std::ostream* const* out, PatientAttempt patiently)
    : plan_(std::move(plan)),
      connection_(std::move(values), plan_),
      out_(out),
      patiently_(std::move(patiently)),
      announced_(plan_.thisMachine) {}

std::string connectPlanLine(const ConnectPlan& plan, bool encrypted) {
  std::string line = "Info:   Remote server: ";
  line +=
      plan.singleConnection ? "one connection" : "a connection per statement";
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

void OneConnection::announcePlan(const Step* step) {
  // Asked once, and never inside the upload's transaction: a question whose
  // connection is lost there would leave the statements after it outside.
  if (batchBytes_ || inTransaction_) return;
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
      connection_.askServerFacts(statements,
                                 along.empty() ? nullptr : &alongAnswers);
  // A connection lost among them leaves them to be sent again.
  if (alongAnswers.end != BatchResult::End::kLost) {
    if (!alongAnswers.answered.empty()) expected_.clear();
    keepWaiting(along, 0, alongAnswers);
  }
  if (!facts.ok()) {
    const StatementResult& failed = facts.failure();
    // A connect that fails is the next statement's to stop the run with; a
    // question whose connection was lost is asked again before the next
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
  batchBytes_ = packet ? std::clamp<size_t>(*packet / 100 * kBatchShareOfPacket,
                                            1, kBatchBytesMost)
                       : kBatchBytesUnasked;
  if (!announced_) {
    announced_ = true;
    out() << connectPlanLine(plan_, facts.value().encrypted);
  }
}

WebmapOutcome<Done> OneConnection::checkTransaction(
    const StatementResult& result) {
  TransactionLost lost;
  if (inTransaction_ || committing_) {
    // The connection says whether the unit still stands.
    if (!connection_.unitLost()) return Done{};
    const StatementResult& loss = connection_.unitLoss();
    lost.error = loss.error;
    lost.during = committing_ ? TransactionLost::During::kCommit
                              : TransactionLost::During::kUpload;
    lost.turnMayHaveLanded = committing_ && loss.connectionLost;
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
  return WebmapOutcome<Done>::failed(lost);
}

void OneConnection::forgetSentAhead() {
  expected_.clear();
  waiting_.clear();
  beginWaits_ = false;
  inTransaction_ = false;
  committing_ = false;
  connection_.closeUnit();
}

void OneConnection::expectNext(std::vector<Step> steps) {
  expected_ = std::move(steps);
}

std::optional<StatementResult> OneConnection::waitingAnswer(const Step& step) {
  if (waiting_.empty()) return std::nullopt;
  // A statement that no list named (mark 0) never takes a waiting answer.
  if (step.mark == 0 || waiting_.front().first != step.mark) {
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

void OneConnection::keepWaiting(const std::vector<Step>& riders, size_t first,
                                const BatchResult& answers) {
  for (size_t j = 0; j < riders.size(); ++j) {
    if (first + j < answers.answered.size()) {
      waiting_.emplace_back(riders[j].mark, answers.answered[first + j]);
    } else if (answers.end == BatchResult::End::kLost) {
      waiting_.emplace_back(riders[j].mark, lostBeforeAnswer());
    }
  }
}

WebmapOutcome<StatementResult> OneConnection::send(const Step& step) {
  const Selects selects = step.selects;
  const Statement& statement = step.statement;
  announcePlan(&step);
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
      connection_.takesSeveralStatements()) {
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
  WebmapOutcome<StatementResult> sent = patiently_(
      [&] { return connection_.run(selects, statement.kind, statement.text); });
  if (!sent.ok()) return sent;
  const WebmapOutcome<Done> kept = checkTransaction(sent.value());
  if (!kept.ok()) return kept.passOn<StatementResult>();
  return sent;
}

WebmapOutcome<Done> OneConnection::runBatch(const std::vector<Statement>& batch,
                                            Selects selects,
                                            BatchResult& answers) {
  const WebmapOutcome<StatementResult> opened = patiently_([&] {
    answers = connection_.runBatch(batch, selects);
    return answers.end == BatchResult::End::kUnreachable
               ? answers.answered.front()
               : StatementResult{};
  });
  if (!opened.ok()) return opened.passOn<Done>();
  return Done{};
}

void OneConnection::refuseBatches() {
  batchesRefused_ = true;
  out() << "Info:   The MySQL server takes one statement at a time on this "
           "connection: sending them so.\n";
}

size_t OneConnection::batchBytes() {
  // Asked with the run's first statement (announcePlan), never inside the
  // transaction: a question whose connection is lost there would leave the
  // statements after it on a new connection, outside the transaction.
  if (!batchBytes_) announcePlan();
  return batchBytes_.value_or(kBatchBytesUnasked);
}

WebmapOutcome<std::vector<StatementResult>> OneConnection::sendBatches(
    const std::vector<Statement>& statements,
    const std::function<void(size_t)>& answered) {
  using Sent = WebmapOutcome<std::vector<StatementResult>>;
  std::vector<StatementResult> results;
  // A connection found not to take several statements at once, said once
  // at the first batch.
  if (!batchesRefused_ && connection_.refusesSeveralStatements()) {
    refuseBatches();
  }
  size_t next = 0;
  while (next < statements.size()) {
    if (answered && next > 0) answered(next);
    if (batchesRefused_) {
      const Statement& alone = statements[next++];
      WebmapOutcome<StatementResult> one =
          send(Step{alone, Selects::kWebmapDatabase});
      if (!one.ok()) return one.passOn<std::vector<StatementResult>>();
      results.push_back(one.value());
      continue;
    }
    // The START TRANSACTION that waits goes in front of the batch, the
    // statements expected after these behind the last batch, on a
    // connection that takes several statements at once.
    const bool riders = connection_.takesSeveralStatements();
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
          send(Step{statements[next], Selects::kWebmapDatabase});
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

WebmapOutcome<Done> OneConnection::beginTransaction() {
  // Asked before the unit: never inside it.
  batchBytes();
  // The unit's connection: open now, or opened within the connect patience.
  const WebmapOutcome<StatementResult> opened = patiently_([&] {
    std::optional<StatementResult> failed = connection_.openUnit();
    return failed ? *failed : StatementResult{};
  });
  if (!opened.ok()) return opened.passOn<Done>();
  inTransaction_ = true;
  if (!opened.value().succeeded()) return checkTransaction(opened.value());
  if (connection_.takesSeveralStatements()) {
    // Sent in front of the next statement or batch.
    beginWaits_ = true;
    return Done{};
  }
  return sendBegin();
}

WebmapOutcome<Done> OneConnection::sendBegin() {
  beginWaits_ = false;
  // A START TRANSACTION that fails leaves the server without a transaction:
  // nothing of the turn may follow it.
  const WebmapOutcome<StatementResult> begun =
      send(Step{{"START TRANSACTION", StatementKind::kWrite}});
  if (!begun.ok()) return begun.passOn<Done>();
  if (!begun.value().succeeded()) return beginFailed(begun.value());
  return Done{};
}

WebmapOutcome<Done> OneConnection::beginFailed(const StatementResult& result) {
  // The connection's own account of the loss, when it has one.
  const WebmapOutcome<Done> kept = checkTransaction(result);
  if (!kept.ok()) return kept;
  TransactionLost lost;
  lost.error = result.error;
  lost.during = TransactionLost::During::kUpload;
  inTransaction_ = false;
  return WebmapOutcome<Done>::failed(lost);
}

WebmapOutcome<StatementResult> OneConnection::commitTransaction() {
  if (beginWaits_) {
    const WebmapOutcome<Done> begun = sendBegin();
    if (!begun.ok()) return begun.passOn<StatementResult>();
  }
  if (!inTransaction_) return StatementResult{};
  // A unit already lost sends no COMMIT.
  if (connection_.unitLost()) {
    return checkTransaction(lostBeforeAnswer()).passOn<StatementResult>();
  }
  // A COMMIT whose answer was lost may have been carried out: the try stops
  // with what it knows, and the next try's checks find out.
  inTransaction_ = false;
  committing_ = true;
  const WebmapOutcome<StatementResult> committed =
      send(Step{{"COMMIT", StatementKind::kWrite}});
  committing_ = false;
  return committed;
}

WebmapOutcome<StatementResult> OneConnection::transaction(
    const std::function<WebmapOutcome<Done>()>& statements) {
  WebmapOutcome<Done> sent = beginTransaction();
  if (sent.ok()) sent = statements();
  WebmapOutcome<StatementResult> committed =
      sent.ok() ? commitTransaction() : sent.passOn<StatementResult>();
  forgetSentAhead();
  return committed;
}
