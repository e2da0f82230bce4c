// A connection cut anywhere in a run on one connection, through the test
// relay: at the start of each half of every round trip (the client's turn
// to speak and the server's: the greeting, the TLS handshake, the login, the
// checks, each batch, the COMMIT and its answer) and in the middle of every
// long stretch (a batch), once and every time, with TLS and without; in a
// first run, an update run and a rebuild. Whatever the cut, a run that ends
// 0 left this turn whole; one that did not ended -2 and left the last turn
// whole and valid, or this turn whole (its COMMIT went through), or, a
// rebuild, no valid webmap; never two turns mixed in a webmap that passes
// as valid; a cut once is survived with 0; and the next run ends 0 with
// this turn. A second test places cuts at random (the seed is printed; set
// ZELKOR_CUT_SEED to repeat it, ZELKOR_CUT_COUNT for more cuts);
// ZELKOR_CUT_ONLY=TEXT runs only the cases whose words hold TEXT.
// Built twice: on loopback with single-connection in the option file, with
// TLS and without; and (ZELKOR_CUT_FAR, which needs root for its network
// namespace) as a rented server is met, through a relay at this end of a
// veth pair that adds 20 ms of round trip, to a server that requires TLS,
// an account with rights on the webmap only, and no option file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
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

constexpr int kSide = 20;
constexpr int64_t kHexes = kSide * kSide;
// The economy of every hex in the last turn and in this run's.
constexpr int kLastTurn = 7;
constexpr int kThisTurn = 9;

// What the webmap holds before the run.
enum class Before {
  kNoWebmap,      // a first run: created, then written
  kLastTurn,      // an update run
  kBrokenWebmap,  // the last turn's rows without a description row: rebuilt
};

const char* nameOf(Before before) {
  switch (before) {
    case Before::kNoWebmap:
      return "first run";
    case Before::kLastTurn:
      return "update run";
    case Before::kBrokenWebmap:
      return "rebuild";
  }
  return "";
}

struct Cut {
  CutSide side = CutSide::kClient;
  size_t after = 0;  // bytes of that side that go through
  std::string where;
};

// What the webmap holds.
struct Held {
  bool database = false;
  int64_t rows = 0;
  int64_t last = 0;  // rows of the last turn
  int64_t now = 0;   // rows of this run's
  int64_t descriptions = 0;
  bool valid() const {
    return database && rows == kHexes && descriptions == 1;
  }
  std::string text() const {
    std::ostringstream s;
    s << (database ? "" : "no database, ") << rows << " rows (" << last
      << " of the last turn, " << now << " of this one), " << descriptions
      << " description rows";
    return s.str();
  }
};

// The cuts that a run's connection offers: each side's turns, and the
// middle of every stretch that one side sends alone: of more than 4 KB from
// the client (a batch), of more than 64 bytes from the server (the answers
// of a round trip, cut after the first of them).
std::vector<Cut> cutsOf(const TcpProxyTrace& trace) {
  std::vector<Cut> cuts;
  const auto add = [&](CutSide side, const std::vector<size_t>& turns,
                       size_t total) {
    const size_t longStretch = side == CutSide::kClient ? 4096 : 64;
    const char* who = side == CutSide::kClient ? "client" : "server";
    for (size_t k = 0; k < turns.size(); ++k) {
      cuts.push_back({side, turns[k],
                      std::string(who) + " turn " + std::to_string(k) +
                          " at byte " + std::to_string(turns[k])});
      const size_t end = k + 1 < turns.size() ? turns[k + 1] : total;
      if (end - turns[k] > longStretch) {
        const size_t middle = turns[k] + (end - turns[k]) / 2;
        cuts.push_back({side, middle,
                        std::string(who) + " turn " + std::to_string(k) +
                            ", in its middle at byte " +
                            std::to_string(middle)});
      }
    }
  };
  // The first turn's byte 0 would be no cut at all (a count of 0 is none):
  // cut after its first byte instead.
  add(CutSide::kClient, trace.clientTurns, trace.clientBytes);
  add(CutSide::kServer, trace.serverTurns, trace.serverBytes);
  for (Cut& cut : cuts) {
    if (cut.after == 0) cut.after = 1;
  }
  return cuts;
}

// Where the server is and how the run reaches it.
struct Network {
  std::string name;
  bool tls = false;
  bool far = false;
};

void PrintTo(const Network& network, std::ostream* out) {
  *out << network.name;
}

class CutAnywhereTest : public ::testing::TestWithParam<Network> {
 protected:
  void SetUp() override {
    certificates_ = makeTestCertificates(certificateDir_);
    const Network& how = GetParam();
    PrivateServerOptions options = onLoopbackTcp();
    TcpProxyOptions relay;
    relay.serverPort = options.tcpPort;
    std::string login = "root &";
    if (how.far) {
      network_ = std::make_unique<PrivateNetwork>(
          PrivateNetwork::Link::kVethPair);
      options.tcpAddress = network_->insideAddress();
      options.tcpPort = 3306;
      options.commandPrefix = network_->prefix();
      relay.serverAddress = network_->insideAddress();
      relay.serverPort = 3306;
      relay.listenAddress = network_->outsideAddress();
      relay.delay = std::chrono::milliseconds(5);  // 20 ms a round trip
      login = "far far-secret";
    }
    options.serverOptions = {"--ssl-ca=" + certificates_.authority,
                             "--ssl-cert=" + certificates_.serverCertificate,
                             "--ssl-key=" + certificates_.serverKey};
    if (how.far) options.serverOptions.push_back("--require-secure-transport=ON");
    server_ = std::make_unique<PrivateServer>(options);
    proxy_ = std::make_unique<TcpProxy>(relay);
    if (how.far) {
      const std::string account = "'far'@'" + network_->outsideAddress() + "'";
      execute("CREATE USER " + account + " IDENTIFIED BY 'far-secret'", "",
              server_->socket());
      execute("GRANT ALL ON `webmap`.* TO " + account, "", server_->socket());
    } else {
      home_.write(userOptionFile(),
                  std::string("[zelkor-generator]\nsingle-connection\n") +
                      (how.tls ? "ssl\n" : "skip-ssl\n"));
    }
    const std::string config =
        "game.db " + relay.listenAddress + ":" +
        std::to_string(proxy_->port()) + " " + login + " webmap\n";
    dir_.write("config.txt", config);
    dir_.write("game.db", turnWithEconomy(kThisTurn, kSide).bytes());
    lastDir_.write("config.txt", config);
    lastDir_.write("game.db", turnWithEconomy(kLastTurn, kSide).bytes());
  }

  ToolRun runIn(const ScopedTempDir& dir) {
    ToolOptions options = toolOptions(optionHome(home_.path()));
    options.deadline = std::chrono::seconds(120);
    return runTool(dir.path(), options);
  }

  // The webmap as it stands before the run.
  void prepare(Before before) {
    const std::string& socket = server_->socket();
    if (before == Before::kNoWebmap) {
      execute("DROP DATABASE IF EXISTS webmap", "", socket);
      return;
    }
    if (!held().valid()) {
      const ToolRun last = runIn(lastDir_);
      ASSERT_EQ(0, last.exitCode) << last.out;
    }
    execute("UPDATE maphex SET BaseEconomicPoints = " +
                std::to_string(kLastTurn) +
                ", CurrentEconomicPoints = " + std::to_string(kLastTurn),
            "webmap", socket);
    if (before == Before::kBrokenWebmap) {
      execute("DELETE FROM mapdescription", "webmap", socket);
    }
  }

  Held held() {
    const std::string& socket = server_->socket();
    Held h;
    h.database = !query("SHOW DATABASES LIKE 'webmap'", "", socket).empty();
    if (!h.database) return h;
    const auto count = [&](const std::string& table,
                            const std::string& what) -> int64_t {
      const Rows tables = query("SHOW TABLES LIKE '" + table + "'", "webmap",
                                socket);
      if (tables.empty()) return int64_t{0};
      return std::stoll(query("SELECT COUNT(*) FROM " + table + what,
                              "webmap", socket)
                            .at(0)
                            .at(0));
    };
    h.rows = count("maphex", "");
    h.last = count("maphex", " WHERE BaseEconomicPoints = " +
                                 std::to_string(kLastTurn));
    h.now = count("maphex", " WHERE BaseEconomicPoints = " +
                                std::to_string(kThisTurn));
    h.descriptions = count("mapdescription", "");
    return h;
  }

  // The cuts of the run's connection as an uncut run makes it.
  std::vector<Cut> cutsOfARun(Before before) {
    prepare(before);
    // The relay records a connection once both its ends are closed: the
    // last run's may still be closing.
    EXPECT_TRUE(proxy_->waitUntilIdle());
    const size_t seen = proxy_->traces().size();
    const ToolRun uncut = runIn(dir_);
    EXPECT_EQ(0, uncut.exitCode) << uncut.out;
    EXPECT_TRUE(proxy_->waitUntilIdle());
    const std::vector<TcpProxyTrace> traces = proxy_->traces();
    EXPECT_EQ(seen + 1, traces.size()) << "one connection a run";
    return traces.size() > seen ? cutsOf(traces.back()) : std::vector<Cut>();
  }

  // One run cut so, once or every time, and the next run, with what each
  // may leave.
  void expectCutRunAndNextRun(Before before, const Cut& cut, bool everyTime) {
    const std::string what = std::string(nameOf(before)) + ", " +
                             GetParam().name + ", cut " +
                             (everyTime ? "every time" : "once") + " at the " +
                             cut.where;
    // ZELKOR_CUT_ONLY=TEXT: only the cases whose words hold TEXT.
    const char* only = std::getenv("ZELKOR_CUT_ONLY");
    if (only != nullptr && what.find(only) == std::string::npos) return;
    SCOPED_TRACE(what);
    prepare(before);
    proxy_->cutAfter(cut.after, everyTime ? -1 : 1, cut.side);
    const ToolRun r = runIn(dir_);
    proxy_->cutAfter(0, 0);
    const Held h = held();
    const std::string said = r.out;
    if (r.exitCode == 0) {
      EXPECT_TRUE(h.valid() && h.now == kHexes) << h.text() << "\n" << said;
    } else {
      EXPECT_EQ(254, r.exitCode) << said;  // -2
      EXPECT_NE(std::string::npos, said.find("Fatal:  ")) << said;
      // Never two turns in a webmap that passes as valid.
      if (h.valid()) {
        EXPECT_TRUE(h.last == kHexes || h.now == kHexes) << h.text();
      }
      if (before == Before::kLastTurn) {
        EXPECT_TRUE(h.valid()) << h.text() << "\n" << said;
      }
      // A stop that says the last turn stands is true.
      if (said.find("holds the last completed run's turn, whole") !=
          std::string::npos) {
        EXPECT_TRUE(h.valid() && h.last == kHexes) << h.text() << "\n"
                                                   << said;
      }
      if (said.find("This run wrote nothing of its turn") !=
          std::string::npos) {
        EXPECT_EQ(0, h.now) << h.text() << "\n" << said;
      }
      if (said.find("holds no valid turn now") != std::string::npos) {
        EXPECT_FALSE(h.valid()) << h.text() << "\n" << said;
      }
      EXPECT_TRUE(everyTime) << "a cut once is survived:\n" << said;
    }
    const ToolRun next = runIn(dir_);
    EXPECT_EQ(0, next.exitCode) << next.out;
    const Held after = held();
    EXPECT_TRUE(after.valid() && after.now == kHexes) << after.text();
  }

  ScopedTempDir certificateDir_;
  TestCertificates certificates_;
  std::unique_ptr<PrivateNetwork> network_;
  std::unique_ptr<PrivateServer> server_;
  std::unique_ptr<TcpProxy> proxy_;
  ScopedTempDir home_;
  ScopedTempDir dir_;
  ScopedTempDir lastDir_;
};

TEST_P(CutAnywhereTest, EveryCutLeavesOneWholeTurn) {
  for (const Before before :
       {Before::kLastTurn, Before::kNoWebmap, Before::kBrokenWebmap}) {
    const std::vector<Cut> cuts = cutsOfARun(before);
    // The greeting, the login, the checks, a batch, the COMMIT and its
    // answer at the least (TLS adds its handshake).
    EXPECT_GE(cuts.size(), 10u) << nameOf(before);
    std::cout << nameOf(before) << ": " << cuts.size() << " places to cut\n";
    for (const Cut& cut : cuts) {
      for (const bool everyTime : {false, true}) {
        expectCutRunAndNextRun(before, cut, everyTime);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Cuts at random bytes of either side, once or every time, in any of the
// three runs; the seed is printed so that a failure can be repeated.
TEST_P(CutAnywhereTest, RandomCutsLeaveOneWholeTurn) {
  const char* given = std::getenv("ZELKOR_CUT_SEED");
  const unsigned seed =
      given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                       : std::random_device{}();
  const char* count = std::getenv("ZELKOR_CUT_COUNT");
  const int cuts = count != nullptr ? std::atoi(count) : 12;
  std::cout << "ZELKOR_CUT_SEED=" << seed << "\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  const Before kinds[] = {Before::kLastTurn, Before::kNoWebmap,
                          Before::kBrokenWebmap};
  std::vector<TcpProxyTrace> sizes;
  for (int i = 0; i < cuts; ++i) {
    const Before before = kinds[random() % 3];
    const std::vector<Cut> whole = cutsOfARun(before);
    if (whole.empty()) return;
    const TcpProxyTrace trace = proxy_->traces().back();
    Cut cut;
    cut.side = random() % 2 == 0 ? CutSide::kClient : CutSide::kServer;
    const size_t total = cut.side == CutSide::kClient ? trace.clientBytes
                                                      : trace.serverBytes;
    cut.after = 1 + random() % total;
    cut.where = std::string(cut.side == CutSide::kClient ? "client" : "server") +
                "'s byte " + std::to_string(cut.after) + " (seed " +
                std::to_string(seed) + ")";
    expectCutRunAndNextRun(before, cut, random() % 2 == 0);
    if (HasFatalFailure()) return;
  }
}

#ifdef ZELKOR_CUT_FAR
INSTANTIATE_TEST_SUITE_P(
    FarNetwork, CutAnywhereTest,
    ::testing::Values(Network{"far server requiring TLS, 20 ms", true, true}),
    [](const ::testing::TestParamInfo<Network>&) {
      return std::string("TlsRequired");
    });
#else
INSTANTIATE_TEST_SUITE_P(
    Loopback, CutAnywhereTest,
    ::testing::Values(Network{"TLS", true, false},
                      Network{"no TLS", false, false}),
    [](const ::testing::TestParamInfo<Network>& info) {
      return info.param.tls ? std::string("Tls") : std::string("Plain");
    });
#endif

}  // namespace
