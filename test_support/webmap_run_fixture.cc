/*
 * Provides the integration-test fixture and the helpers around it. SetUp picks the server socket
 * and a unique database name, then writes the plain map's game.db, a config.txt for root, and a
 * second HOME whose option file asks for single-connection. run() runs the tool in the scratch
 * folder with env_ followed by any extra environment, and TearDown drops the database and every
 * user that createUser made. Free helpers turn on the general query log and read back one user's
 * statements; others build turns or check the banner and the expected first-run and update-run
 * output.
 */
#include "test_support/webmap_run_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "test_support/banner_lines.h"
#include "webmap/webmap_tables.h"

GameDbBuilder plainMap() { return plainGameDb(2, 3); }

void startGeneralLog(const std::string& socket) {
  // Table output has to be on so that loggedStatements can read mysql.general_log.
  execute("SET GLOBAL log_output = 'TABLE'", "", socket);
  execute("SET GLOBAL general_log = 1", "", socket);
}

std::vector<LoggedStatement> loggedStatements(const std::string& user,
                                              const std::string& socket) {
  // The subquery keeps only threads whose Connect entry starts with "user@", so statements from
  // other tests' connections are left out.
  const Rows log = query(
      "SELECT thread_id, command_type, CONVERT(argument USING utf8mb4) "
      "FROM mysql.general_log WHERE thread_id IN (SELECT thread_id FROM "
      "mysql.general_log WHERE command_type = 'Connect' AND argument LIKE '" +
          user + "@%') ORDER BY event_time, thread_id",
      "", socket);
  std::vector<LoggedStatement> statements;
  for (const auto& row : log) statements.push_back({row[0], row[1], row[2]});
  return statements;
}

void WebmapRunTest::SetUp() {
  socket_ = serverSocket();
  database_ = uniqueName("webmap");
  dir_.write("game.db", plainMap().bytes());
  // This is the default login; a test calls configure again to change it.
  configure("root", "&");
  oneConnectionHome_.write(userOptionFile(),
                           "[zelkor-generator]\nsingle-connection\n");
}

std::vector<std::string> WebmapRunTest::oneConnection() {
  return optionHome(oneConnectionHome_.path());
}

// With one set, the run gets the HOME whose option file asks for single-connection; otherwise it
// gets only env_.
ToolRun WebmapRunTest::runOn(bool one) {
  return one ? run(oneConnection()) : run();
}

void WebmapRunTest::TearDown() {
  // Errors are swallowed so that TearDown never throws.
  try {
    execute("DROP DATABASE IF EXISTS " + quoteIdentifier(database_), "",
            socket_);
    for (const std::string& user : users_) {
      execute("DROP USER IF EXISTS '" + user + "'@'" + toolLoginHost() + "'",
              "", socket_);
    }
  } catch (...) {
    // The server is gone or broken; the test has said so already.
  }
}

void WebmapRunTest::configure(const std::string& user,
                              const std::string& password,
                              const std::string& host) {
  // The line has the form "game.db host user password database", e.g. "game.db localhost root &
  // webmap_1" after SetUp.
  dir_.write("config.txt", "game.db " + host + " " + user + " " + password +
                               " " + database_ + "\n");
}

void WebmapRunTest::writeGameDb(const GameDbBuilder& db) {
  dir_.write("game.db", db.bytes());
}

ToolRun WebmapRunTest::run(const std::vector<std::string>& env) {
  // env_ comes first and the call's own env entries follow it.
  std::vector<std::string> all = env_;
  all.insert(all.end(), env.begin(), env.end());
  return runTool(dir_.path(), toolOptions(all));
}

GameDbBuilder turnWithEconomy(int economy, int side) {
  return gameDbWithMap(side, side, [economy, side](int i) {
    HexValues f = plainHex(i, side);
    f.economy = static_cast<uint8_t>(economy);
    return f;
  });
}

std::string outputAfterBanner(const ToolRun& run) {
  const std::string banner = kBanner;
  EXPECT_EQ(banner, run.out.substr(0, banner.size()));
  // std::min keeps an output shorter than the banner from making substr throw; it yields "" and
  // the EXPECT_EQ above reports the mismatch.
  return run.out.substr(std::min(banner.size(), run.out.size()));
}

void expectFirstRunThenUpdateRun(const std::function<ToolRun()>& run,
                                 const std::string& what) {
  const ToolRun first = run();
  EXPECT_EQ(kFirstRunLines, outputAfterBanner(first)) << what;
  EXPECT_EQ(0, first.exitCode) << what;
  const ToolRun second = run();
  EXPECT_EQ(kUpdateRunLines, outputAfterBanner(second)) << what;
  EXPECT_EQ(0, second.exitCode) << what;
}

std::string WebmapRunTest::afterBanner(const ToolRun& run) {
  return outputAfterBanner(run);
}

Rows WebmapRunTest::hexes() { return query(kSelectHexes, database_, socket_); }

void WebmapRunTest::waitForHexRows(int64_t rows) {
  // The count is 0 while the query throws, which covers a maphex table that does not exist yet.
  const auto count = [&] {
    try {
      return std::stoll(
          query("SELECT COUNT(*) FROM maphex", database_, socket_).at(0).at(0));
    } catch (const std::exception&) {
      return 0LL;  // not created yet
    }
  };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The loop polls every 2 ms; at the deadline it returns without failing the test.
  while (count() < rows && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

Rows WebmapRunTest::description() {
  return query(kSelectDescription, database_, socket_);
}

std::string WebmapRunTest::createUser(const std::string& prefix,
                                      const std::string& pw) {
  const std::string user = uniqueName(prefix);
  // An empty pw creates the user without an IDENTIFIED BY clause; the user is recorded so TearDown
  // drops it.
  execute("CREATE USER '" + user + "'@'" + toolLoginHost() + "'" +
              (pw.empty() ? "" : " IDENTIFIED BY '" + pw + "'"),
          "", socket_);
  users_.push_back(user);
  return user;
}
