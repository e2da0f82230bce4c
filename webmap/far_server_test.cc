// A server on another machine, reached with no option file: one connection
// carries the run, encrypted whenever the server offers TLS, and the run
// says so in one line of its own; the option files can still ask for a
// connection per statement or for no TLS. The server listens at an address
// inside a network namespace, reached over a veth pair as another machine
// is, not over loopback; the account has rights on the webmap database
// only, as a hosting company gives one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gamedb_builder/game_db_builder.h"
#include "test_support/private_network.h"
#include "test_support/private_server.h"
#include "test_support/tcp_proxy.h"
#include "test_support/temp_dir.h"
#include "test_support/test_certificates.h"
#include "test_support/test_server.h"
#include "test_support/tool_runner.h"
#include "test_support/webmap_run_fixture.h"

namespace {

constexpr char kOneConnectionEncrypted[] =
    "Info:   Remote server: one connection, encrypted, certificate not "
    "checked.\n";

// How the far server is set up.
enum class Tls { kNone, kOffered, kRequired };

class FarServerTest : public ::testing::Test {
 protected:
  // Starts the server inside the network with TLS as asked, and gives the
  // account "far" (password "far-secret") all rights on the database
  // "webmap" from the test's end of the pair.
  void startServer(Tls tls) {
    PrivateServerOptions options;
    options.tcpAddress = network_.insideAddress();
    options.tcpPort = 3306;
    options.commandPrefix = network_.prefix();
    if (tls != Tls::kNone) {
      certificates_ = makeTestCertificates(certificateDir_);
      options.serverOptions = {"--ssl-ca=" + certificates_.authority,
                               "--ssl-cert=" + certificates_.serverCertificate,
                               "--ssl-key=" + certificates_.serverKey};
    }
    if (tls == Tls::kRequired) {
      options.serverOptions.push_back("--require-secure-transport=ON");
    }
    server_ = std::make_unique<PrivateServer>(options);
    const std::string account =
        "'far'@'" + network_.outsideAddress() + "'";
    execute("CREATE USER " + account + " IDENTIFIED BY 'far-secret'", "",
            socket());
    execute("GRANT ALL ON `webmap`.* TO " + account, "", socket());
    startGeneralLog(socket());
    dir_.write("config.txt", "game.db " + network_.insideAddress() +
                                 ":3306 far far-secret webmap\n");
  }

  const std::string& socket() const { return server_->socket(); }

  // Runs a program in dir_ with home_'s option file (if the test wrote one)
  // and nothing of the machine's.
  ToolRun runProgram(const std::string& program) {
    ToolOptions options = toolOptions(optionHome(home_.path()));
    options.program = program;
    options.deadline = std::chrono::seconds(120);
    return runTool(dir_.path(), options);
  }

  int64_t count(const std::string& table) {
    return std::stoll(
        query("SELECT COUNT(*) FROM " + table, "webmap", socket()).at(0).at(0));
  }

  // The connections the account opened so far, and the statements each
  // carried.
  std::vector<size_t> statementsByConnection() {
    std::vector<std::string> order;
    std::map<std::string, size_t> statements;
    for (const LoggedStatement& logged : loggedStatements("far", socket())) {
      if (statements.find(logged.connection) == statements.end()) {
        order.push_back(logged.connection);
        statements[logged.connection] = 0;
      }
      if (logged.command == "Query") ++statements[logged.connection];
    }
    std::vector<size_t> counts;
    for (const std::string& connection : order) {
      counts.push_back(statements[connection]);
    }
    return counts;
  }

  PrivateNetwork network_{PrivateNetwork::Link::kVethPair};
  ScopedTempDir certificateDir_;
  TestCertificates certificates_;
  std::unique_ptr<PrivateServer> server_;
  ScopedTempDir dir_;
  ScopedTempDir home_;
};

// The whole output of a run after the banner, with the line that says how
// the server is reached where it stands: before the first statement.
std::string farRunLines(const std::string& localLines,
                        const std::string& line) {
  const std::string before = kBeforeServerWork;
  return before + line + localLines.substr(before.size());
}

// A 127 x 127 map, a first run and an update run, with no option file, on a
// server that requires secure transport, through a relay that adds 20 ms of
// round trip, listening on this end of the veth pair (not loopback): each
// on one connection, every row written, in at most 15 and 13 round trips
// (the TLS handshake's messages may share one, by their timing; the
// Windows programs' handshake, through SChannel, takes one more); the map
// page reads the webmap back the same way.
TEST_F(FarServerTest, NoSettingsGiveOneEncryptedConnectionARun) {
  startServer(Tls::kRequired);
  TcpProxyOptions far;
  far.serverAddress = network_.insideAddress();
  far.serverPort = 3306;
  far.listenAddress = network_.outsideAddress();
  far.delay = std::chrono::milliseconds(10);
  TcpProxy relay(far);
  dir_.write("config.txt", "game.db " + network_.outsideAddress() + ":" +
                               std::to_string(relay.port()) +
                               " far far-secret webmap\n");
  constexpr int kSide = 127;
  dir_.write("game.db", plainGameDb(kSide, kSide).bytes());
  size_t connectionsBefore = 0;
  const long handshake = testingWindowsPrograms() ? 1 : 0;
  const std::map<std::string, long> kMostRoundTrips = {
      {"first", 15 + handshake}, {"update", 13 + handshake}};
  for (const char* run : {"first", "update"}) {
    const long tripsBefore = relay.roundTrips();
    const ToolRun r = runProgram(toolPath());
    EXPECT_EQ(0, r.exitCode) << run << " run\n" << r.out << r.err;
    const std::string out = outputAfterBanner(r);
    EXPECT_EQ(0u, out.find(std::string(kBeforeServerWork) +
                           kOneConnectionEncrypted))
        << run << " run\n" << out;
    EXPECT_EQ(out.find(kOneConnectionEncrypted),
              out.rfind(kOneConnectionEncrypted))
        << run << ": the line comes once";
    EXPECT_NE(std::string::npos, out.find(kComplete)) << run;
    EXPECT_EQ(kSide * kSide, count("maphex")) << run;
    EXPECT_EQ(1, count("mapdescription")) << run;
    const std::vector<size_t> connections = statementsByConnection();
    EXPECT_EQ(connectionsBefore + 1, connections.size())
        << run << " run: one connection";
    connectionsBefore = connections.size();
    // The round trips the run waited for, once the relay has passed on the
    // connection's last bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(kMostRoundTrips.at(run), relay.roundTrips() - tripsBefore) << run;
  }
  const ToolRun page = runProgram(mapPagePath());
  EXPECT_EQ(0, page.exitCode) << page.out << page.err;
  EXPECT_EQ("Info:   Wrote webmap.html: 16129 hexes drawn.\n", page.out);
}

// What the option files say goes before where the server is: a connection
// per statement, no TLS; a certificate authority named checks the
// server's certificate. The line says each.
TEST_F(FarServerTest, OptionFilesHaveTheLastWord) {
  startServer(Tls::kOffered);
  dir_.write("game.db", plainMap().bytes());
  const struct {
    const char* name;
    std::string file;
    std::string line;
    bool oneConnection;
  } kCases[] = {
      {"skip-single-connection",
       "[zelkor-generator]\nskip-single-connection\n",
       "Info:   Remote server: a connection per statement, encrypted, "
       "certificate not checked.\n",
       false},
      // Turning TLS off towards a server elsewhere is said at every run,
      // with where it was turned off.
      {"skip-ssl", "[client]\nskip-ssl\n",
       // (The Windows programs name it in MYSQL_HOME, as the test sets it.)
       "Warning: skip-ssl in " +
           (testingWindowsPrograms() ? home_.path() + "\\" + userOptionFile()
                                     : home_.file(userOptionFile())) +
           " (line 2): the password and the webmap go to the MySQL server "
           "unencrypted.\n"
           "Info:   Remote server: one connection, not encrypted (skip-ssl).\n",
       true},
      {"ssl-ca", "[client]\nssl-ca=" + certificates_.authority + "\n",
       "Info:   Remote server: one connection, encrypted, certificate "
       "checked.\n",
       true},
  };
  for (const auto& c : kCases) {
    home_.write(userOptionFile(), c.file);
    execute("DROP DATABASE IF EXISTS webmap", "", socket());
    const size_t before = statementsByConnection().size();
    for (const std::string& lines : {kFirstRunLines, kUpdateRunLines}) {
      const ToolRun r = runProgram(toolPath());
      EXPECT_EQ(0, r.exitCode) << c.name << "\n" << r.out << r.err;
      EXPECT_EQ(farRunLines(lines, c.line), outputAfterBanner(r)) << c.name;
      EXPECT_EQ(kPlainMapRows, query(kSelectHexes, "webmap", socket()))
          << c.name;
    }
    const std::vector<size_t> connections = statementsByConnection();
    const std::vector<size_t> runs(connections.begin() + before,
                                   connections.end());
    if (c.oneConnection) {
      EXPECT_EQ(2u, runs.size()) << c.name << ": one connection a run";
    } else {
      // Each statement on a connection of its own.
      EXPECT_LT(10u, runs.size()) << c.name;
      for (size_t statements : runs) EXPECT_EQ(1u, statements) << c.name;
    }
  }
}

// A server that offers no TLS still gets the run, in plain text, and the
// line says so.
TEST_F(FarServerTest, ServerWithoutTlsGetsThePlainRun) {
  startServer(Tls::kNone);
  dir_.write("game.db", plainMap().bytes());
  const ToolRun r = runProgram(toolPath());
  EXPECT_EQ(0, r.exitCode) << r.out << r.err;
  EXPECT_EQ(farRunLines(kFirstRunLines,
                        "Info:   Remote server: one connection, not encrypted "
                        "(the server offers no TLS).\n"),
            outputAfterBanner(r));
  EXPECT_EQ(kPlainMapRows, query(kSelectHexes, "webmap", socket()));
}

}  // namespace
