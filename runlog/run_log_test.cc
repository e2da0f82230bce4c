// The log of every run: each line the programs write, stamped, in the file
// ZELKOR_LOG names, while the console gets the same bytes; a log that grew
// too large started afresh with its older half kept. These run on Linux
// and, cross-built, under Wine.
#include "runlog/run_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "platform/file_facts.h"
#include "platform/local_time.h"
#include "platform/process.h"
#include "test_support/temp_dir.h"

namespace {

#ifdef _WIN32
constexpr char kEnd[] = "\r\n";  // the log is a text file, as Notepad reads
#else
constexpr char kEnd[] = "\n";
#endif

// Sets TZ for one test, and puts back what was there.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* before = std::getenv("TZ");
    had_ = before != nullptr;
    if (had_) before_ = before;
    setEnvironmentVariable("TZ", zone);
    tzset();
  }
  ~TimeZone() {
    if (had_) {
      setEnvironmentVariable("TZ", before_.c_str());
    } else {
#ifdef _WIN32
      _putenv_s("TZ", "");  // an empty value takes the variable away here
#else
      unsetenv("TZ");
#endif
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string before_;
};

TEST(LocalTimeTest, IsoWithTheOffsetInForce) {
  const struct {
    const char* zone;
    std::time_t when;
    const char* shown;
  } kCases[] = {
      {"UTC0", 1000000000, "2001-09-09T01:46:40+00:00"},
      // East of Greenwich by a half hour (TZ counts west as positive).
      {"IST-5:30", 1000000000, "2001-09-09T07:16:40+05:30"},
      // West, across midnight into the day before.
      {"BRT3", 1000000000, "2001-09-08T22:46:40-03:00"},
#ifndef _WIN32
      // Summer time changes the offset with the date (Windows' C library
      // reads no rule for it from TZ).
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1782907200, "2026-07-01T14:00:00+02:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1000000000 - 86400 * 300,
       "2000-11-13T02:46:40+01:00"},
#endif
  };
  for (const auto& c : kCases) {
    const TimeZone zone(c.zone);
    EXPECT_EQ(c.shown, isoLocalTime(c.when)) << c.zone;
  }
}

TEST(RunLogTest, OlderHalfKeepsItsExtension) {
  const struct {
    const char* path;
    const char* older;
  } kCases[] = {
      {"publish-webmap.log", "publish-webmap.old.log"},
      {"C:\\Users\\Ann\\AppData\\Local\\Zelkor Generator\\publish-webmap.log",
       "C:\\Users\\Ann\\AppData\\Local\\Zelkor Generator\\publish-webmap.old.log"},
      {"/var/log/zelkor/run", "/var/log/zelkor/run.old"},
      {"/srv/quarrion.d/run", "/srv/quarrion.d/run.old"},
      {"/home/ann/.zelkor", "/home/ann/.zelkor.old"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.older, olderLogName(c.path));
}

// Every line of either stream in the log, in the order its end was
// written, whole however many pieces and flushes it came in (standard
// error flushes after each); the console's bytes as they were; a prompt
// left on the console's line ended in the log when the program ends.
TEST(RunLogTest, LinesOfBothStreamsStampedConsoleUnchanged) {
  const ScopedTempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  std::streambuf* const outBuffer = out.rdbuf();
  int tick = 0;
  {
    std::string why;
    std::unique_ptr<RunLog> log = RunLog::open(
        dir.file("run.log"), why, [&tick] { return "T" + std::to_string(++tick); });
    ASSERT_NE(nullptr, log) << why;
    err << std::unitbuf;
    const LoggedOutput logged(out, err, std::move(log));
    out << "Info:   Reading the game database...\n";
    out << "Warn";
    err << "zelkor-map-page: unknown option '" << "-x" << "'\n";
    out << "ing: two" << '\n' << "Fatal:  Cannot connect.\n";
    out << "Press any key to exit...";
    out.flush();
  }
  EXPECT_EQ(outBuffer, out.rdbuf()) << "the console's own buffer put back";
  EXPECT_EQ(
      "Info:   Reading the game database...\nWarning: two\n"
      "Fatal:  Cannot connect.\nPress any key to exit...",
      out.str());
  EXPECT_EQ("zelkor-map-page: unknown option '-x'\n", err.str());
  EXPECT_EQ(std::string("T1 Info:   Reading the game database...") + kEnd +
                "T2 zelkor-map-page: unknown option '-x'" + kEnd +
                "T3 Warning: two" + kEnd + "T4 Fatal:  Cannot connect." + kEnd +
                "T5 Press any key to exit..." + kEnd,
            readWholeFile(dir.file("run.log")));
}

// A log is appended to run after run; past 2 MiB it is started afresh and
// the old one kept as the older half, replacing the one before.
TEST(RunLogTest, AppendsThenStartsAfreshPastTwoMebibytes) {
  const ScopedTempDir dir;
  const std::string path = dir.file("publish-webmap.log");
  const std::string older = dir.file("publish-webmap.old.log");
  const auto writeOne = [&path](const std::string& text) {
    std::string why;
    std::unique_ptr<RunLog> log =
        RunLog::open(path, why, [] { return std::string("T"); });
    ASSERT_NE(nullptr, log) << why;
    log->writeLine(text);
  };
  dir.write("publish-webmap.log", std::string(2097152, 'a'));
  dir.write("publish-webmap.old.log", "the half before");
  writeOne("at the limit");
  EXPECT_EQ(2097152u + 14u + std::string(kEnd).size(),
            std::filesystem::file_size(path))
      << "at 2 MiB the log goes on";
  EXPECT_EQ("the half before", readWholeFile(older));
  writeOne("past it");
  EXPECT_EQ(std::string("T past it") + kEnd, readWholeFile(path));
  EXPECT_EQ(2097152u + 14u + std::string(kEnd).size(),
            std::filesystem::file_size(older));
}

TEST(RunLogTest, LogThatCannotBeOpenedIsSaidAndTheRunGoesOn) {
  const ScopedTempDir dir;
  const std::string path = dir.file("no folder/publish-webmap.log");
  setEnvironmentVariable(kLogVariable, path.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<LoggedOutput> logged = logOutputWhereAsked(out, err);
  setEnvironmentVariable(kLogVariable, "");
  EXPECT_EQ(nullptr, logged);
  EXPECT_EQ(0u, err.str().find("Warning: Cannot write the log "
                               + shownPath(path) + ": "))
      << err.str();
  EXPECT_NE(std::string::npos,
            err.str().find("; this run's lines are not kept there.\n"))
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir.file("no folder")));
}

TEST(RunLogTest, NoVariableNoLog) {
  setEnvironmentVariable(kLogVariable, "");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(nullptr, logOutputWhereAsked(out, err));
  EXPECT_EQ("", err.str());
}

}  // namespace
