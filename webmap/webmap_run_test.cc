// How a run treats a connect that fails: which failures are tried again,
// with which pauses, and what a failure is taken to mean.
#include "webmap/webmap_run.h"

#include <gtest/gtest.h>

#include "test_support/built_for.h"

namespace {

// Try 6 is the first to hit the 1 s cap, and a very large try number stays at the cap because the
// doubling stops there.
TEST(ConnectPatienceTest, PausesDoubleFromFiftyMillisecondsToOneSecond) {
  const ConnectPatience patience;
  const int kExpected[] = {50, 100, 200, 400, 800, 1000, 1000, 1000};
  for (int tries = 1; tries <= 8; ++tries) {
    EXPECT_EQ(kExpected[tries - 1], pauseAfter(patience, tries).count())
        << "after try " << tries;
  }
  EXPECT_EQ(1000, pauseAfter(patience, 1000).count());
  EXPECT_EQ(30000, patience.limit.count());
}

// The "first" columns pass reachedBefore false, and the "later" columns pass true.
TEST(ConnectPatienceTest, OnlyMomentaryRefusalsAreTriedAgain) {
  // Whether the connect is tried again after try 1 and after try 3, at the
  // run's first connect and at a later one.
  const struct {
    ConnectFailure failure;
    bool endedAfterAccept;
    // Each flag is the expected answer after try 1 or try 3. A handshake cut allows tries 1 and 2
    // only, so kTlsStep is false after try 3 whether or not the server was reached before.
    // kServerAway with a cut stays true later because reachedBefore allows it.
    bool firstAfter1, firstAfter3, laterAfter1, laterAfter3;
  } kCases[] = {
      {ConnectFailure::kServerBusy, false, true, true, true, true},
      // Refused: a wrong host or port at first, a restart later.
      {ConnectFailure::kServerAway, false, false, false, true, true},
      // Taken and cut in the handshake: a few times at first.
      {ConnectFailure::kServerAway, true, true, false, true, true},
      {ConnectFailure::kTlsStep, true, true, false, true, false},
      {ConnectFailure::kFinal, false, false, false, false, false},
      {ConnectFailure::kHourlyLimit, false, false, false, false, false},
      {ConnectFailure::kNoFreeLocalPort, false, false, false, false, false},
      {ConnectFailure::kRefusedWithoutTls, false, false, false, false, false},
  };
  for (const auto& c : kCases) {
    ConnectProblem problem;
    problem.failure = c.failure;
    problem.endedAfterAccept = c.endedAfterAccept;
    // Both traces name the failing row by its failure value and its endedAfterAccept flag.
    SCOPED_TRACE(static_cast<int>(c.failure));
    SCOPED_TRACE(c.endedAfterAccept);
    EXPECT_EQ(c.firstAfter1, worthAnotherTry(problem, false, 1));
    EXPECT_EQ(c.firstAfter3, worthAnotherTry(problem, false, 3));
    EXPECT_EQ(c.laterAfter1, worthAnotherTry(problem, true, 1));
    EXPECT_EQ(c.laterAfter3, worthAnotherTry(problem, true, 3));
  }
}

// classifyConnectFailure reads the error number, its text, whether the connect used TCP and
// whether TLS was in use. Rows with the same number can differ by text (1226) or by the TCP and
// TLS flags (1045).
TEST(ConnectFailureTest, ErrorNumbersSayWhatFailed) {
  const struct {
    unsigned error;
    const char* text;
    bool tcp;
    bool tls;
    ConnectFailure expected;
  } kCases[] = {
      // Server errors.
      {1040, "Too many connections", true, false, ConnectFailure::kServerBusy},
      {1203,
       "User webadmin already has more than 'max_user_connections' "
       "active connections",
       true, false, ConnectFailure::kServerBusy},
      {1226,
       "User 'webadmin' has exceeded the 'max_user_connections' "
       "resource (current value: 1)",
       true, false, ConnectFailure::kServerBusy},
      {1226,
       "User 'webadmin' has exceeded the 'max_connections_per_hour' "
       "resource (current value: 500)",
       true, false, ConnectFailure::kHourlyLimit},
      {1226,
       "User 'webadmin' has exceeded the 'max_questions' resource "
       "(current value: 9)",
       true, false, ConnectFailure::kFinal},
      {1053, "Server shutdown in progress", false, false,
       ConnectFailure::kServerAway},
      {1045, "Access denied for user 'webadmin'@'127.0.0.1'", true, false,
       ConnectFailure::kRefusedWithoutTls},
      {1045, "Access denied for user 'webadmin'@'127.0.0.1'", true, true,
       ConnectFailure::kFinal},
      {1045, "Access denied for user 'webadmin'@'localhost'", false, false,
       ConnectFailure::kFinal},
      // The client library's.
      {2002, "Can't connect to local server through socket '/s' (111)", false,
       false, ConnectFailure::kServerAway},
      {2002, "Can't connect to server on '127.0.0.1' (115)", true, false,
       ConnectFailure::kServerAway},
      // No local port free: EADDRNOTAVAIL on Linux, WSAEADDRINUSE or
      // WSAENOBUFS on Windows.
      {2003, "Can't connect to server on '127.0.0.1' (99)", true, false,
       kBuiltForWindows ? ConnectFailure::kServerAway
                        : ConnectFailure::kNoFreeLocalPort},
      {2003, "Can't connect to server on '127.0.0.1' (10048)", true, false,
       kBuiltForWindows ? ConnectFailure::kNoFreeLocalPort
                        : ConnectFailure::kServerAway},
      {2003, "Can't connect to server on '127.0.0.1' (10055)", true, false,
       kBuiltForWindows ? ConnectFailure::kNoFreeLocalPort
                        : ConnectFailure::kServerAway},
      {2006, "Server has gone away", true, false, ConnectFailure::kServerAway},
      {2013, "Lost connection to server at 'handshake'", true, false,
       ConnectFailure::kServerAway},
      {2026, "TLS/SSL error: certificate verify failed", true, true,
       ConnectFailure::kTlsStep},
      {2005, "Unknown server host 'db.example.invalid' (-2)", true, false,
       ConnectFailure::kFinal},
  };
  for (const auto& c : kCases) {
    // The message names the error number and text of a row that fails.
    EXPECT_EQ(c.expected, classifyConnectFailure(c.error, c.text, c.tcp, c.tls))
        << c.error << " " << c.text;
  }
}

}  // namespace
