#include "webmap/webmap_preparation.h"

#include <cctype>

#include "webmap/drop_guard.h"
#include "webmap/webmap_tables.h"

namespace {

// The look-ups of the validity test, as they have always been written: the
// second without a closing semicolon.
const std::string kCountMapHex =
    std::string("SELECT COUNT(*) from ") + kMapHexTable + ";";
const std::string kCountMapDescription =
    std::string("SELECT COUNT(*) from ") + kMapDescriptionTable;
const std::string kDeleteMapDescription =
    std::string("DELETE FROM ") + kMapDescriptionTable + ";";

}  // namespace

std::string createDatabaseStatement(const std::string& name) {
  return "CREATE DATABASE " + quoteIdentifier(name);
}

Step createDatabaseStep(WebmapRun& run) {
  return run.step(Selects::kNoDatabase, StatementKind::kCreateDatabase,
                  createDatabaseStatement(run.values().databaseName));
}

WebmapOutcome<bool> createWebmapDatabase(WebmapRun& run, const Step& create,
                                         const std::vector<Step>& then) {
  const std::string& statement = create.statement.text;
  const WebmapOutcome<StatementResult> sent = run.send(create);
  if (!sent.ok()) return sent.passOn<bool>();
  const StatementResult& result = sent.value();
  if (!result.succeeded()) {
    // An existing database is the usual reason; a database that is missing
    // and could not be created shows in the statements that follow.
    if (result.errorNumber != kErrorDatabaseExists) {
      run.noteCreateFailure(statement, result);
    }
    run.out() << kFoundWebmapLine;
    return false;
  }
  run.noteRebuilding();
  run.out() << "Info:   New webmap database created.\n"
            << "        Updating structure...\n";
  // A table that could not be made is reported and tallied there, and the
  // statements that need it fail in turn: the database was created all the
  // same. The second table and what follows go with the first (on one
  // connection that takes several statements at once).
  const Step tables[] = {
      run.step(Selects::kWebmapDatabase, StatementKind::kCreateTable,
               createMapHexStatement()),
      run.step(Selects::kWebmapDatabase, StatementKind::kCreateTable,
               createMapDescriptionStatement())};
  std::vector<Step> next{tables[1]};
  next.insert(next.end(), then.begin(), then.end());
  run.expectNext(next);
  for (const Step& table : tables) {
    const WebmapOutcome<Written> made =
        runWebmapStatement(run, table, MustMatch::kNothing);
    if (!made.ok()) return made.passOn<bool>();
  }
  return true;
}

WebmapOutcome<Done> markWebmapForRebuild(WebmapRun& run) {
  const WebmapOutcome<Written> deleted =
      runWebmapStatement(run, kDeleteMapDescription);
  if (!deleted.ok()) return deleted.passOn<Done>();
  // A deletion that failed is reported and tallied like any statement: the
  // run ends with its failures either way.
  return Done{};
}

int64_t countFromText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{1} << 40;  // far above any row count
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
       ++i) {
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string countHexIdsStatement(int32_t hexCount) {
  return std::string("SELECT COUNT(*) from ") + kMapHexTable +
         " WHERE ID >= 0 AND ID < " +
         std::to_string(hexCount) + ";";
}

WebmapOutcome<bool> prepareWebmapDatabase(WebmapRun& run, int32_t hexCount) {
  const auto read = [&run](const std::string& statement) {
    return run.step(Selects::kWebmapDatabase, StatementKind::kRead, statement);
  };
  const Step countMapHex = read(kCountMapHex);
  const Step countHexIds = read(countHexIdsStatement(hexCount));
  const Step countMapDescription = read(kCountMapDescription);
  const Step listObjects = read(kListDatabaseObjects);
  // A database created now has empty tables: the first look-up finds it
  // invalid, and it goes with the tables, as does the drop guard's look-up
  // that follows.
  WebmapOutcome<bool> created =
      createWebmapDatabase(run, createDatabaseStep(run), {countMapHex, listObjects});
  if (!created.ok()) return created;
  const bool databaseCreated = created.value();
  // A database found holds a valid webmap after every completed run: the
  // three look-ups go together (the second and third, reads, only go
  // unused when it does not).
  if (!databaseCreated) run.expectNext({countHexIds, countMapDescription});

  // IDs are unique, so hexCount rows of which hexCount have an ID below
  // hexCount are exactly the rows 0 ... hexCount - 1 that UPDATEs find. A
  // count that failed reads as no rows, as the standard conversion reads
  // the library's "Error!"; the look-ups stop at the first that fails the
  // test.
  bool valid = true;
  for (const Step& count : {countMapHex, countHexIds}) {
    const WebmapOutcome<std::optional<std::string>> counted =
        queryWebmapCount(run, count);
    if (!counted.ok()) return counted.passOn<bool>();
    const int64_t rows = counted.value() ? countFromText(*counted.value()) : 0;
    if (rows != hexCount) {
      valid = false;
      break;
    }
  }
  if (valid) {
    // The text "1" exactly, not a number that reads as one.
    const WebmapOutcome<std::optional<std::string>> described =
        queryWebmapCount(run, countMapDescription);
    if (!described.ok()) return described.passOn<bool>();
    valid = described.value() == std::optional<std::string>("1");
  }
  if (valid) {
    run.noteValidWebmap();
    run.out() << "Info:   Current webmap database appears valid.\n";
    return databaseCreated;
  }
  run.noteRebuilding();
  run.out() << "Info:   Current webmap database doesn't appear to be valid.  "
               "Throwing out.\n"
            << "        A new datbase will be created.\n";
  // A drop that the server refused is tallied there; the create that
  // follows then finds the old database and the rows are updated.
  const Step createAgain = createDatabaseStep(run);
  const WebmapOutcome<bool> dropped =
      dropWebmapDatabase(run, listObjects, {createAgain});
  if (!dropped.ok()) return dropped.passOn<bool>();
  run.out() << (dropped.value() ? "Info:   Database dropped.\n"
                                : "Fatal:  Was unable to drop the database!\n");
  return createWebmapDatabase(run, createAgain);
}
