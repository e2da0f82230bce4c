// single-connection in the tool's option group: one connection carries the
// run, the upload goes in batches and in one transaction. The statements are
// those of the default way, in its order; failed statements still give
// their lines; a run cut short leaves the last turn whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "gamedb_builder/game_db_builder.h"
#include "test_support/private_server.h"
#include "test_support/tcp_proxy.h"
#include "test_support/temp_dir.h"
#include "test_support/test_server.h"
#include "test_support/tool_runner.h"
#include "test_support/webmap_run_fixture.h"
#include "webmap/webmap_tables.h"

namespace {

constexpr char kErrorUpdating[] = "Info:   Error updating!\n";

// The statements a user's connections sent, each batch taken apart, without
// the transaction's own, the questions one connection asks before its first
// statement and the USE that selects the webmap database in a batch; and how
// many connections they came on. The server logs a statement sent alone
// without its closing semicolon, and a batch as it came: the semicolons are
// left out here.
struct Sent {
  std::vector<std::string> statements;
  std::set<std::string> connections;
};

Sent sentBy(const std::string& user, const std::string& socket) {
  Sent sent;
  for (const LoggedStatement& logged : loggedStatements(user, socket)) {
    if (logged.command != "Query") continue;
    sent.connections.insert(logged.connection);
    std::istringstream lines(logged.argument);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == ';') line.pop_back();
      if (line == "START TRANSACTION" || line == "COMMIT" ||
          line == "SHOW SESSION STATUS LIKE 'Ssl_cipher'" ||
          line == "SELECT @@max_allowed_packet" ||
          line.compare(0, 4, "USE ") == 0) {
        continue;
      }
      sent.statements.push_back(line);
    }
  }
  return sent;
}

class SingleConnectionTest : public WebmapRunTest {
 protected:
  std::vector<std::string> withOption() { return oneConnection(); }
  ToolRun runWithOption() { return run(withOption()); }
  int64_t count(const std::string& where) {
    return std::stoll(query("SELECT COUNT(*) FROM maphex WHERE " + where,
                            database_, socket_)
                          .at(0)
                          .at(0));
  }
};

// The same two runs, a first and an update run of a 30 x 30 map (one
// batch each), by two new users: one the default way, one with the
// option.
TEST_F(SingleConnectionTest, SendsTheDefaultWaysStatementsOnOneConnection) {
  writeGameDb(plainGameDb(30, 30));
  startGeneralLog();
  std::vector<Sent> sent;
  for (bool option : {false, true}) {
    const std::string user = createUser(option ? "single" : "default", "");
    execute("GRANT ALL PRIVILEGES ON *.* TO '" + user + "'@'" + toolLoginHost() + "'");
    configure(user, "&");
    execute("DROP DATABASE IF EXISTS " + quoteIdentifier(database_));
    for (int turn = 0; turn < 2; ++turn) {
      const ToolRun r = option ? runWithOption() : run();
      EXPECT_EQ(turn == 0 ? kFirstRunLines : kUpdateRunLines,
                outputAfterBanner(r))
          << "option " << option << ", turn " << turn;
      EXPECT_EQ(0, r.exitCode);
    }
    sent.push_back(sentBy(user, socket_));
  }
  // Each run sends the 900 hexes' statements and its checks.
  ASSERT_GT(sent[0].statements.size(), 1800u);
  EXPECT_EQ(sent[0].statements, sent[1].statements);
  EXPECT_EQ(sent[0].statements.size(), sent[0].connections.size())
      << "the default way: a connection a statement";
  EXPECT_EQ(2u, sent[1].connections.size()) << "one connection a run";
}

// A round trip as the server logged it: the first and the last statement
// of its text (without their semicolons) and how many it held.
std::string roundTrip(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == ';') line.pop_back();
    // Long statements by their beginning.
    lines.push_back(line.size() > 40 ? line.substr(0, 40) + "..." : line);
  }
  if (lines.size() == 1) return lines.front();
  return lines.front() + " | " + std::to_string(lines.size() - 2) + " more | " +
         lines.back();
}

// One connection sends the checks of the preparation in as few round trips
// as their order allows, the run's two questions with its first statement,
// the START TRANSACTION in front of the rows and the map description row
// behind them; the webmap database is selected inside a round trip, never
// in one of its own. The update run of a valid webmap: 4 round trips after
// the login; the first run, which finds the new database's tables empty and
// rebuilds it: 6.
TEST_F(SingleConnectionTest, ChecksGoInAsFewRoundTripsAsTheirOrderAllows) {
  writeGameDb(plainGameDb(30, 30));
  startGeneralLog();
  const std::string user = createUser("trips", "");
  execute("GRANT ALL PRIVILEGES ON *.* TO '" + user + "'@'" + toolLoginHost() +
          "'");
  configure(user, "&");
  execute("DROP DATABASE IF EXISTS " + quoteIdentifier(database_));
  const std::string db = quoteIdentifier(database_);
  const std::string create = "CREATE DATABASE " + db;
  const std::string questions =
      "SHOW SESSION STATUS LIKE 'Ssl_cipher' | 1 more | ";
  const std::vector<std::vector<std::string>> expected = {
      {questions + create,
       "USE " + db + " | 3 more | SELECT TABLE_TYPE, TABLE_NAME FROM infor...",
       "DROP DATABASE " + db + " | 0 more | " + create,
       "USE " + db + " | 1 more | CREATE TABLE mapdescription (ID INTEGER ...",
       "START TRANSACTION | 900 more | INSERT INTO mapdescription(ID, Width, "
       "He...",
       "COMMIT"},
      {questions + create,
       "USE " + db + " | 2 more | SELECT COUNT(*) from mapdescription",
       "START TRANSACTION | 900 more | UPDATE mapdescription SET Width='30', "
       "He...",
       "COMMIT"}};
  size_t seen = 0;
  for (const std::vector<std::string>& trips : expected) {
    const ToolRun r = runWithOption();
    ASSERT_EQ(0, r.exitCode) << r.out;
    const std::vector<LoggedStatement> logged = loggedStatements(user, socket_);
    std::vector<std::string> sent;
    for (size_t i = seen; i < logged.size(); ++i) {
      EXPECT_NE("Init DB", logged[i].command);
      if (logged[i].command == "Query") {
        sent.push_back(roundTrip(logged[i].argument));
      }
    }
    seen = logged.size();
    EXPECT_EQ(trips, sent);
  }
}

// Two hexes share X and Y in an INSERT run: the second's INSERT fails in
// the middle of its batch, the rest of the batch goes on, and the run ends
// as the default way's does.
TEST_F(SingleConnectionTest, FailedStatementsInABatchEachGiveTheirLine) {
  writeGameDb(gameDbWithMap(20, 30, [](int i) {
    HexValues f = plainHex(i, 30);
    if (i == 250 || i == 251) f.x = f.y = 0;  // both where hex 0 is
    return f;
  }));
  const ToolRun r = runWithOption();
  EXPECT_EQ(252, r.exitCode) << r.out;  // -4
  EXPECT_EQ(2u, occurrences(r.out, kErrorUpdating)) << r.out;
  EXPECT_NE(std::string::npos,
            r.out.find("Fatal:  2 statements failed on the MySQL server; the "
                       "webmap is incomplete. First failure: Duplicate entry"))
      << r.out;
  EXPECT_EQ(598, count("1"));
  EXPECT_EQ(0, count("ID IN (250, 251)"));
  // The next run rebuilds, as after the default way.
  writeGameDb(plainGameDb(20, 30));
  const ToolRun next = runWithOption();
  EXPECT_EQ(0, next.exitCode) << next.out;
  EXPECT_EQ(600, count("1"));
}

// An account that may not update: every UPDATE of the update run fails with
// a line of its own.
TEST_F(SingleConnectionTest, MissingPrivilegeFailsEveryStatementWithItsLine) {
  writeGameDb(plainGameDb(10, 10));
  ASSERT_EQ(0, runWithOption().exitCode);
  const std::string user = createUser("noupdate", "");
  execute("GRANT SELECT, INSERT, DELETE ON " + quoteIdentifier(database_) +
          ".* TO '" + user + "'@'" + toolLoginHost() + "'");
  configure(user, "&");
  const ToolRun r = runWithOption();
  EXPECT_EQ(252, r.exitCode) << r.out;
  // 100 hexes and the map description row.
  EXPECT_EQ(101u, occurrences(r.out, kErrorUpdating)) << r.out;
}

// Behind a proxy that does not pass on several statements at once, the
// first batch fails to parse: its first statement is sent again alone, and
// from then on every statement goes alone, said in one line.
TEST(SingleConnectionProxyTest, BatchesRefusedFallBackToOneStatementAtATime) {
  const PrivateServerOptions serverOptions = onLoopbackTcp();
  PrivateServer server(serverOptions);
  TcpProxy proxy(serverOptions.tcpPort);
  proxy.refuseMultiStatements();
  ScopedTempDir dir, home;
  home.write(userOptionFile(), "[zelkor-generator]\nsingle-connection\n");
  dir.write("game.db", plainGameDb(20, 30).bytes());
  dir.write("config.txt", "game.db 127.0.0.1:" + std::to_string(proxy.port()) +
                              " root & webmap\n");
  const auto options =
      toolOptions(optionHome(home.path()));
  const std::string fallback =
      "Info:   The MySQL server takes one statement at a time on this "
      "connection: sending them so.\n";
  for (const std::string& lines : {kFirstRunLines, kUpdateRunLines}) {
    const ToolRun r = runTool(dir.path(), options);
    EXPECT_EQ(0, r.exitCode) << r.out;
    std::string expected = lines;
    // Before the completion line: the fallback is said at the first batch.
    expected.insert(expected.rfind("Info:   Webmap database generation"),
                    fallback);
    EXPECT_EQ(expected, outputAfterBanner(r));
  }
  EXPECT_EQ((Rows{{"600"}}),
            query("SELECT COUNT(*) FROM maphex", "webmap", server.socket()));
}

// Batches as large as the server takes: with a max_allowed_packet of
// 64 KiB, an upload of about 180 KB goes in batches of at most 90 % of it
// (58982 bytes), every statement once, in order.
TEST(SingleConnectionBatchesTest, BatchesFitTheServersPacket) {
  PrivateServerOptions options;
  options.serverOptions = {"--max-allowed-packet=65536"};
  PrivateServer server(options);
  ScopedTempDir dir, home;
  home.write(userOptionFile(), "[zelkor-generator]\nsingle-connection\n");
  dir.write("config.txt", "game.db localhost root & webmap\n");
  const auto run = [&] {
    return runTool(dir.path(), toolOptions(optionHome(home.path(), {server.env()})));
  };
  dir.write("game.db", plainGameDb(30, 30).bytes());
  ASSERT_EQ(0, run().exitCode);
  startGeneralLog(server.socket());
  const ToolRun update = run();
  EXPECT_EQ(0, update.exitCode) << update.out;
  EXPECT_EQ(kUpdateRunLines, outputAfterBanner(update));
  // The rows' batches: the first after the START TRANSACTION that goes in
  // front of it, the last before the map description row behind it.
  std::vector<std::string> batches;
  for (const LoggedStatement& logged :
       loggedStatements("root", server.socket())) {
    if (logged.command == "Query" &&
        logged.argument.find("UPDATE maphex") != std::string::npos) {
      batches.push_back(logged.argument);
    }
  }
  ASSERT_LE(3u, batches.size());
  EXPECT_EQ(0u, batches.front().find("START TRANSACTION;\nUPDATE maphex "));
  const std::string& last = batches.back();
  EXPECT_EQ(
      0u, last.substr(last.rfind('\n') + 1).find("UPDATE mapdescription SET "));
  int updates = 0;
  for (const std::string& batch : batches) {
    EXPECT_GE(58982u, batch.size());
    // The server logs a batch's last statement without its semicolon.
    std::istringstream lines(batch);
    for (std::string line; std::getline(lines, line);) {
      if (line.back() == ';') line.pop_back();
      if (line == "START TRANSACTION" ||
          line.compare(0, 21, "UPDATE mapdescription") == 0) {
        continue;
      }
      EXPECT_EQ(0u, line.find("UPDATE maphex SET ")) << line;
      const std::string where = "WHERE ID='" + std::to_string(updates) + "'";
      EXPECT_EQ(line.size() - where.size(), line.rfind(where))
          << "in order: " << line;
      ++updates;
    }
  }
  EXPECT_EQ(900, updates);
}

// A server with a connection limit of one at a time, and one that allows
// a few connections an hour: every run completes.
TEST(SingleConnectionLimitsTest, AccountsWithFewConnectionsCompleteEveryRun) {
  for (const char* limit :
       {" WITH MAX_USER_CONNECTIONS 1", " WITH MAX_CONNECTIONS_PER_HOUR 12"}) {
    PrivateServer server;
    ScopedTempDir dir, home;
    execute("CREATE USER 'webadmin'@'localhost'" + std::string(limit), "",
            server.socket());
    execute("GRANT ALL ON webmap.* TO 'webadmin'@'localhost'", "",
            server.socket());
    home.write(userOptionFile(), "[zelkor-generator]\nsingle-connection\n");
    dir.write("game.db", plainGameDb(30, 30).bytes());
    dir.write("config.txt", "game.db localhost webadmin & webmap\n");
    for (int turn = 0; turn < 4; ++turn) {
      const ToolRun r = runTool(
          dir.path(), toolOptions(optionHome(home.path(), {server.env()})));
      EXPECT_EQ(0, r.exitCode) << limit << ", run " << turn << ":\n" << r.out;
    }
    EXPECT_EQ((Rows{{"900"}}), query("SELECT COUNT(*) FROM maphex", "webmap",
                                     server.socket()));
  }
}


// A network that cuts the connection in the middle of the upload: the
// server undoes the upload, and the run sends it again on a new connection,
// says so in one line, and ends with 0 and every row. Cut every time, the
// run stops with -2 after three tries, and the webmap holds the last
// completed turn whole.
TEST(SingleConnectionProxyTest, UploadCutByTheNetworkIsSentAgain) {
  const PrivateServerOptions serverOptions = onLoopbackTcp();
  PrivateServer server(serverOptions);
  TcpProxy proxy(serverOptions.tcpPort);
  ScopedTempDir dir, home;
  home.write(userOptionFile(), "[zelkor-generator]\nsingle-connection\n");
  dir.write("config.txt", "game.db 127.0.0.1:" + std::to_string(proxy.port()) +
                              " root & webmap\n");
  const auto options =
      toolOptions(optionHome(home.path()));
  const auto economies = [&] {
    return query(
        "SELECT COUNT(*), SUM(BaseEconomicPoints = 7), "
        "SUM(BaseEconomicPoints = 9) FROM maphex",
        "webmap", server.socket());
  };
  dir.write("game.db", turnWithEconomy(7, 30).bytes());
  ASSERT_EQ(0, runTool(dir.path(), options).exitCode);

  // About 180 KB of UPDATE statements: cut after 40 KB, once.
  proxy.cutAfter(40000, 1);
  dir.write("game.db", turnWithEconomy(9, 30).bytes());
  const ToolRun survived = runTool(dir.path(), options);
  EXPECT_EQ(0, survived.exitCode) << survived.out;
  std::string expected = kUpdateRunLines;
  expected.insert(expected.rfind("Info:   Webmap database generation"),
                  "Info:   The connection to the MySQL server was lost during "
                  "the upload: sent again on a new connection.\n");
  EXPECT_EQ(expected, outputAfterBanner(survived));
  EXPECT_EQ(1, proxy.cuts());
  EXPECT_EQ((Rows{{"900", "0", "900"}}), economies());

  // Every connection cut: three tries, then the stop.
  proxy.cutAfter(40000, -1);
  dir.write("game.db", turnWithEconomy(11, 30).bytes());
  const ToolRun stopped = runTool(dir.path(), options);
  EXPECT_EQ(254, stopped.exitCode) << stopped.out;  // -2
  EXPECT_NE(std::string::npos,
            outputAfterBanner(stopped).find(
                std::string(kBeforeServerWork) + kFound + kValid +
                "Fatal:  The MySQL server undid this run's upload: "))
      << stopped.out;
  EXPECT_EQ(std::string::npos, stopped.out.find("sent again"));
  EXPECT_EQ(4, proxy.cuts());
  EXPECT_EQ((Rows{{"900", "0", "900"}}), economies());
  EXPECT_EQ((Rows{{"777777", "30", "30"}}),
            query("SELECT ID, Width, Height FROM mapdescription", "webmap",
                  server.socket()));
}

// A run cut short, by a server that goes away or by a kill, leaves the
// last completed run's turn whole: all 16129 rows with its economy.
TEST(SingleConnectionCutShortTest, LeavesTheLastTurnWhole) {
  for (const bool killTheServer : {true, false}) {
    SCOPED_TRACE(killTheServer ? "server killed" : "run killed");
    PrivateServer server;
    ScopedTempDir dir, home;
    home.write(userOptionFile(), "[zelkor-generator]\nsingle-connection\n");
    dir.write("config.txt", "game.db localhost root & webmap\n");
    const auto options = [&] {
      return toolOptions(optionHome(home.path(), {server.env()}));
    };
    dir.write("game.db", turnWithEconomy(7).bytes());
    ASSERT_EQ(0, runTool(dir.path(), options()).exitCode);
    execute("SET GLOBAL log_output = 'TABLE'", "", server.socket());
    execute("SET GLOBAL general_log = 1", "", server.socket());

    dir.write("game.db", turnWithEconomy(9).bytes());
    std::atomic<pid_t> pid{0};
    ToolOptions o = options();
    o.onStart = [&](pid_t started) { pid = started; };
    ToolRun cut;
    std::thread tool([&] { cut = runTool(dir.path(), o); });
    // Until the upload's first batch has reached the server.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::stoll(query("SELECT COUNT(*) FROM mysql.general_log WHERE "
                            "argument LIKE 'UPDATE maphex%'",
                            "", server.socket())
                          .at(0)
                          .at(0)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (killTheServer) {
      server.kill();
    } else {
      kill(pid, SIGKILL);
    }
    tool.join();
    if (killTheServer) {
      EXPECT_EQ(254, cut.exitCode) << cut.out;  // -2
      EXPECT_NE(std::string::npos,
                cut.out.find("Fatal:  The MySQL server undid this run's "
                             "upload: "))
          << cut.out;
      server.start();
    } else {
      EXPECT_EQ(-1, cut.exitCode);
    }
    EXPECT_EQ((Rows{{"16129", "16129", "0"}}),
              query("SELECT COUNT(*), SUM(BaseEconomicPoints = 7), "
                    "SUM(BaseEconomicPoints = 9) FROM maphex",
                    "webmap", server.socket()));
    EXPECT_EQ((Rows{{"777777", "127", "127"}}),
              query("SELECT ID, Width, Height FROM mapdescription", "webmap",
                    server.socket()));
  }
}

}  // namespace
