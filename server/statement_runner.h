// The one place that talks to the MySQL client library: every statement gets
// a connection of its own, opened with the webmap connection values and
// closed after it, and how it went comes back as a value. No other file
// includes the database library's headers. Connections read the client
// option files (groups [client], [client-server], [client-mariadb] and
// [zelkor-generator]) for TLS and other client settings; config.txt's host,
// user, password and database, and the MYSQL_UNIX_PORT and MYSQL_TCP_PORT
// variables, go before the files.
#ifndef ZELKOR_SERVER_STATEMENT_RUNNER_H_
#define ZELKOR_SERVER_STATEMENT_RUNNER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "config/connection_values.h"
#include "server/connect_plan.h"
#include "server/connect_problem.h"

// Which database the statement's connection selects: the webmap database,
// or none (CREATE DATABASE and DROP DATABASE name it in the statement, so an
// account with rights on the webmap database only can send them).
enum class Selects { kWebmapDatabase, kNoDatabase };

// What a statement is, as the operation that makes it knows it (never
// read back from its text): the connection acts on a kind where the
// connection changes with it, and the run's tally where a failure means
// more than itself. Rows are read whenever an answer has them.
enum class StatementKind {
  kRead,            // a SELECT
  kWrite,           // INSERT, UPDATE, DELETE, the transaction's own
  kCreateDatabase,  // CREATE DATABASE
  kCreateTable,     // CREATE TABLE
  kDropDatabase,    // DROP DATABASE: the database it drops is unselected
};

// A statement with its kind, as one that rides in another's round trip is
// handed on.
struct Statement {
  std::string text;
  StatementKind kind = StatementKind::kWrite;
};

enum class StatementOutcome {
  kSucceeded,
  // The server refused the statement, or the database to select (unknown,
  // forbidden or an impossible name).
  kFailed,
  // No connection could be opened: the server is not there, does not answer,
  // or refuses the login; or an option file was refused, and no connection
  // was tried.
  kServerUnreachable,
};

using Rows = std::vector<std::vector<std::string>>;

struct StatementResult {
  StatementOutcome outcome = StatementOutcome::kSucceeded;
  unsigned errorNumber = 0;  // the server's or the client library's
  std::string error;         // its text
  uint64_t matchedRows = 0;  // rows an INSERT, UPDATE or DELETE matched
  // The connection ended with the statement on it: the client library
  // failed to hear the server's own answer (lost, gone, reset, a TLS
  // failure, a timeout, whatever its number or words), so the server may
  // have run it or not. The connection is closed.
  bool connectionLost = false;
  // Set when outcome is kServerUnreachable: why, and what the run found
  // out about it. Held apart, since an upload keeps an answer for every
  // statement and nearly all of them have none.
  std::shared_ptr<const ConnectProblem> problem;
  Rows rows;  // a NULL reads as ""

  bool succeeded() const { return outcome == StatementOutcome::kSucceeded; }
};

// Server error numbers the webmap operations tell apart, as the client
// library's headers name them (statement_runner.cc).
extern const unsigned kErrorDatabaseExists;
extern const unsigned kErrorDropMissingDatabase;
extern const unsigned kErrorUnknownDatabase;
extern const unsigned kErrorNoSuchTable;
extern const unsigned kErrorParse;
extern const unsigned kErrorDeadlock;

// Whether a server error says that the database to select is not there or
// cannot be named so (unknown, a wrong name, a name too long).
bool namesNoDatabase(unsigned error);

// Why a connect failed with the client library's error number and text.
// tcp: the connection went over TCP; tls: TLS was asked for.
ConnectFailure classifyConnectFailure(unsigned error, const std::string& text,
                                      bool tcp, bool tls);

// Sends one statement on a connection of its own, as planConnection says
// for values' host word.
// Rows are read whenever the answer has them.
StatementResult runStatement(const WebmapConnectionValues& values,
                             Selects selects, const std::string& statement);
// The same with a plan made before.
StatementResult runStatement(const WebmapConnectionValues& values,
                             const ConnectPlan& plan, Selects selects,
                             const std::string& statement);

// The question whose answer says whether a connection is encrypted, and
// what its answer says: the server's Ssl_cipher, empty on a connection in
// plain text.
extern const char kAskCipher[];
// The question whose answer says whether the server holds a transaction
// open on the connection ("1") or not.
extern const char kAskInTransaction[];
bool encryptedFrom(const StatementResult& answer);

// The answer of a statement whose connection was lost before it answered:
// whether the server ran it cannot be known, so it has failed.
StatementResult lostBeforeAnswer();

// How a batch of statements went: the answers the server gave, in order.
struct BatchResult {
  enum class End {
    kAll,               // every statement answered
    kStoppedAtFailure,  // the last answer is a failure; the server ran none
                        // of the statements after it
    kLost,              // the connection went away: the statements after the
                        // answered ones may have run or not
    kUnreachable,       // no connection could be opened: the one answer
                        // says why
  } end = End::kAll;
  std::vector<StatementResult> answered;
  // kLost: the client library's words for the loss.
  StatementResult loss;
};

// What a run on one connection asks the server before its first statement.
struct ServerFacts {
  // The longest text the server takes in one statement (its
  // max_allowed_packet); nothing when it could not be read.
  std::optional<size_t> packetBytes;
  // Whether the connection is encrypted (the server's Ssl_cipher is set).
  bool encrypted = false;
};

// One connection that carries a whole run (a server on another machine, or
// single-connection in the option files): opened at its first statement, and
// again at the next statement after one that lost it; it selects the webmap
// database when a statement needs it.
class RunConnection {
 public:
  RunConnection(WebmapConnectionValues values, ConnectPlan plan);
  ~RunConnection();
  RunConnection(const RunConnection&) = delete;
  RunConnection& operator=(const RunConnection&) = delete;

  // As runStatement, on this connection.
  StatementResult run(Selects selects, StatementKind kind,
                      const std::string& statement);
  // Statements in one round trip; the rows of those that give rows are
  // read. On the webmap database unless selects says otherwise: when it is
  // not selected yet and the connection takes several statements at once,
  // a "USE" in front selects it in the same round trip.
  BatchResult runBatch(const std::vector<Statement>& statements,
                       Selects selects = Selects::kWebmapDatabase);
  // Asks the server's packet size and whether TLS is in use, both in one
  // round trip, which also tells whether this connection takes several
  // statements at once (a proxy may not). A result that did not succeed
  // when they could not be asked: the connect's failure, or the question's.
  // along: statements that need no database, sent in the same round trip
  // behind the questions when the connection takes them so; their answers,
  // as far as the server got, go into alongAnswers.
  Outcome<ServerFacts, StatementResult> askServerFacts(
      const std::vector<Statement>& along = {},
      BatchResult* alongAnswers = nullptr);
  // Whether the connection is known to take several statements at once
  // (askServerFacts found it so).
  bool takesSeveralStatements() const;
  // Whether askServerFacts found that it does not.
  bool refusesSeveralStatements() const;
  void close();

  // A unit of statements that the server takes whole or not at all (the
  // upload's transaction): from openUnit to closeUnit every statement goes
  // on the connection open at its start, and on no other. Once that
  // connection ends, or the server undoes the transaction on it, the unit
  // is lost: nothing more is sent until closeUnit, and each statement
  // handed over meanwhile comes back lost, unsent. A failure inside the
  // unit is classified here once, by what became of the connection and of
  // the transaction, not by its number: a failure the client library
  // reports ends the connection; one the server answers leaves it open,
  // and the server is asked whether the transaction still stands.
  // openUnit opens the connection unless it is open: the connect's failure,
  // or nothing.
  std::optional<StatementResult> openUnit();
  void closeUnit();
  bool unitLost() const;
  // Why the unit was lost: the failure that ended it.
  const StatementResult& unitLoss() const;

 private:
  struct State;
  std::optional<StatementResult> ensureOpen();
  bool selectWebmap(StatementResult& result);
  BatchResult sendText(const std::string& text, size_t statements);
  // runBatch without settling its failure.
  BatchResult sendBatch(const std::vector<Statement>& statements,
                        Selects selects);
  // Within a unit: after result failed, whether the unit still stands (the
  // connection is open and the server still holds the transaction).
  void settle(const StatementResult& result);
  // Within a lost unit: the answer of a statement that is not sent.
  StatementResult unsentInLostUnit() const;
  // Notes that the webmap database is no longer selected when one of
  // statements drops a database.
  void forgetDroppedSelection(const std::vector<Statement>& statements);
  std::unique_ptr<State> state_;
};

#endif  // ZELKOR_SERVER_STATEMENT_RUNNER_H_
