// The one table of settings against the docs' list of them, and the limits
// that keep a run from being held or swamped: the lock's wait, config.txt's
// size, the log's rights.
#include "config/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "config/configuration.h"
#include "config/run_lock.h"
#include "platform/file_lock.h"
#include "platform/log_file.h"
#include "test_support/temp_dir.h"
#include "test_support/tool_runner.h"

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// docs/settings.md lists every setting of the table in a row of its own,
// "| `name` | groups | kind | default | purpose |", and no other.
TEST(SettingsTest, TheDocsListEverySettingAsTheTableHasIt) {
  const std::string docs =
      fileText(std::string(ZELKOR_SOURCE_DIR) + "/docs/settings.md");
  std::set<std::string> listed;
  // A row may stand between the marks of what only Linux has.
  const std::regex row(
      R"(^(?:<!-- linux -->)?\| `([a-z-]+)` \| (.*) \| (.*) \| (.*) \| (.*) \|(?:<!-- /linux -->)?$)");
  std::istringstream lines(docs);
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (!std::regex_match(line, found, row)) continue;
    const std::string name = found[1];
    listed.insert(name);
    const SettingEntry* entry = findSetting(name);
    ASSERT_NE(nullptr, entry) << name << " is listed but is in no table";
    EXPECT_EQ(entry->groups == SettingGroups::kOwnGroup
                  ? "`[zelkor-generator]`"
                  : "`[client]` and the others",
              found[2].str())
        << name;
    const char* kinds[] = {"on/off", "text", "path", "number"};
    EXPECT_EQ(kinds[static_cast<int>(entry->kind)], found[3].str()) << name;
    EXPECT_EQ(entry->byDefault, found[4].str()) << name;
    EXPECT_EQ(entry->purpose, found[5].str()) << name;
  }
  for (const SettingEntry& entry : kSettings) {
    EXPECT_EQ(1u, listed.count(entry.name)) << entry.name << " is not listed";
  }
}

TEST(SettingsTest, OnOffWordsInAnyCase) {
  for (const char* on : {"1", "on", "ON", "True", "yes", "YES"}) {
    EXPECT_EQ(std::optional<bool>(true), readOnOff(on)) << on;
  }
  for (const char* off : {"0", "off", "False", "no", "NO"}) {
    EXPECT_EQ(std::optional<bool>(false), readOnOff(off)) << off;
  }
  for (const char* neither : {"", "maybe", "2", "01", " 1", "y", "enable"}) {
    EXPECT_EQ(std::nullopt, readOnOff(neither)) << neither;
  }
}

// A lock that another holder keeps ends the wait after the time given,
// with the one line that said it waited.
TEST(SettingsTest, ARunWaitsForTheLockOnlySoLong) {
  ScopedTempDir dir;
  const std::string config = dir.write("config.txt", "x\n");
  ProcessFileLock other(config);
  ASSERT_EQ(LockResult::kLocked, other.lock(LockKind::kExclusive, false));
  std::ostringstream out;
  EXPECT_FALSE(lockForRun(config, RunLock::kShared,
                          std::chrono::milliseconds(300), out));
  EXPECT_EQ("Info:   Another run is using " + config +
                " in this folder. Waiting for it to end...\n",
            out.str());
  // Free, it is taken at once, without a word.
  ScopedTempDir free;
  std::ostringstream quiet;
  EXPECT_TRUE(lockForRun(free.write("config.txt", "x\n"), RunLock::kExclusive,
                         std::chrono::milliseconds(0), quiet));
  EXPECT_EQ("", quiet.str());
}

TEST(SettingsTest, TheLockWaitComesFromTheToolsGroup) {
  ScopedTempDir dir;
  EXPECT_EQ(std::chrono::seconds(900),
            runLockWait(readClientOptionSettings({dir.write("my.cnf", "")})));
  EXPECT_EQ(std::chrono::seconds(5),
            runLockWait(readClientOptionSettings({dir.write(
                "my.cnf", "[zelkor-generator]\nrun-lock-wait = 5\n")})));
}

// Both programs, held up by a lock that another process keeps on
// config.txt, stop once run-lock-wait has passed, with -2 and words that
// name the lock's file; nothing else is done.
TEST(SettingsTest, AHeldLockEndsBothProgramsInBoundedTime) {
  ScopedTempDir dir;
  ScopedTempDir home;
  const std::string config =
      dir.write("config.txt", "game.db localhost root & webmap\n");
  home.write(userOptionFile(), "[zelkor-generator]\nrun-lock-wait=1\n");
  ProcessFileLock other(config);
  ASSERT_EQ(LockResult::kLocked, other.lock(LockKind::kExclusive, false));
  for (const std::string& program : {toolPath(), mapPagePath()}) {
    ToolOptions options = toolOptions(optionHome(home.path()));
    options.program = program;
    const ToolRun r = runTool(dir.path(), options);
    EXPECT_EQ(254, r.exitCode) << program << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find("Info:   Another run is using config.txt in this "
                         "folder. Waiting for it to end...\n"
                         "Fatal:  Another run held " + pathAsShown(config) +
                         " for 1 second, and this run stopped waiting for "
                         "it.\n"))
        << program << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("Checking configuration"))
        << program << r.out;
  }
}

// A config.txt far larger than five words is refused without being read.
TEST(SettingsTest, ALargeConfigurationFileIsRefused) {
  ScopedTempDir dir;
  const std::string words = "game.db localhost u p webmap\n";
  const std::string path = dir.write(
      "config.txt", words + std::string(1024 * 1024 - words.size(), ' '));
  EXPECT_TRUE(readConfiguration(path).ok());
  const std::string larger =
      dir.write("larger.txt", words + std::string(1024 * 1024, ' '));
  const ConfigurationOutcome read = readConfiguration(larger);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(ConfigurationFault::Why::kTooLarge, read.failure().why);
}

// The log is its owner's alone, and a link that another account put under
// its name is never written through.
TEST(SettingsTest, TheLogIsPrivateAndNoOtherAccountsLinkIsFollowed) {
  ScopedTempDir dir;
  std::string why;
  const std::string fresh = dir.file("fresh.log");
  std::FILE* made = openLogFile(fresh, why);
  ASSERT_NE(nullptr, made) << why;
  std::fclose(made);
  struct stat seen {};
  ASSERT_EQ(0, stat(fresh.c_str(), &seen));
  EXPECT_EQ(0600u, seen.st_mode & 0777);

  const std::string older = dir.write("older.log", "a line\n");
  ASSERT_EQ(0, chmod(older.c_str(), 0644));
  std::FILE* reopened = openLogFile(older, why);
  ASSERT_NE(nullptr, reopened) << why;
  std::fclose(reopened);
  ASSERT_EQ(0, stat(older.c_str(), &seen));
  EXPECT_EQ(0600u, seen.st_mode & 0777);

  const std::string victim = dir.write("victim", "kept\n");
  const std::string planted = dir.file("planted.log");
  ASSERT_EQ(0, symlink(victim.c_str(), planted.c_str()));
  if (geteuid() == 0) {
    // As another account's link (root may give it away).
    ASSERT_EQ(0, lchown(planted.c_str(), 65534, 65534));
    EXPECT_EQ(nullptr, openLogFile(planted, why));
    EXPECT_EQ("it is a link that another account made", why);
    EXPECT_EQ("kept\n", fileText(victim));
  }
  const std::string own = dir.file("own.log");
  ASSERT_EQ(0, symlink(victim.c_str(), own.c_str()));
  std::FILE* followed = openLogFile(own, why);
  ASSERT_NE(nullptr, followed) << why;
  std::fputs("more\n", followed);
  std::fclose(followed);
  EXPECT_EQ("kept\nmore\n", fileText(victim));
}

}  // namespace
