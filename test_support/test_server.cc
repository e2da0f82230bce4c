/*
 * Runs statements as root on the test's server through the tool's statement runner, turning any
 * refusal into a ServerError that carries the error number and the statement. serverSocket reads
 * the socket from the environment and fails the test when it is missing; execute and query both go
 * through asRoot, and query keeps the rows.
 */
#include "test_support/test_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "server/statement_runner.h"

namespace {

// Root on the server at socket, through the tool's own statement runner
// (the only code that talks to the client library).
StatementResult asRoot(const std::string& statement,
                       const std::string& database, const std::string& socket) {
  // An empty database selects none; any other is selected as the webmap database.
  StatementResult result = runStatement(
      {socket, "root", "", database},
      database.empty() ? Selects::kNoDatabase : Selects::kWebmapDatabase,
      statement);
  if (!result.succeeded()) {
    throw ServerError(result.errorNumber,
                      result.error + " (in: " + statement + ")");
  }
  return result;
}

}  // namespace

std::string serverSocket(const char* socketVariable) {
  const char* socket = std::getenv(socketVariable);
  // An empty value counts as unset, just as a missing one.
  if (socket == nullptr || *socket == '\0') {
    ADD_FAILURE() << socketVariable
                  << " is not set: run the integration tests through "
                     "scripts/test or scripts/with-mariadb";
    // Throwing after ADD_FAILURE stops the caller, which makes the failure fatal.
    throw std::runtime_error("no test server");
  }
  return socket;
}

void execute(const std::string& statement, const std::string& database,
             const std::string& socket) {
  asRoot(statement, database, socket);
}

Rows query(const std::string& statement, const std::string& database,
           const std::string& socket) {
  return asRoot(statement, database, socket).rows;
}

std::string uniqueName(const std::string& prefix) {
  // Atomic, so threads calling at once get distinct numbers; the process id keeps test processes
  // running at once apart.
  static std::atomic<int> counter{0};
  return prefix + "_" + std::to_string(getpid()) + "_" +
         std::to_string(counter++);
}
