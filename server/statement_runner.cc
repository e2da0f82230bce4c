#include "server/statement_runner.h"

#include <errmsg.h>
#include <mysql++/dbdriver.h>
#include <mysql++/mysql++.h>
#include <mysqld_error.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "config/option_files.h"
#include "platform/process.h"
#include "platform/tcp_socket.h"
#include "server/connect_diagnosis.h"
#include "server/connect_plan.h"
#include "server/host_word.h"
#include "server/quote_identifier.h"

const unsigned kErrorAccessDenied = ER_ACCESS_DENIED_ERROR;
// MySQL's, and MariaDB's since 10.5; the headers of the client library
// (Connector/C 3.3) do not name it yet.
const unsigned kErrorSecureTransportRequired = 4058;
const unsigned kErrorDatabaseExists = ER_DB_CREATE_EXISTS;
const unsigned kErrorDropMissingDatabase = ER_DB_DROP_EXISTS;
const unsigned kErrorUnknownDatabase = ER_BAD_DB_ERROR;
const unsigned kErrorNoSuchTable = ER_NO_SUCH_TABLE;
const unsigned kErrorParse = ER_PARSE_ERROR;
const unsigned kErrorDeadlock = ER_LOCK_DEADLOCK;

namespace {

constexpr unsigned kErrorDatabaseAccessDenied = ER_DBACCESS_DENIED_ERROR;
constexpr unsigned kErrorWrongDatabaseName = ER_WRONG_DB_NAME;
constexpr unsigned kErrorNameTooLong = ER_TOO_LONG_IDENT;

// Server errors a connect can meet.
constexpr unsigned kErrorTooManyConnections = ER_CON_COUNT_ERROR;
constexpr unsigned kErrorServerShutdown = ER_SERVER_SHUTDOWN;
constexpr unsigned kErrorTooManyUserConnections = ER_TOO_MANY_USER_CONNECTIONS;
constexpr unsigned kErrorUserLimitReached = ER_USER_LIMIT_REACHED;
constexpr unsigned kErrorConnectionKilled = ER_CONNECTION_KILLED;
// ER_USER_LIMIT_REACHED names the resource that ran out; the server's own
// variable names tell the hourly limit from the simultaneous one.
constexpr char kHourlyConnections[] = "max_connections_per_hour";
constexpr char kSimultaneousConnections[] = "max_user_connections";

// A server that accepts connections but does not answer must not hold a
// run forever. Reads may wait longer than connects: a statement can wait for
// a row lock that a web page holds (InnoDB gives up after 50 s by default).
constexpr unsigned kConnectTimeoutSeconds = 10;
constexpr unsigned kReadWriteTimeoutSeconds = 300;

// Errors for a database that does not exist, may not be used or cannot be
// named so: with the name given at connect time they come back as a failed
// connect, but they are a failed selection, not an unreachable server.
bool isFailedSelection(unsigned error) {
  return namesNoDatabase(error) || error == kErrorDatabaseAccessDenied;
}

// TLS without ssl-ca, ssl-capath or ssl-verify-server-cert checks no
// certificate, yet the library has OpenSSL load the system's whole CA
// bundle for every connection: about 20 ms of CPU each, against 1 ms for
// the rest of a TLS connect (a 30 x 30 map: 20.7 s instead of 1.8 s).
// Pointed elsewhere, OpenSSL loads nothing, and nothing is checked, as
// before. No setting of the library does it: an ssl-ca or ssl-capath of its
// own would make the library check the server's certificate, and refuse
// the servers that "ssl" alone reaches.
void skipUnusedCertificateAuthorities(const ConnectPlan& plan) {
  if (!plan.tls || plan.certificateChecked) return;
  static const bool skipped = [] {
    setEnvironmentVariable("SSL_CERT_FILE", "/nonexistent/zelkor-generator");
    setEnvironmentVariable("SSL_CERT_DIR", "/nonexistent/zelkor-generator");
    return true;
  }();
  (void)skipped;
}

// A client library option without a MySQL++ class of its own. Options go
// through Connection::set_option, which applies them after the driver has
// made its handle ready for the connect; a handle set up before then is
// made anew.
class ClientLibraryOption : public mysqlpp::Option {
 public:
  ClientLibraryOption(mysql_option option, my_bool value)
      : option_(option), value_(value) {}
  Error set(mysqlpp::DBDriver* driver) override {
    return driver->set_option(option_, &value_) ? err_NONE : err_api_reject;
  }

 private:
  mysql_option option_;
  my_bool value_;
};

// The socket the client library last waited on in this thread.
thread_local TcpSocket tSocketSeen = kNoSocket;

// The client library's wait for its socket, done as the library does it
// (tcp_socket.h), noting the socket: MySQL++ keeps the library's handle, and
// so the socket, to itself, and the library's I/O wait hook is the way it
// names it. A TCP connect waits at least once: the library connects without
// blocking and waits for the connect, then for the server's greeting.
int waitNotingSocket(my_socket socket, my_bool forReading, int timeoutMs) {
  tSocketSeen = static_cast<TcpSocket>(socket);
  return waitForSocket(tSocketSeen, forReading != 0, timeoutMs);
}

// Set through Connection::set_option, so that it applies to the handle the
// connect uses (the driver makes its handle anew before a connect).
class NoteSocketOption : public mysqlpp::Option {
 public:
  Error set(mysqlpp::DBDriver* driver) override {
    int (*const wait)(my_socket, my_bool, int) = waitNotingSocket;
    return driver->set_option(MARIADB_OPT_IO_WAIT,
                              reinterpret_cast<const void*>(wait))
               ? err_NONE
               : err_api_reject;
  }
};

// Opens conn as the plan says, selecting the webmap database in the
// handshake when asked to, which saves a round trip per statement.
void openConnection(mysqlpp::Connection& conn,
                    const WebmapConnectionValues& values,
                    const ConnectPlan& plan, Selects selects) {
  mysqlpp::DBDriver& driver = *conn.driver();
  const ClientOptionSettings& files = *plan.files;
  conn.set_option(new mysqlpp::ConnectTimeoutOption(kConnectTimeoutSeconds));
  conn.set_option(new mysqlpp::ReadTimeoutOption(kReadWriteTimeoutSeconds));
  conn.set_option(new mysqlpp::WriteTimeoutOption(kReadWriteTimeoutSeconds));
  // An UPDATE that rewrites a row with the values it already holds still
  // counts as matched, so a count of 0 means that no row has its ID.
  conn.set_option(new mysqlpp::FoundRowsOption(true));
  // The library ignores a bare "ssl" in the files, and boolean options
  // written without a value: set as the mariadb client reads them. Asked
  // for so, TLS is used when the server offers it, and required only when
  // the certificate is checked.
  if (plan.tls) {
    conn.set_option(new ClientLibraryOption(MYSQL_OPT_SSL_ENFORCE, 1));
  }
  if (files.verifyServerCert) {
    conn.set_option(
        new ClientLibraryOption(MYSQL_OPT_SSL_VERIFY_SERVER_CERT, 1));
  }
  skipUnusedCertificateAuthorities(plan);

  // The socket or port decided once (connectTarget) goes to the connect
  // itself, so that the library cannot decide otherwise than the words of a
  // failed connect say.
  const ConnectTarget& target = plan.target;
  const bool tcp = target.tcp;
  const std::string socket = tcp ? "" : target.socket;
  const unsigned port = tcp ? target.port : 0;
  // The option files, read by the library at the connect. What they set
  // overrides the options set here, but not the connect's own arguments.
  // They also hold the password that config.txt's "&" leaves to them.
  if (libraryMustReadOptionFiles(files) || plan.passwordFromOptionFile) {
    conn.set_option(new mysqlpp::ReadDefaultGroupOption(kOptionGroup));
  }
  // A host left out would be taken from the files (the plan names
  // "localhost" then, also for a socket path).
  const std::string& host = target.host;
  // A connection that selects no database must not select the files'
  // default database either; every account may select information_schema.
  const char* database = nullptr;
  if (selects == Selects::kWebmapDatabase) {
    database = values.databaseName.c_str();
  } else if (files.namesDatabase) {
    database = "information_schema";
  }

  tSocketSeen = kNoSocket;
  if (tcp) conn.set_option(new NoteSocketOption);
  // Straight to the driver, past Connection::connect, which would read the
  // host word its own way.
  if (!driver.connect(host.c_str(), socket.empty() ? nullptr : socket.c_str(),
                      port, database, values.user.c_str(),
                      plan.passwordFromOptionFile
                          ? nullptr
                          : values.password.c_str())) {
    throw mysqlpp::ConnectionFailed(conn.error(), conn.errnum());
  }
  if (tcp) releasePortOnClose(tSocketSeen);
  // A "reconnect" in the files would let the library send a statement
  // again on a new connection after a lost one: a statement goes out once.
  const my_bool reconnect = 0;
  driver.set_option(MYSQL_OPT_RECONNECT, &reconnect);
}

}  // namespace

ConnectFailure classifyConnectFailure(unsigned error, const std::string& text,
                                      bool tcp, bool tls) {
  switch (error) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
      return saysNoFreeLocalPort(text)
                 ? ConnectFailure::kNoFreeLocalPort
                 : ConnectFailure::kServerAway;
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case kErrorServerShutdown:
    case kErrorConnectionKilled:
      return ConnectFailure::kServerAway;
    case kErrorTooManyConnections:
    case kErrorTooManyUserConnections:
      return ConnectFailure::kServerBusy;
    case kErrorUserLimitReached:
      if (text.find(kHourlyConnections) != std::string::npos) {
        return ConnectFailure::kHourlyLimit;
      }
      return text.find(kSimultaneousConnections) != std::string::npos
                 ? ConnectFailure::kServerBusy
                 : ConnectFailure::kFinal;
    case CR_SSL_CONNECTION_ERROR:
      return ConnectFailure::kTlsStep;
    case kErrorAccessDenied:
    case kErrorSecureTransportRequired:
      return tcp && !tls ? ConnectFailure::kRefusedWithoutTls
                         : ConnectFailure::kFinal;
    default:
      return ConnectFailure::kFinal;
  }
}

bool namesNoDatabase(unsigned error) {
  return error == kErrorUnknownDatabase || error == kErrorWrongDatabaseName ||
         error == kErrorNameTooLong;
}

namespace {

// The plan, or the result that ends the statement before any connect.
Outcome<ConnectPlan, StatementResult> planFor(
    const WebmapConnectionValues& values) {
  using Planned = Outcome<ConnectPlan, StatementResult>;
  Outcome<ConnectPlan, ConnectProblem> plan =
      planConnection(values, clientOptionSettings());
  if (plan.ok()) return plan.value();
  StatementResult result;
  result.outcome = StatementOutcome::kServerUnreachable;
  result.problem = std::make_shared<const ConnectProblem>(plan.failure());
  return Planned::failed(result);
}

// The result of a connect that failed: a failed statement when the database
// could not be selected, else the server unreachable, with what can be
// found out about why.
StatementResult connectFailed(const mysqlpp::ConnectionFailed& e,
                              const WebmapConnectionValues& values,
                              const ConnectPlan& plan) {
  const ClientOptionSettings& files = *plan.files;
  StatementResult result;
  result.errorNumber = static_cast<unsigned>(e.errnum());
  result.error = e.what();
  if (isFailedSelection(result.errorNumber)) {
    result.outcome = StatementOutcome::kFailed;
    return result;
  }
  result.outcome = StatementOutcome::kServerUnreachable;
  ConnectProblem problem;
  problem.host = values.host;
  problem.hostWordPort = plan.address.port;
  problem.failure = classifyConnectFailure(result.errorNumber, result.error,
                                           plan.target.tcp, plan.tls);
  problem.errorNumber = result.errorNumber;
  problem.error = result.error;
  problem.endedAfterAccept = result.errorNumber == CR_SERVER_LOST ||
                             result.errorNumber == CR_SERVER_GONE_ERROR ||
                             result.errorNumber == CR_SSL_CONNECTION_ERROR;
  problem.tlsUnasked = plan.tlsUnasked;
  problem.passwordFrom = plan.passwordFromOptionFile;
  diagnoseConnectFailure(problem, plan.target, files);
  result.problem = std::make_shared<const ConnectProblem>(std::move(problem));
  return result;
}

// Whether an error is the client library's own: it could not hear the
// server's answer (the connection was lost, reset, timed out, its TLS
// failed, ...), as opposed to an answer in which the server refused the
// statement. The library numbers its own errors apart from the server's.
bool isClientLibraryError(unsigned error) {
  return (error >= CR_MIN_ERROR && error <= CR_MAX_ERROR) ||
         (error >= CER_MIN_ERROR && error <= CER_MAX_ERROR);
}

// A statement the server refused, or one whose answer never came: then the
// connection cannot be trusted with another statement, whatever the words.
void statementFailed(unsigned errorNumber, const std::string& error,
                     StatementResult& result) {
  result.outcome = StatementOutcome::kFailed;
  result.errorNumber = errorNumber;
  result.error = error;
  result.connectionLost = isClientLibraryError(errorNumber);
}

// Reads the answer the driver holds into result: its rows, when it has any
// (a NULL reads as ""), else the rows it matched. False, with the failure in
// result, when the answer could not be read whole.
bool readAnswer(mysqlpp::DBDriver& driver, StatementResult& result) {
  MYSQL_RES* rows = driver.store_result();
  if (rows == nullptr) {
    if (driver.errnum() != 0) {
      statementFailed(static_cast<unsigned>(driver.errnum()), driver.error(),
                      result);
      return false;
    }
    result.matchedRows = driver.affected_rows();
    return true;
  }
  const unsigned columns = mysql_num_fields(rows);
  while (MYSQL_ROW row = mysql_fetch_row(rows)) {
    const unsigned long* lengths = mysql_fetch_lengths(rows);
    std::vector<std::string>& read = result.rows.emplace_back();
    for (unsigned i = 0; i < columns; ++i) {
      read.push_back(row[i] == nullptr ? std::string()
                                       : std::string(row[i], lengths[i]));
    }
  }
  mysql_free_result(rows);
  return true;
}

// Sends text, which holds the given number of statements (one, or several
// on a connection that takes them so), on an open connection and reads each
// answer in turn, the one way every answer is read: the first with the
// query, the others as the next results. The server runs none after one
// that fails.
BatchResult sendAll(mysqlpp::DBDriver& driver, const std::string& text,
                    size_t statements) {
  BatchResult batch;
  bool ok = driver.execute(text.data(), text.size());
  for (size_t i = 0; i < statements; ++i) {
    StatementResult result;
    if (ok) {
      ok = readAnswer(driver, result);
    } else {
      statementFailed(static_cast<unsigned>(driver.errnum()), driver.error(),
                      result);
    }
    if (!ok) {
      if (result.connectionLost) {
        batch.end = BatchResult::End::kLost;
        batch.loss = result;
        return batch;
      }
      batch.answered.push_back(result);
      batch.end = BatchResult::End::kStoppedAtFailure;
      // The rest was never run; what may still be queued is read and
      // dropped, so that the connection is ready for more.
      while (driver.more_results() &&
             driver.next_result() == mysqlpp::DBDriver::nr_more_results) {
      }
      return batch;
    }
    batch.answered.push_back(result);
    if (i + 1 < statements) {
      ok = driver.next_result() == mysqlpp::DBDriver::nr_more_results;
    }
  }
  batch.end = BatchResult::End::kAll;
  return batch;
}

// The answer of a statement sent alone.
StatementResult sendOn(mysqlpp::DBDriver& driver,
                       const std::string& statement) {
  const BatchResult one = sendAll(driver, statement, 1);
  return one.answered.empty() ? one.loss : one.answered.front();
}

}  // namespace

StatementResult runStatement(const WebmapConnectionValues& values,
                             Selects selects, const std::string& statement) {
  const Outcome<ConnectPlan, StatementResult> plan = planFor(values);
  if (!plan.ok()) return plan.failure();
  return runStatement(values, plan.value(), selects, statement);
}

StatementResult runStatement(const WebmapConnectionValues& values,
                             const ConnectPlan& plan, Selects selects,
                             const std::string& statement) {
  mysqlpp::Connection conn(true);
  try {
    openConnection(conn, values, plan, selects);
  } catch (const mysqlpp::ConnectionFailed& e) {
    return connectFailed(e, values, plan);
  }
  return sendOn(*conn.driver(), statement);
}

// The connection of a run on one connection: MySQL++'s connection, opened
// with multi-statements, which database it has selected, and whether it
// takes several statements at once.
struct RunConnection::State {
  enum class Several { kUnknown, kTaken, kRefused };
  WebmapConnectionValues values;
  ConnectPlan plan;
  std::unique_ptr<mysqlpp::Connection> conn;
  bool webmapSelected = false;
  Several several = Several::kUnknown;
  // A unit is open (openUnit), and the failure that lost it, if one did.
  bool inUnit = false;
  std::optional<StatementResult> unitLoss;
};

RunConnection::RunConnection(WebmapConnectionValues values, ConnectPlan plan)
    : state_(new State{std::move(values), std::move(plan), nullptr, false,
                       State::Several::kUnknown, false, std::nullopt}) {}

RunConnection::~RunConnection() { close(); }

void RunConnection::close() {
  if (state_->conn) state_->conn->disconnect();
  state_->conn.reset();
  state_->webmapSelected = false;
}

void RunConnection::forgetDroppedSelection(
    const std::vector<Statement>& statements) {
  // The database a DROP DATABASE takes away is no longer selected.
  for (const Statement& statement : statements) {
    if (statement.kind == StatementKind::kDropDatabase) {
      state_->webmapSelected = false;
    }
  }
}

bool RunConnection::takesSeveralStatements() const {
  return state_->several == State::Several::kTaken;
}

bool RunConnection::refusesSeveralStatements() const {
  return state_->several == State::Several::kRefused;
}

// Opens the connection unless it is open; the result of a connect that
// failed, or nothing.
std::optional<StatementResult> RunConnection::ensureOpen() {
  if (state_->conn) return std::nullopt;
  auto conn = std::make_unique<mysqlpp::Connection>(true);
  try {
    // Several statements a round trip.
    conn->set_option(new mysqlpp::MultiStatementsOption(true));
    openConnection(*conn, state_->values, state_->plan, Selects::kNoDatabase);
  } catch (const mysqlpp::ConnectionFailed& e) {
    return connectFailed(e, state_->values, state_->plan);
  }
  state_->conn = std::move(conn);
  return std::nullopt;
}

// Selects the webmap database unless it is selected; a failure is the
// statement's.
bool RunConnection::selectWebmap(StatementResult& result) {
  if (state_->webmapSelected) return true;
  mysqlpp::DBDriver& driver = *state_->conn->driver();
  if (!driver.select_db(state_->values.databaseName.c_str())) {
    statementFailed(static_cast<unsigned>(driver.errnum()), driver.error(),
                    result);
    if (result.connectionLost) close();
    return false;
  }
  state_->webmapSelected = true;
  return true;
}

std::optional<StatementResult> RunConnection::openUnit() {
  closeUnit();
  if (std::optional<StatementResult> failed = ensureOpen()) return failed;
  state_->inUnit = true;
  return std::nullopt;
}

void RunConnection::closeUnit() {
  state_->inUnit = false;
  state_->unitLoss.reset();
}

bool RunConnection::unitLost() const {
  return state_->inUnit && (state_->unitLoss || !state_->conn);
}

const StatementResult& RunConnection::unitLoss() const {
  static const StatementResult kLost = lostBeforeAnswer();
  return state_->unitLoss ? *state_->unitLoss : kLost;
}

StatementResult RunConnection::unsentInLostUnit() const {
  StatementResult unsent = lostBeforeAnswer();
  unsent.error = "not sent: " + unitLoss().error;
  return unsent;
}

void RunConnection::settle(const StatementResult& result) {
  if (!state_->inUnit || state_->unitLoss || result.succeeded()) return;
  if (result.connectionLost || !state_->conn) {
    close();
    state_->unitLoss = result;
    return;
  }
  // The server answered with a refusal: the connection is open. Whether the
  // server still holds the transaction is its to say.
  const StatementResult asked =
      sendOn(*state_->conn->driver(), kAskInTransaction);
  bool undone = false;
  if (asked.succeeded()) {
    undone = asked.rows.empty() || asked.rows[0].empty() ||
             asked.rows[0][0] != "1";
  } else if (asked.connectionLost) {
    undone = true;
  } else {
    // A server that cannot say (MySQL has no such variable): of its
    // refusals, a deadlock is the one that undoes the whole transaction.
    undone = result.errorNumber == kErrorDeadlock;
  }
  if (!undone) return;
  // Nothing more of the unit goes out, on this connection or another.
  close();
  state_->unitLoss = result;
}

StatementResult RunConnection::run(Selects selects, StatementKind kind,
                                   const std::string& statement) {
  if (unitLost()) return unsentInLostUnit();
  if (std::optional<StatementResult> failed = ensureOpen()) return *failed;
  StatementResult result;
  if (selects == Selects::kWebmapDatabase && !selectWebmap(result)) {
    settle(result);
    return result;
  }
  result = sendOn(*state_->conn->driver(), statement);
  forgetDroppedSelection({{statement, kind}});
  if (result.connectionLost) close();
  settle(result);
  return result;
}

namespace {

// The text of a batch: its statements, a line each.
std::string batchText(const std::vector<Statement>& statements) {
  // One statement a line, each closed with its semicolon (the upload's
  // are), so that none runs into the next.
  std::string text;
  for (const Statement& statement : statements) {
    text += (text.empty() ? "" : "\n") + statement.text;
    if (statement.text.empty() || statement.text.back() != ';') text += ';';
  }
  return text;
}

// The second question of askServerFacts.
constexpr char kAskPacket[] = "SELECT @@max_allowed_packet";

// The server's packet size from the answer of kAskPacket.
std::optional<size_t> packetFrom(const StatementResult& answer) {
  if (!answer.succeeded() || answer.rows.empty() || answer.rows[0].empty()) {
    return std::nullopt;
  }
  const long long bytes = std::atoll(answer.rows[0][0].c_str());
  if (bytes <= 0) return std::nullopt;
  return static_cast<size_t>(bytes);
}

}  // namespace

const char kAskCipher[] = "SHOW SESSION STATUS LIKE 'Ssl_cipher'";
const char kAskInTransaction[] = "SELECT @@in_transaction";

bool encryptedFrom(const StatementResult& answer) {
  return !answer.rows.empty() && answer.rows.front().size() > 1 &&
         !answer.rows.front()[1].empty();
}

StatementResult lostBeforeAnswer() {
  StatementResult lost;
  lost.outcome = StatementOutcome::kFailed;
  lost.connectionLost = true;
  lost.error =
      "the connection to the MySQL server was lost before it "
      "answered";
  return lost;
}

// sendAll on the open connection, which is closed when it was lost.
BatchResult RunConnection::sendText(const std::string& text,
                                    size_t statements) {
  BatchResult batch = sendAll(*state_->conn->driver(), text, statements);
  if (batch.end == BatchResult::End::kLost) close();
  return batch;
}

BatchResult RunConnection::runBatch(const std::vector<Statement>& statements,
                                    Selects selects) {
  BatchResult batch = sendBatch(statements, selects);
  if (batch.end == BatchResult::End::kLost) {
    settle(batch.loss);
  } else if (batch.end == BatchResult::End::kStoppedAtFailure) {
    settle(batch.answered.back());
  }
  return batch;
}

BatchResult RunConnection::sendBatch(const std::vector<Statement>& statements,
                                     Selects selects) {
  BatchResult batch;
  if (statements.empty()) return batch;
  if (unitLost()) {
    batch.end = BatchResult::End::kLost;
    batch.loss = unsentInLostUnit();
    return batch;
  }
  if (std::optional<StatementResult> failed = ensureOpen()) {
    batch.answered.push_back(*failed);
    batch.end = BatchResult::End::kUnreachable;
    return batch;
  }
  if (selects == Selects::kNoDatabase) {
    forgetDroppedSelection(statements);
    return sendText(batchText(statements), statements.size());
  }
  // The selection in the same round trip, as a USE in front, when the
  // connection is known to take it so; else a round trip of its own.
  const bool useInFront = !state_->webmapSelected && takesSeveralStatements();
  if (!useInFront) {
    StatementResult selected;
    if (!selectWebmap(selected)) {
      batch.answered.push_back(selected);
      batch.end = selected.connectionLost ? BatchResult::End::kLost
                                          : BatchResult::End::kStoppedAtFailure;
      if (selected.connectionLost) {
        batch.loss = selected;
        batch.answered.clear();
      }
      return batch;
    }
    return sendText(batchText(statements), statements.size());
  }
  std::vector<Statement> text{
      {"USE " + quoteIdentifier(state_->values.databaseName),
       StatementKind::kWrite}};
  text.insert(text.end(), statements.begin(), statements.end());
  batch = sendText(batchText(text), text.size());
  if (batch.answered.empty()) return batch;  // lost
  // The USE's answer is the selection's: a failure is the first
  // statement's, as the selection's own round trip would give it.
  if (batch.answered.front().succeeded()) {
    // Selected on this connection, unless the connection was lost after
    // the USE's answer: the next one selects nothing yet.
    if (state_->conn) state_->webmapSelected = true;
    batch.answered.erase(batch.answered.begin());
  }
  return batch;
}

Outcome<ServerFacts, StatementResult> RunConnection::askServerFacts(
    const std::vector<Statement>& along, BatchResult* alongAnswers) {
  using Asked = Outcome<ServerFacts, StatementResult>;
  if (std::optional<StatementResult> failed = ensureOpen()) {
    return Asked::failed(*failed);
  }
  ServerFacts facts;
  if (state_->several != State::Several::kRefused) {
    std::vector<Statement> asked{{kAskCipher, StatementKind::kRead},
                                 {kAskPacket, StatementKind::kRead}};
    if (alongAnswers != nullptr) {
      asked.insert(asked.end(), along.begin(), along.end());
    }
    const BatchResult both = sendText(batchText(asked), asked.size());
    if (both.end == BatchResult::End::kLost && both.answered.size() < 2) {
      return Asked::failed(lostBeforeAnswer());
    }
    if (!both.answered.empty() && both.answered[0].succeeded()) {
      // The server got to the second question: it takes several statements
      // at once.
      state_->several = State::Several::kTaken;
      facts.encrypted = encryptedFrom(both.answered[0]);
      facts.packetBytes = packetFrom(both.answered[1]);
      if (alongAnswers != nullptr && both.answered[1].succeeded()) {
        alongAnswers->end = both.end;
        alongAnswers->answered.assign(both.answered.begin() + 2,
                                      both.answered.end());
      }
      forgetDroppedSelection(along);
      return facts;
    }
    // A server (or a proxy before it) that does not take several
    // statements at once finds a syntax error where the second begins.
    const StatementResult& first = both.answered.front();
    if (first.errorNumber != kErrorParse) return Asked::failed(first);
  }
  // One at a time.
  const StatementResult cipher =
      run(Selects::kNoDatabase, StatementKind::kRead, kAskCipher);
  if (!cipher.succeeded()) return Asked::failed(cipher);
  state_->several = State::Several::kRefused;
  facts.encrypted = encryptedFrom(cipher);
  facts.packetBytes =
      packetFrom(run(Selects::kNoDatabase, StatementKind::kRead, kAskPacket));
  return facts;
}
