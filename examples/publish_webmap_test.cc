// The publish scripts as admins run them: examples/publish-webmap from cron
// with relative paths, and for the Windows programs publish-webmap.cmd
// beside them under Wine's cmd, started as Task Scheduler starts it and
// with call from another script. Each: a good run publishes the
// page, into a file or a folder, from folders whose names hold blanks and
// ( ) & ^ !, reading the save folder only; a failed run publishes nothing,
// leaves nothing behind and ends with the failed program's status; wrong
// arguments, a missing folder and a missing program give their words and
// status before anything runs. The Windows script's text keeps every path
// in quotes and out of bracketed blocks, which Wine's cmd cannot show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "mappage/turn_history.h"
#include "test_support/private_server.h"
#include "test_support/web_space_servers.h"
#include "test_support/webmap_run_fixture.h"

namespace {

const std::string kLinuxScript = ZELKOR_SOURCE_DIR "/examples/publish-webmap";
const std::string kWindowsScript =
    ZELKOR_SOURCE_DIR "/examples/publish-webmap.cmd";

// Every file below folder, with its size and time of change: what a
// publish must leave as it was in the save folder.
std::map<std::string, std::string> folderState(const std::string& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    std::ostringstream facts;
    if (entry.is_regular_file()) facts << entry.file_size() << " ";
    facts << entry.last_write_time().time_since_epoch().count();
    state[entry.path().string()] = facts.str();
  }
  return state;
}

// The names in folder (no deeper).
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// How the script is started: as Windows starts a script (Task Scheduler,
// Explorer), or with call from another script (the same for the Linux
// script).
enum class Start { kDirectly, kCalled };

class PublishWebmapTest : public WebmapRunTest {
 protected:
  // The folder of the Windows programs and their script.
  static std::string windowsFolder() {
    const std::string tool = toolPath();
    return tool.substr(0, tool.rfind('/'));
  }

  // What the script writes before its usage line, by system.
  static std::string usage() {
    return testingWindowsPrograms()
               ? "usage: publish-webmap.cmd FOLDER-OF-CONFIG.TXT WEB-PAGE\n"
               : "usage: publish-webmap FOLDER-OF-CONFIG.TXT WEB-PAGE\n";
  }

  // A path of this machine as the Windows programs see it: C:\... inside
  // Wine's own drive C:, else on Z:.
  static std::string windowsPath(const std::string& path) {
    const std::string driveC = wineDriveC();
    if (!driveC.empty() && path.rfind(driveC + "/", 0) == 0) {
      std::string shown = "C:" + path.substr(driveC.size());
      for (char& c : shown) {
        if (c == '/') c = '\\';
      }
      return shown;
    }
    return pathAsShown(path);
  }

  // Wine's drive C: (the prefix's drive_c), or "" when not under Wine.
  static std::string wineDriveC() {
    const char* prefix = std::getenv("WINEPREFIX");
    return testingWindowsPrograms() && prefix != nullptr
               ? std::string(prefix) + "/drive_c"
               : "";
  }

  // The folder named in config.txt's first word, in double quotes, whole.
  static std::string quotedPath(const std::string& path) {
    return "\"" + (testingWindowsPrograms() ? windowsPath(path) : path) + "\"";
  }

  // Runs the script in folder with these arguments (written with '/'; the
  // Windows script gets '\'), with the programs under test. script: the
  // Windows script to run, when not the one beside the programs.
  ToolRun publish(const std::string& folder, std::vector<std::string> args,
                  Start start = Start::kDirectly,
                  const std::string& script = "") {
    if (!testingWindowsPrograms()) {
      std::vector<std::string> env = linuxEnvironment();
      env.insert(env.end(), moreEnvironment_.begin(), moreEnvironment_.end());
      ToolOptions o = toolOptions(env, std::move(args));
      o.program = kLinuxScript;
      o.deadline = std::chrono::seconds(30);
      return runTool(folder, o);
    }
    for (std::string& arg : args) {
      // A URL and a switch (/? asks for help) as they are; a whole path
      // as Windows names it; a relative one with backslashes.
      if (arg.find("://") != std::string::npos || arg == "/?") continue;
      if (arg.rfind('/', 0) == 0) {
        const bool folder = arg.back() == '/';
        arg = windowsPath(folder ? arg.substr(0, arg.size() - 1) : arg) +
              (folder ? "\\" : "");
        continue;
      }
      for (char& c : arg) {
        if (c == '/') c = '\\';
      }
    }
    const std::string scriptFile =
        script.empty() ? windowsFolder() + "/publish-webmap.cmd" : script;
    if (start == Start::kDirectly) {
      // Started as Task Scheduler and Explorer start it: Windows runs a
      // script through cmd /s /c with the whole command line in quotes.
      // (cmd /c with the script's path in quotes, then more quoted words,
      // would drop the first and last quote of the line.)
      ToolOptions o = toolOptions(moreEnvironment_, args);
      o.program = scriptFile;
      o.deadline = std::chrono::seconds(60);
      return runTool(folder, o);
    }
    const std::string cmd = windowsPath(scriptFile);
    // From another script, with call. Wine's call hands back 1 for every
    // failed status: the exact one is in PUBLISH_WEBMAP_STATUS, and the two
    // must agree on success.
    std::vector<std::string> words = {"/c"};
    words.push_back(pathAsShown(dir_.write(
        "caller.cmd",
        "@echo off\r\n"
        "set PUBLISH_WEBMAP_STATUS=\r\n"
        "call \"" +
            cmd +
            "\" %*\r\n"
            "set called=%ERRORLEVEL%\r\n"
            "if \"%PUBLISH_WEBMAP_STATUS%\"==\"\" exit /b 97\r\n"
            "if \"%PUBLISH_WEBMAP_STATUS%\"==\"0\" if not \"%called%\"==\"0\" "
            "exit /b 98\r\n"
            "if not \"%PUBLISH_WEBMAP_STATUS%\"==\"0\" if \"%called%\"==\"0\" "
            "exit /b 99\r\n"
            "exit /b %PUBLISH_WEBMAP_STATUS%\r\n")));
    words.insert(words.end(), args.begin(), args.end());
    ToolOptions o = toolOptions(moreEnvironment_, words);
    o.program = "cmd.exe";
    o.deadline = std::chrono::seconds(60);
    return runTool(folder, o);
  }

  // The Linux script's programs, and its log kept in the test's folder
  // (state/zelkor-generator/publish-webmap.log), not under HOME.
  std::vector<std::string> linuxEnvironment(
      const std::string& generator = toolPath()) const {
    return {"ZELKOR_GENERATOR=" + generator, "ZELKOR_MAP_PAGE=" + mapPagePath(),
            "XDG_STATE_HOME=" + dir_.file("state")};
  }

  // Where a run's log is by default: on Linux under XDG_STATE_HOME; for
  // the Windows programs in the account's %LOCALAPPDATA% inside Wine.
  std::string defaultLog() const {
    if (!testingWindowsPrograms()) {
      return dir_.file("state/zelkor-generator/publish-webmap.log");
    }
    const char* user = std::getenv("USER");
    return wineDriveC() + "/users/" + (user != nullptr ? user : "root") +
           "/AppData/Local/Zelkor Generator/publish-webmap.log";
  }

  // Entries that publish() adds to the script's environment.
  std::vector<std::string> moreEnvironment_;

  // The ways the script is started on this system.
  static std::vector<Start> starts() {
    if (testingWindowsPrograms()) return {Start::kDirectly, Start::kCalled};
    return {Start::kDirectly};
  }
};

const char* nameOf(Start start) {
  return start == Start::kCalled ? "call" : "directly";
}

TEST_F(PublishWebmapTest, RelativePathsCountFromWhereItStarts) {
  std::filesystem::create_directory(dir_.file("www"));
  // dir_ holds config.txt and the game database; publish from its parent.
  const std::string parent = dir_.path().substr(0, dir_.path().rfind('/'));
  const std::string folder = dir_.path().substr(parent.size() + 1);
  for (const Start start : starts()) {
    std::filesystem::remove(dir_.file("www/webmap.html"));
    const ToolRun r = publish(parent, {folder, folder + "/www/webmap.html"},
                              start);
    EXPECT_EQ(0, r.exitCode) << nameOf(start) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(kComplete)) << nameOf(start);
    EXPECT_NE(std::string::npos,
              readWholeFile(dir_.file("www/webmap.html"))
                  .find("Webmap: map of 3 columns x 2 rows, 6 hexes drawn"))
        << nameOf(start);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("www/webmap.html.new")));
  }
}

TEST_F(PublishWebmapTest, ArgumentsAreCheckedBeforeAnythingRuns) {
  const std::string noFolder =
      testingWindowsPrograms() ? "no folder " : "cannot write into ";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // before the usage line
  } kCases[] = {
      {"no argument", {}, ""},
      {"one argument", {"."}, ""},
      {"three arguments", {".", "page.html", "more"}, ""},
      {"no config.txt", {"www", "page.html"}, "no config.txt in "},
      {"no folder for the page", {".", "missing/page.html"}, noFolder},
      // A web folder not made yet, not a page of that name.
      {"a target that does not exist", {".", "maps"}, ""},
  };
  std::filesystem::create_directory(dir_.file("www"));
  for (const Start start : starts()) {
    for (const auto& c : kCases) {
      const ToolRun r = publish(dir_.path(), c.args, start);
      const std::string name = std::string(c.name) + ", " + nameOf(start);
      EXPECT_EQ(2, r.exitCode) << name;
      EXPECT_EQ("", r.out) << name << ": nothing ran";
      if (!c.error.empty()) {
        EXPECT_EQ(0u, r.err.find("publish-webmap: " + c.error))
            << name << ": " << r.err;
      }
      EXPECT_NE(std::string::npos, r.err.find(usage())) << name << ": " << r.err;
    }
    const ToolRun maps = publish(dir_.path(), {".", "maps"}, start);
    const std::string named = testingWindowsPrograms()
                                  ? "\"" + windowsPath(dir_.file("maps")) + "\""
                                  : dir_.file("maps");
    EXPECT_EQ(0u, maps.err.find("publish-webmap: " + named +
                                " does not exist: create the folder first, or "
                                "name the page with .html at its end\n"))
        << nameOf(start) << ": " << maps.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("page.html")));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("maps")));
}

// A failed run publishes nothing, leaves the page there as it was, and
// ends with the generator's status (-2: 254 as a shell sees it).
TEST_F(PublishWebmapTest, FailedRunPublishesNothing) {
  configure("root", "wrong-password");
  dir_.write("page.html", "last turn's page");
  const std::string shown = testingWindowsPrograms() ? "-2" : "254";
  for (const Start start : starts()) {
    const ToolRun r = publish(dir_.path(), {".", "page.html"}, start);
    EXPECT_EQ(254, r.exitCode) << nameOf(start) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Press any key to exit...\n"));
    EXPECT_NE(std::string::npos,
              r.err.find("publish-webmap: zelkor-generator ended with status " +
                         shown + "; nothing was published"))
        << nameOf(start) << r.err;
    EXPECT_EQ("last turn's page", readWholeFile(dir_.file("page.html")));
  }
}

// A run's lines as its log holds them: each stamped with the date and time,
// ISO 8601 with the offset from UTC; the stamp's moment (in seconds since
// 1970) and the line after it. A line without a good stamp fails the test.
struct LoggedLine {
  std::time_t when;
  std::string text;
};

std::vector<LoggedLine> loggedLines(const std::string& log) {
  static const std::regex kStamped(
      R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)([+-])(\d\d):(\d\d) (.*)$)");
  std::vector<LoggedLine> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (!std::regex_match(line, m, kStamped)) {
      ADD_FAILURE() << "not a stamped line: '" << line << "'";
      continue;
    }
    std::tm local{};
    local.tm_year = std::stoi(m[1]) - 1900;
    local.tm_mon = std::stoi(m[2]) - 1;
    local.tm_mday = std::stoi(m[3]);
    local.tm_hour = std::stoi(m[4]);
    local.tm_min = std::stoi(m[5]);
    local.tm_sec = std::stoi(m[6]);
    const long offset = (m[7] == "-" ? -60 : 60) *
                        (std::stol(m[8]) * 60 + std::stol(m[9]));
    lines.push_back({timegm(&local) - offset, m[10]});
  }
  return lines;
}

// The lines of a console's text, in order.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A scheduled run shows nobody its lines: the log of the account that runs
// it holds each run's start, every line of the programs and of the script
// (a failure's Fatal line and its prompt each a line of its own), and its
// end with the status, each stamped with the moment it was written.
TEST_F(PublishWebmapTest, EveryRunIsLoggedWithItsDateAndTime) {
  const std::string log = defaultLog();
  std::filesystem::remove(log);
  dir_.write("page.html", "last turn's page");
  // A clock three and a half hours behind UTC (TZ counts west as positive;
  // Windows' C library reads it too): a stamp's moment is right only with
  // the offset's sign, hours and minutes right.
  moreEnvironment_ = {"TZ=NST3:30"};
  const std::time_t before = std::time(nullptr);
  const ToolRun good = publish(dir_.path(), {".", "page.html"});
  ASSERT_EQ(0, good.exitCode) << good.out << good.err;
  configure("root", "wrong-password");
  const ToolRun failed = publish(dir_.path(), {".", "page.html"});
  ASSERT_EQ(254, failed.exitCode) << failed.out << failed.err;
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(std::filesystem::exists(log)) << log;

  const std::string text = readWholeFile(log);
  EXPECT_NE(std::string::npos, text.find("-03:30 publish-webmap: started"))
      << text;
  const std::vector<LoggedLine> lines = loggedLines(text);
  std::vector<std::string> texts;
  std::time_t last = before - 1;
  for (const LoggedLine& line : lines) {
    // The offset is right when each moment falls within the runs'.
    EXPECT_GE(line.when, last) << line.text;
    EXPECT_LE(line.when, after + 1) << line.text;
    last = line.when;
    texts.push_back(line.text);
  }
  // The arguments as they were given.
  const std::string started =
      "publish-webmap: started with \".\" \"page.html\"";
  const std::string failedStatus = testingWindowsPrograms() ? "-2" : "254";
  // Each run from its start to its end, with every console line between.
  size_t at = 0;
  for (const ToolRun* run : {&good, &failed}) {
    const std::string name = run == &good ? "the good run" : "the failed run";
    ASSERT_LT(at, texts.size()) << name;
    EXPECT_EQ(started, texts[at]) << name;
    const std::string ended =
        "publish-webmap: ended with status " +
        std::string(run == &good ? "0" : failedStatus);
    const auto end = std::find(texts.begin() + static_cast<long>(at),
                               texts.end(), ended);
    ASSERT_NE(texts.end(), end) << name << ": no '" << ended << "'";
    const std::vector<std::string> logged(texts.begin() + static_cast<long>(at) + 1,
                                          end);
    std::vector<std::string> console = linesOf(run->out);
    const std::vector<std::string> errors = linesOf(run->err);
    console.insert(console.end(), errors.begin(), errors.end());
    std::vector<std::string> sortedLogged = logged;
    std::sort(sortedLogged.begin(), sortedLogged.end());
    std::sort(console.begin(), console.end());
    EXPECT_EQ(console, sortedLogged) << name;
    at = static_cast<size_t>(end - texts.begin()) + 1;
  }
  EXPECT_EQ(texts.size(), at) << "nothing after the two runs";
  const auto has = [&texts](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has("Press any key to exit...")) << "its own line";
  EXPECT_TRUE(has("publish-webmap: zelkor-generator ended with status " +
                  failedStatus + "; nothing was published"));
  EXPECT_EQ(1, std::count_if(texts.begin(), texts.end(),
                             [](const std::string& text) {
                               return text.rfind("Fatal:  ", 0) == 0;
                             }));
}

// The log's name is a link that another account made: nothing is written
// through it, by the script or by the programs, and the run goes on.
TEST_F(PublishWebmapTest, ALinkAnotherAccountMadeAsTheLogIsNotFollowed) {
  if (testingWindowsPrograms() || getuid() != 0) {
    GTEST_SKIP() << "a link of another account's: made by root on Linux";
  }
  ScopedTempDir elsewhere;
  const std::string victim = elsewhere.write("victim", "kept\n");
  const std::string planted = dir_.file("planted.log");
  ASSERT_EQ(0, symlink(victim.c_str(), planted.c_str()));
  ASSERT_EQ(0, lchown(planted.c_str(), 65534, 65534));
  moreEnvironment_ = {"ZELKOR_LOG=" + planted};
  dir_.write("page.html", "last turn's page");
  const ToolRun r = publish(dir_.path(), {".", "page.html"});
  EXPECT_EQ(0, r.exitCode) << r.out << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("publish-webmap: the log " + planted +
                       " is a link that another account made; this run is "
                       "not logged"))
      << r.err;
  EXPECT_EQ("kept\n", readWholeFile(victim));
}

// Help where admins look for it: printed with status 0, how a status shows
// and where the log is; nothing runs, and the log is not written.
TEST_F(PublishWebmapTest, HelpEndsWithZeroAndRunsNothing) {
  const std::string log = defaultLog();
  std::filesystem::remove(log);
  std::vector<std::string> asks = {"-h", "--help"};
  if (testingWindowsPrograms()) asks.push_back("/?");
  for (const Start start : starts()) {
    for (const std::string& ask : asks) {
      const std::string name = ask + ", " + nameOf(start);
      const ToolRun r = publish(dir_.path(), {ask}, start);
      EXPECT_EQ(0, r.exitCode) << name << r.out << r.err;
      EXPECT_EQ("", r.err) << name;
      EXPECT_EQ(0u, r.out.find(testingWindowsPrograms()
                                   ? "usage: publish-webmap.cmd "
                                     "FOLDER-OF-CONFIG.TXT WEB-PAGE\n"
                                   : "usage: publish-webmap "
                                     "FOLDER-OF-CONFIG.TXT WEB-PAGE\n"))
          << name << r.out;
      EXPECT_NE(std::string::npos,
                r.out.find(testingWindowsPrograms()
                               ? "Task Scheduler's Last Run Result shows it in\n"
                                 "hex (0xFFFFFFFE for -2)"
                               : "(254 for -2)"))
          << name << r.out;
      // The log's path on a line of its own, which may be long.
      const size_t at = r.out.find("Log of every run, kept in:\n");
      ASSERT_NE(std::string::npos, at) << name << r.out;
      const std::string path = linesOf(r.out.substr(at)).at(1);
      EXPECT_NE(std::string::npos,
                path.find(testingWindowsPrograms()
                              ? "\\AppData\\Local\\Zelkor Generator\\"
                                "publish-webmap.log"
                              : log))
          << name << ": " << path;
      for (const std::string& line : linesOf(r.out)) {
        if (line != path) EXPECT_LT(line.size(), 80u) << name << ": " << line;
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(log)) << "a help run is no run";
  EXPECT_FALSE(std::filesystem::exists(dir_.file("webmap.html")));
}

TEST_F(PublishWebmapTest, MissingProgramIsNamed) {
  std::string script;
  std::vector<std::string> env;
  std::string words;
  if (testingWindowsPrograms()) {
    // The script copied alone into a folder of its own.
    const std::string alone = dir_.file("alone");
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(windowsFolder() + "/publish-webmap.cmd",
                               alone + "/publish-webmap.cmd");
    script = alone + "/publish-webmap.cmd";
    words = "publish-webmap: zelkor-generator.exe is not beside this script, "
            "in \"" +
            pathAsShown(alone) + "\\\"\n";
  } else {
    script = kLinuxScript;
    words = "publish-webmap: no program /nonexistent/zelkor-generator "
            "(ZELKOR_GENERATOR and ZELKOR_MAP_PAGE name them)\n";
  }
  for (const Start start : starts()) {
    ToolRun r;
    if (testingWindowsPrograms()) {
      r = publish(dir_.path(), {".", "page.html"}, start, script);
    } else {
      ToolOptions o = toolOptions(
          linuxEnvironment("/nonexistent/zelkor-generator"), {".", "page.html"});
      o.program = kLinuxScript;
      r = runTool(dir_.path(), o);
    }
    EXPECT_EQ(3, r.exitCode) << nameOf(start) << r.out << r.err;
    EXPECT_EQ("", r.out) << nameOf(start);
    EXPECT_EQ(words, r.err) << nameOf(start);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("page.html")));
}

// Started by hand in a terminal, a failing generator must not wait for a key
// there: the script is meant to run unattended.
TEST_F(PublishWebmapTest, FailingGeneratorInATerminalDoesNotWait) {
  if (testingWindowsPrograms()) GTEST_SKIP() << "no terminal under Wine";
  configure("root", "wrong-password");
  ToolOptions o = toolOptions(linuxEnvironment(), {".", "page.html"});
  o.program = kLinuxScript;
  o.controllingTerminal = true;
  o.deadline = std::chrono::seconds(30);
  const ToolRun r = runTool(dir_.path(), o);
  EXPECT_EQ(254, r.exitCode) << r.out << r.err;  // the generator's -2
  EXPECT_NE(std::string::npos, r.out.find("Press any key to exit...\n"));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("page.html")));
}

// The page's place may be a folder the web server serves, written with or
// without a trailing separator: the page lands in it as webmap.html, over
// last turn's, and nothing else is left there.
TEST_F(PublishWebmapTest, FolderGetsWebmapHtml) {
  const std::string www = dir_.file("www");
  std::filesystem::create_directory(www);
  for (const Start start : starts()) {
    for (const std::string& target : {www, www + "/"}) {
      const std::string name = target + ", " + nameOf(start);
      dir_.write("www/webmap.html", "last turn's page");
      const ToolRun r = publish(dir_.path(), {".", target}, start);
      EXPECT_EQ(0, r.exitCode) << name << r.out << r.err;
      EXPECT_NE(std::string::npos,
                readWholeFile(www + "/webmap.html")
                    .find("Webmap: map of 3 columns x 2 rows, 6 hexes drawn"))
          << name;
      EXPECT_EQ(std::vector<std::string>{"webmap.html"}, namesIn(www)) << name;
    }
  }
}

// A web space's URL goes to the map page as it is, on both systems: one
// that cannot be used is refused there (2), with its words; the webmap is
// written all the same, and the script says nothing was published.
TEST_F(PublishWebmapTest, WebSpaceUrlGoesToTheMapPage) {
  const std::string nobody =
      "sftp://web@127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/www/";
  for (const Start start : starts()) {
    const ToolRun refused =
        publish(dir_.path(), {".", "sftp://web:secret@127.0.0.1/www/"}, start);
    EXPECT_EQ(2, refused.exitCode) << nameOf(start) << refused.out << refused.err;
    EXPECT_NE(std::string::npos,
              refused.err.find("a password is never written in the URL"))
        << nameOf(start) << refused.err;
    EXPECT_NE(std::string::npos,
              refused.err.find("publish-webmap: zelkor-map-page ended with "
                               "status 2; nothing was published to "))
        << nameOf(start) << refused.err;
    // The password is shown as *** in every line, the log's too.
    const std::string log = readWholeFile(defaultLog());
    for (const std::string* text : {&refused.out, &refused.err, &log}) {
      EXPECT_EQ(std::string::npos, text->find("secret"))
          << nameOf(start) << *text;
    }
    EXPECT_NE(std::string::npos,
              log.find("publish-webmap: started with \".\" "
                       "\"sftp://web:***@127.0.0.1/www/\""))
        << nameOf(start) << log;
    EXPECT_NE(std::string::npos,
              refused.err.find("zelkor-map-page: sftp://web:***@127.0.0.1/www/: "
                               "a password is never written in the URL"))
        << nameOf(start) << refused.err;
    const ToolRun r = publish(dir_.path(), {".", nobody}, start);
    EXPECT_EQ(249, r.exitCode)  // -7
        << nameOf(start) << r.out << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("Fatal:  Cannot reach the web space at 127.0.0.1:"))
        << nameOf(start) << r.out;
  }
}

// A rented website, as the admin publishes to it after every turn: the
// script's page goes to an SFTP server (an account's password from the
// user's netrc file, the host key trusted by its fingerprint in the
// settings) and to an FTP server with TLS (its certificate's authority in
// the settings), a turn and then the next, whose page carries the first's
// turn. The servers log in system accounts, which needs root.
TEST_F(PublishWebmapTest, PublishesToAWebSpace) {
  if (getuid() != 0) GTEST_SKIP() << "sshd and vsftpd need root";
  SftpServer sftp;
  SystemAccount account;
  FtpServer ftp(true);
  ScopedTempDir home;
  UserFiles userFiles(home.path());
  userFiles.netrc("machine 127.0.0.1 login " + account.user() + " password \"" +
                  account.password() + "\"\nmachine 127.0.0.1 login " +
                  ftp.user() + " password \"" + ftp.password() + "\"\n");
  home.write(userOptionFile(), "[zelkor-generator]\npublish-host-key=" +
                                   sftp.fingerprint() + "\npublish-ca-file=" +
                                   pathAsShown(ftp.authority()) + "\n");
  moreEnvironment_ = optionHome(home.path(), {});
  std::string outputs;
  const struct {
    std::string url;
    std::string page;  // where the server keeps it
  } targets[] = {
      {"sftp://" + account.user() + "@127.0.0.1:" + std::to_string(sftp.port()) +
           "/~/www/",
       account.home() + "/www/webmap.html"},
      {"ftp://" + ftp.user() + "@127.0.0.1:" + std::to_string(ftp.port()) + "/www/",
       ftp.home() + "/www/webmap.html"},
  };
  for (const auto& target : targets) {
    for (int turn = 1; turn <= 2; ++turn) {
      writeGameDb(gameDbWithMap(2, 3, [turn](int i) {
        HexValues f = plainHex(i, 3);
        if (i == 0) f.politicalControl = static_cast<uint8_t>(turn);
        return f;
      }));
      const ToolRun r = publish(dir_.path(), {".", target.url});
      EXPECT_EQ(0, r.exitCode) << target.url << r.out << r.err;
      EXPECT_NE(std::string::npos,
                r.out.find("Info:   Wrote " + target.url + "webmap.html: 6 hexes drawn."))
          << target.url << r.out;
      const auto kept = readTurnHistory(readWholeFile(target.page));
      ASSERT_TRUE(kept.ok() && kept.value()) << target.url;
      EXPECT_EQ(static_cast<size_t>(turn), kept.value()->turns.size()) << target.url;
      outputs += r.out + r.err;
    }
  }
  // A run with a password in its URL, and one whose login is refused.
  const std::string inUrl = "Url-Secret-4711";
  const ToolRun refused = publish(
      dir_.path(), {".", "sftp://" + account.user() + ":" + inUrl +
                             "@127.0.0.1:" + std::to_string(sftp.port()) +
                             "/~/www/"});
  EXPECT_EQ(2, refused.exitCode) << refused.out << refused.err;
  userFiles.netrc("machine 127.0.0.1 login " + ftp.user() +
                  " password \"Wrong-Secret-0815\"\n");
  const ToolRun wrong = publish(dir_.path(), {".", targets[1].url});
  EXPECT_EQ(247, wrong.exitCode) << wrong.out << wrong.err;
  outputs += refused.out + refused.err + wrong.out + wrong.err;
  // No password, right or wrong, in any output or in the log, which only
  // its owner may read.
  const std::string log = readWholeFile(defaultLog());
  ASSERT_NE(std::string::npos, log.find("publish-webmap: ended with status"));
  for (const std::string& password :
       {account.password(), ftp.password(), inUrl,
        std::string("Wrong-Secret-0815")}) {
    EXPECT_EQ(std::string::npos, outputs.find(password)) << password;
    EXPECT_EQ(std::string::npos, log.find(password)) << password;
  }
  if (!testingWindowsPrograms()) {
    struct stat logFile {};
    ASSERT_EQ(0, stat(defaultLog().c_str(), &logFile));
    EXPECT_EQ(0600u, logFile.st_mode & 0777);
  }
}

// The script, the save folder and the web folder where Windows keeps
// programs and games: C:\Program Files (x86)\..., under names that hold
// blanks, ( ), & ^ and !; config.txt names the game database by its whole
// path in quotes, as Explorer's "Copy as path" gives it. The save folder is
// only read, so that one the task's account may not write to works. (On
// Linux the same names, in the test's folder.)
TEST_F(PublishWebmapTest, PathsUnderProgramFilesX86) {
  const std::string driveC = wineDriveC();
  const std::string programFiles =
      (driveC.empty() ? dir_.path() : driveC) + "/Program Files (x86)";
  const std::string top =
      programFiles + "/Quarrion " + database_ + " (x86) & Co ^!";
  const std::string programs = top + "/Zelkor (x86) & ^!";
  const std::string saves = top + "/Saved Games (x86) & ^!";
  const std::string www = top + "/www (x86) & ^!";
  std::filesystem::create_directories(saves);
  std::filesystem::create_directories(www);
  std::string script = kLinuxScript;
  if (!driveC.empty()) {
    std::filesystem::create_directories(programs);
    for (const auto& entry :
         std::filesystem::directory_iterator(windowsFolder())) {
      const std::string file = entry.path().filename().string();
      if (entry.is_regular_file() &&
          (file.size() > 4 && (file.substr(file.size() - 4) == ".exe" ||
                               file.substr(file.size() - 4) == ".dll" ||
                               file.substr(file.size() - 4) == ".cmd"))) {
        std::filesystem::copy_file(entry.path(), programs + "/" + file);
      }
    }
    script = programs + "/publish-webmap.cmd";
  }
  std::filesystem::copy_file(dir_.file("game.db"), saves + "/My Game (1).db");
  // config.txt as the fixture wrote it, its first word the quoted path.
  const std::string config = readWholeFile(dir_.file("config.txt"));
  {
    std::ofstream out(saves + "/config.txt", std::ios::binary);
    out << quotedPath(saves + "/My Game (1).db")
        << config.substr(config.find(' ')) << "\r\n";
  }
  const std::map<std::string, std::string> savesBefore = folderState(saves);
  for (const Start start : starts()) {
    for (const std::string& target : {www + "/", www + "/webmap.html"}) {
      const std::string name = target + ", " + nameOf(start);
      std::filesystem::remove(www + "/webmap.html");
      ToolRun r;
      if (driveC.empty()) {
        ToolOptions o = toolOptions(linuxEnvironment(), {saves, target});
        o.program = script;
        o.deadline = std::chrono::seconds(30);
        r = runTool(dir_.path(), o);
      } else {
        r = publish(dir_.path(), {saves, target}, start, script);
      }
      EXPECT_EQ(0, r.exitCode) << name << r.out << r.err;
      EXPECT_NE(std::string::npos, r.out.find(kComplete)) << name << r.out;
      EXPECT_NE(std::string::npos,
                readWholeFile(www + "/webmap.html")
                    .find("Webmap: map of 3 columns x 2 rows, 6 hexes drawn"))
          << name;
      EXPECT_EQ(std::vector<std::string>{"webmap.html"}, namesIn(www)) << name;
    }
  }
  EXPECT_EQ(savesBefore, folderState(saves)) << "the save folder is only read";
  std::filesystem::remove_all(top);
}

// A page that cannot be put in place (here a folder stands where the page
// goes) is no success: the status is the map page's -6, its words and the
// script's name the page, and nothing is left beside it.
TEST_F(PublishWebmapTest, PageNotPutInPlaceIsNoSuccess) {
  std::filesystem::create_directories(dir_.file("www/webmap.html/held"));
  const std::string shown = testingWindowsPrograms() ? "-6" : "250";
  for (const Start start : starts()) {
    const ToolRun r = publish(dir_.path(), {".", "www"}, start);
    EXPECT_EQ(250, r.exitCode) << nameOf(start) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(kComplete)) << nameOf(start);
    EXPECT_NE(std::string::npos,
              r.out.find("Fatal:  The map page was not written: cannot "
                         "replace " +
                         pathAsShown(dir_.file("www/webmap.html"))))
        << nameOf(start) << r.out;
    EXPECT_NE(std::string::npos,
              r.err.find("publish-webmap: zelkor-map-page ended with status " +
                         shown + "; nothing was published to "))
        << nameOf(start) << r.err;
    EXPECT_EQ(std::vector<std::string>{"webmap.html"}, namesIn(dir_.file("www")))
        << nameOf(start);
  }
}

// Windows' cmd expands a whole bracketed block before it runs it, so that a
// ")" in an expanded path ends the block early ("... was unexpected at this
// time"); Wine's cmd runs the block as it reads it and cannot show that.
// The rule that keeps it out, over the script's text: no bracketed block,
// every path expansion inside double quotes, no delayed expansion (a "!" in
// a path would vanish).
std::vector<std::string> pathRuleBreaks(const std::string& script) {
  static const std::regex kPathExpansion(
      R"(%~[a-z]*[0-9]|%(folder|target|page|pageFolder|generator|mappage|log|logFolder|stampFile)(:[^%]*)?%|%%~[a-z]+[A-Z])");
  std::vector<std::string> breaks;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 4, "rem ") == 0 ||
        (line.compare(start, 3, "rem") == 0 && line.size() == start + 3)) {
      continue;
    }
    if (line.find("EnableDelayedExpansion") != std::string::npos ||
        line.back() == '(' || line[start] == ')') {
      breaks.push_back(line);
      continue;
    }
    for (std::sregex_iterator it(line.begin(), line.end(), kPathExpansion), end;
         it != end; ++it) {
      const size_t at = static_cast<size_t>(it->position());
      const size_t quotes = static_cast<size_t>(
          std::count(line.begin(), line.begin() + static_cast<long>(at), '"'));
      if (quotes % 2 == 0) {
        breaks.push_back(line);
        break;
      }
    }
  }
  return breaks;
}

TEST(PublishWebmapScriptTest, PathsStayQuotedAndOutOfBlocks) {
  // The rule knows a break when it sees one: the lines of the script that
  // broke on "C:\Program Files (x86)\...".
  const std::string kBroken =
      "if not exist \"%~1\\config.txt\" (\r\n"
      "  >&2 echo publish-webmap: no config.txt in %~1\r\n"
      ")\r\n"
      ">&2 echo publish-webmap: no folder %~dp2\r\n"
      "set \"x=%folder%\" & echo %folder%\r\n"
      "setlocal EnableDelayedExpansion\r\n"
      "rem a remark may say (, %~1 and EnableDelayedExpansion\r\n"
      ">&2 echo publish-webmap: no config.txt in \"%folder%\"\r\n"
      "for %%I in (\"%page%\") do set \"pageFolder=%%~dpI\"\r\n";
  EXPECT_EQ((std::vector<std::string>{
                "if not exist \"%~1\\config.txt\" (",
                "  >&2 echo publish-webmap: no config.txt in %~1",
                ")",
                ">&2 echo publish-webmap: no folder %~dp2",
                "set \"x=%folder%\" & echo %folder%",
                "setlocal EnableDelayedExpansion",
            }),
            pathRuleBreaks(kBroken));
  const std::string script = readWholeFile(kWindowsScript);
  EXPECT_EQ(std::vector<std::string>{}, pathRuleBreaks(script));
  EXPECT_NE(std::string::npos,
            script.find("setlocal EnableExtensions DisableDelayedExpansion"));
}

}  // namespace
