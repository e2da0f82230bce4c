// The steps that ride ahead in another statement's round trip on one
// connection: each answer waits for its own step, found by the mark the run
// gave it, and a statement that only reads the same is a statement of its
// own.
#include <gtest/gtest.h>

#include <sstream>

#include "config/option_files.h"
#include "test_support/test_server.h"
#include "webmap/webmap_run.h"
#include "webmap/webmap_tables.h"

namespace {

class WebmapStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    execute("CREATE DATABASE " + quoteIdentifier(database_));
    execute("CREATE TABLE t (n INT)", database_);
  }
  void TearDown() override {
    execute("DROP DATABASE IF EXISTS " + quoteIdentifier(database_));
  }

  // A run on one connection to the test's server, as root over its socket.
  std::unique_ptr<WebmapRun> oneConnectionRun() {
    const WebmapConnectionValues values{"localhost", "root", "", database_};
    Outcome<ConnectPlan, ConnectProblem> plan =
        planConnection(values, clientOptionSettings());
    EXPECT_TRUE(plan.ok());
    ConnectPlan oneConnection = plan.value();
    oneConnection.singleConnection = true;
    return std::make_unique<WebmapRun>(values, oneConnection, out_);
  }

  int64_t rows(int n) {
    return std::stoll(
        query("SELECT COUNT(*) FROM t WHERE n = " + std::to_string(n),
              database_)
            .at(0)
            .at(0));
  }

  std::string database_ = uniqueName("steps");
  std::ostringstream out_;
};

TEST_F(WebmapStepsTest, AStepSentAheadIsAnsweredOnceAndNotSentAgain) {
  std::unique_ptr<WebmapRun> run = oneConnectionRun();
  const Step insert = run->step(Selects::kWebmapDatabase, StatementKind::kWrite,
                                "INSERT INTO t VALUES (1)");
  run->expectNext({insert});
  const WebmapOutcome<StatementResult> first =
      run->send(Selects::kWebmapDatabase, StatementKind::kRead, "SELECT 1");
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(first.value().succeeded()) << first.value().error;
  ASSERT_EQ((Rows{{"1"}}), first.value().rows);
  // The INSERT rode with the SELECT.
  EXPECT_EQ(1, rows(1));

  const WebmapOutcome<StatementResult> inserted = run->send(insert);
  ASSERT_TRUE(inserted.ok());
  EXPECT_TRUE(inserted.value().succeeded()) << inserted.value().error;
  EXPECT_EQ(1u, inserted.value().matchedRows);
  EXPECT_EQ(1, rows(1));
  EXPECT_EQ("", out_.str());
}

TEST_F(WebmapStepsTest, AStatementOfTheSameTextIsNotTheStep) {
  std::unique_ptr<WebmapRun> run = oneConnectionRun();
  run->expectNext({run->step(Selects::kWebmapDatabase, StatementKind::kWrite,
                             "INSERT INTO t VALUES (2)")});
  ASSERT_TRUE(
      run->send(Selects::kWebmapDatabase, StatementKind::kRead, "SELECT 2")
          .ok());
  EXPECT_EQ(1, rows(2));
  // Another INSERT that happens to read the same: the server gets it, and
  // the table holds both rows.
  const WebmapOutcome<StatementResult> again =
      run->send(Selects::kWebmapDatabase, StatementKind::kWrite,
                "INSERT INTO t VALUES (2)");
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value().succeeded()) << again.value().error;
  EXPECT_EQ(2, rows(2));
}

}  // namespace
