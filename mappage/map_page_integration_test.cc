// zelkor-map-page against the real server: the page of a webmap the
// generator wrote, of one with a row missing, and no page at all where
// there is no webmap.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mappage/turn_history.h"
#include "test_support/private_server.h"
#include "test_support/webmap_run_fixture.h"

namespace {

// The text a short row's value takes at a place, read from the page's data
// (v: per value a store [texts, digits] or null) as the page's script reads
// it: the place's number in the store's texts, in digits of 62 of equal
// width.
std::string storedText(const std::string& html, int value, int place,
                       int places) {
  static const std::string kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  size_t at = html.find(",v:[") + 4;
  // A store [["text",...],"digits"]: where its texts end, where its digits
  // begin and end.
  const auto parts = [&html](size_t store) {
    const size_t textsEnd = html.find("],\"", store);
    return std::make_tuple(textsEnd, textsEnd + 3, html.find('"', textsEnd + 3));
  };
  for (int v = 0; v < value; ++v) {
    at = html.compare(at, 4, "null") == 0 ? at + 5
                                          : std::get<2>(parts(at)) + 3;
  }
  const auto [textsEnd, digits, digitsEnd] = parts(at);
  std::vector<std::string> texts;
  for (size_t t = at + 3; t < textsEnd; t = html.find('"', t) + 3) {
    texts.push_back(html.substr(t, html.find('"', t) - t));
  }
  const size_t width = (digitsEnd - digits) / places;
  size_t number = 0;
  for (size_t k = 0; k < width; ++k) {
    number = number * 62 + kDigits.find(html[digits + place * width + k]);
  }
  return number < texts.size() ? texts[number] : "(none)";
}

class MapPageRunTest : public WebmapRunTest {
 protected:
  ToolRun runMapPage(const std::vector<std::string>& args = {}) {
    ToolOptions options = toolOptions(env_, args);
    options.program = mapPagePath();
    return runTool(dir_.path(), options);
  }
  std::string page() { return readWholeFile(dir_.file("webmap.html")); }
};

// The standings of the largest map, one row per control value, add up to
// what the webmap holds, as a query of the webmap adds it up.
TEST_F(MapPageRunTest, StandingsOfTheLargestMapAddUpTheWebmap) {
  writeGameDb(gameDbWithMap(127, 127, [](int i) {
    HexValues f = plainHex(i, 127);
    if (i % 13 == 0) f.politicalControl = 15;
    return f;
  }));
  ASSERT_EQ(0, run().exitCode);
  ASSERT_EQ(0, runMapPage().exitCode);
  const std::string html = page();

  // The page's rows: the name's text, then the numbers, cell by cell.
  std::map<std::string, std::vector<std::string>> shown;
  const std::string rowStart = "<tr><th scope=\"row\">";
  for (size_t at = html.find(rowStart); at != std::string::npos;
       at = html.find(rowStart, at + 1)) {
    const std::string row = html.substr(at, html.find("</tr>", at) - at);
    std::vector<std::string> cells;
    std::string text;
    bool inTag = false;
    for (char c : row) {
      if (c == '<') {
        inTag = true;
        if (!text.empty()) cells.push_back(text);
        text.clear();
      } else if (c == '>') {
        inTag = false;
      } else if (!inTag) {
        text += c;
      }
    }
    ASSERT_EQ(6u, cells.size()) << row;
    shown[cells[0]] = {cells.begin() + 1, cells.end()};
  }

  const Rows added = query(
      "SELECT PoliticalControl, COUNT(*), SUM(PlanetType <> 0), "
      "SUM(StarbaseType <> 0), SUM(CurrentEconomicPoints), "
      "SUM(CurrentVictoryPoints) FROM maphex GROUP BY PoliticalControl",
      database_, socket_);
  ASSERT_EQ(10u, added.size());  // empires 0 to 8, and 15
  long hexes = 0;
  for (const std::vector<std::string>& r : added) {
    const int control = std::stoi(r[0]);
    const std::string name = control <= 8 ? "Empire " + r[0]
                             : control == 15 ? "No control"
                                             : "Other value " + r[0];
    EXPECT_EQ((std::vector<std::string>{r.begin() + 1, r.end()}), shown[name])
        << name;
    hexes += std::stol(r[1]);
  }
  EXPECT_EQ(10u, shown.size());
  EXPECT_EQ(16129, hexes);
}

TEST_F(MapPageRunTest, DrawsOneHexagonPerRowWithHeadingAndLegend) {
  writeGameDb(plainGameDb(12, 20));
  ASSERT_EQ(0, run().exitCode);
  const ToolRun r = runMapPage();
  EXPECT_EQ("Info:   Wrote webmap.html: 240 hexes drawn.\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.exitCode);
  const std::string html = page();
  // Every hex as the tool writes it: each ID its place's number (""), the
  // place's X and Y (null), no place without a row, no whole row.
  EXPECT_NE(std::string::npos, html.find(",v:[[[\"\"],\"\"],null,null,["));
  EXPECT_NE(std::string::npos, html.find(",p:\"\",d:\"\"}"));
  // Hex 239 of the plain map (X 19, Y 11, the last place), its values as
  // the script reads them.
  const char* const kHex239[] = {"5", "16384", "0", "16", "5", "8"};
  for (int value = 3; value < 9; ++value) {
    EXPECT_EQ(kHex239[value - 3], storedText(html, value, 239, 240)) << value;
  }
  EXPECT_NE(std::string::npos,
            html.find("<h1>Webmap: map of 20 columns x 12 rows, 240 hexes "
                      "drawn</h1>"));
  EXPECT_NE(std::string::npos, html.find("<h3>Political control</h3>"));
  EXPECT_NE(std::string::npos, html.find("Empire 5"));
  EXPECT_EQ(std::string::npos, html.find("class=\"warning\""));
  struct stat info {};
  ASSERT_EQ(0, stat(dir_.file("webmap.html").c_str(), &info));
  EXPECT_EQ(0644u, info.st_mode & 0777) << "readable by the web server";
}

// Turns as an admin's runs make them: two runs of a 20 x 12 map, 7 hexes
// changing hands between them, each followed by the page: the page carries
// both turns, the older with those 7 hexes as they were. The same webmap
// again adds no turn; a map of another size starts afresh, and so do turns
// that cannot be read, each with a line that says so.
TEST_F(MapPageRunTest, TurnsAreCarriedFromThePageReplaced) {
  const auto map = [](int columns, bool moved) {
    return gameDbWithMap(12, columns, [columns, moved](int i) {
      HexValues f = plainHex(i, columns);
      if (moved && i >= 40 && i < 47) {
        f.politicalControl = static_cast<uint8_t>((i + 1) % 9);
      }
      return f;
    });
  };
  writeGameDb(map(20, false));
  ASSERT_EQ(0, run().exitCode);
  ASSERT_EQ("Info:   Wrote webmap.html: 240 hexes drawn.\n", runMapPage().out);
  writeGameDb(map(20, true));
  ASSERT_EQ(0, run().exitCode);
  const ToolRun second = runMapPage();
  EXPECT_EQ("Info:   Wrote webmap.html: 240 hexes drawn.\n", second.out);
  auto read = readTurnHistory(page());
  ASSERT_TRUE(read.ok() && read.value());
  ASSERT_EQ(2u, read.value()->turns.size());
  const auto& was = read.value()->turns[1].differences;
  ASSERT_EQ(7u, was.size());
  for (size_t k = 0; k < was.size(); ++k) {
    EXPECT_EQ(40 + k, was[k].first);
    EXPECT_EQ(std::to_string((40 + k) % 9), was[k].second.control);
    EXPECT_EQ(std::to_string((41 + k) % 9),
              read.value()->newest[40 + k].control);
  }

  // The same page as the version before wrote it, each place of the older
  // turn in decimal with ":" ("40:" where this version writes "0e", two
  // digits of 62 for the 240 places): its turns go on, written anew.
  std::string older = page();
  const size_t line = older.find("\nwas 0e");
  ASSERT_NE(std::string::npos, line);
  ASSERT_EQ('\n', older[line + 5 + 7 * 5]);
  std::string decimal = "\nwas";
  for (size_t k = 0; k < 7; ++k) {
    decimal += " " + std::to_string(40 + k) + ":" +
               older.substr(line + 5 + 5 * k + 2, 3);
  }
  older.replace(line, 5 + 7 * 5, decimal);
  older.replace(older.find("zelkor-turns 2"), 14, "zelkor-turns 1");
  dir_.write("webmap.html", older);
  EXPECT_EQ("Info:   Wrote webmap.html: 240 hexes drawn.\n", runMapPage().out);
  const auto carried = readTurnHistory(page());
  ASSERT_TRUE(carried.ok() && carried.value());
  ASSERT_EQ(2u, carried.value()->turns.size());
  EXPECT_EQ(was, carried.value()->turns[1].differences);
  EXPECT_NE(std::string::npos, page().find("\nzelkor-turns 2\n"));

  ASSERT_EQ(0, runMapPage().exitCode);
  read = readTurnHistory(page());
  ASSERT_TRUE(read.ok() && read.value());
  EXPECT_EQ(2u, read.value()->turns.size());

  writeGameDb(map(21, true));
  ASSERT_EQ(0, run().exitCode);
  EXPECT_EQ(
      "Info:   The map's size changed: the turns kept in webmap.html start "
      "afresh with this one.\n"
      "Info:   Wrote webmap.html: 252 hexes drawn.\n",
      runMapPage().out);
  read = readTurnHistory(page());
  ASSERT_TRUE(read.ok() && read.value());
  EXPECT_EQ(1u, read.value()->turns.size());

  std::string html = page();
  html.replace(html.find("zelkor-turns 2"), 14, "zelkor-turns 7");
  dir_.write("webmap.html", html);
  const ToolRun unreadable = runMapPage();
  EXPECT_EQ(
      "Info:   The turns kept in webmap.html could not be read: they start "
      "afresh with this one.\n"
      "Info:   Wrote webmap.html: 252 hexes drawn.\n",
      unreadable.out);
  EXPECT_EQ(0, unreadable.exitCode);
  read = readTurnHistory(page());
  ASSERT_TRUE(read.ok() && read.value());
  EXPECT_EQ(1u, read.value()->turns.size());
}

// names.txt beside config.txt, saved by Notepad: its names on the page; a
// line that cannot be read is named with its number and left out, and the
// page is drawn all the same.
TEST_F(MapPageRunTest, NamesFileBesideConfigNamesTheEmpires) {
  writeGameDb(plainGameDb(12, 20));
  ASSERT_EQ(0, run().exitCode);
  dir_.write("names.txt",
             "\xEF\xBB\xBF# Game 12\r\nempire 5 The Kel Republic\r\n"
             "empires 6 Typo\r\nterrain 64 Asteroid field\r\n");
  const ToolRun r = runMapPage();
  EXPECT_EQ(
      "Info:   names.txt, line 3: 'empires' names nothing: begin the line "
      "with game, empire, terrain, planet or starbase; the line is left "
      "out.\n"
      "Info:   Wrote webmap.html: 240 hexes drawn.\n",
      r.out);
  EXPECT_EQ(0, r.exitCode);
  const std::string html = page();
  EXPECT_NE(std::string::npos,
            html.find("</span>The Kel Republic (Empire 5)</button></li>"));
  EXPECT_NE(std::string::npos,
            html.find("<li><b>6</b>: Asteroid field (TerrainType 64)</li>"));
  EXPECT_NE(std::string::npos, html.find("</span>Empire 6</button></li>"));

  dir_.write("names.txt", std::string("\xFF\xFE" "e\0m\0", 6));
  EXPECT_EQ(
      "Info:   names.txt: saved as UTF-16 (Notepad's \"Unicode\"): save it as "
      "UTF-8; no name is used.\n"
      "Info:   Wrote webmap.html: 240 hexes drawn.\n",
      runMapPage().out);
}

TEST_F(MapPageRunTest, RowMissingGivesTheWarningLine) {
  ASSERT_EQ(0, run().exitCode);
  execute("DELETE FROM maphex WHERE ID = 4", database_);
  const ToolRun r = runMapPage({"--output", "other.html"});
  EXPECT_EQ(
      "Info:   Wrote other.html: 5 hexes drawn (the webmap is not "
      "complete).\n",
      r.out);
  EXPECT_EQ(0, r.exitCode);
  EXPECT_NE(std::string::npos,
            readWholeFile(dir_.file("other.html"))
                .find("<p class=\"warning\">Warning: The webmap holds 5 hex "
                      "rows, but its map of 3 x 2 has 6 hexes.</p>"));
}

TEST_F(MapPageRunTest, NoWebmapLeavesAnExistingPageAlone) {
  dir_.write("webmap.html", "yesterday's page");
  const ToolRun r = runMapPage();
  EXPECT_EQ(251, r.exitCode);  // -5
  EXPECT_EQ("Fatal:  No webmap to draw in the database '" + database_ +
                "': Unknown database '" + database_ +
                "'\n"
                "        Run zelkor-generator first, or check the database "
                "name in config.txt.\n"
                "        webmap.html was not written.\n",
            r.out);
  EXPECT_EQ("yesterday's page", page());

  // A database without the webmap's tables.
  execute("CREATE DATABASE `" + database_ + "`");
  const ToolRun noTables = runMapPage();
  EXPECT_EQ(251, noTables.exitCode);
  EXPECT_NE(std::string::npos, noTables.out.find("doesn't exist"))
      << noTables.out;
  EXPECT_EQ("yesterday's page", page());
}

TEST_F(MapPageRunTest, OptionsAndUnreachableServer) {
  const ToolRun help = runMapPage({"--help"});
  EXPECT_EQ(0, help.exitCode);
  EXPECT_EQ(0u, help.out.find("Usage: zelkor-map-page [--output FILE|URL]\n"))
      << help.out;
  // Where a Windows admin looks for help.
  const ToolRun slashHelp = runMapPage({"/?"});
  EXPECT_EQ(0, slashHelp.exitCode);
  EXPECT_EQ(help.out, slashHelp.out);
  EXPECT_NE(std::string::npos, help.out.find("  --help, /?     show this text\n"));
  // Every line fits a console 80 wide without wrapping, as Windows opens
  // one: 79 characters at most.
  std::istringstream helpLines(help.out);
  for (std::string line; std::getline(helpLines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 79u) << line;
  }
  // The statuses as the system's shell shows them: %ERRORLEVEL% keeps the
  // whole status, a POSIX shell its low 8 bits.
  EXPECT_NE(std::string::npos,
            help.out.find(testingWindowsPrograms()
                              ? " -2 server unreachable;"
                              : " 254 (-2) server unreachable;"))
      << help.out;
  EXPECT_EQ(std::string::npos, help.out.find(testingWindowsPrograms() ? "254" : " -2 "));
  const ToolRun version = runMapPage({"--version"});
  EXPECT_EQ("zelkor-map-page " ZELKOR_VERSION "\n", version.out);
  const ToolRun wrong = runMapPage({"--colour"});
  EXPECT_EQ(2, wrong.exitCode);
  EXPECT_EQ(0u, wrong.err.find("zelkor-map-page: unknown option '--colour'"));

  // No webmap yet: nothing is written under the name --output= gives.
  const ToolRun noWebmap = runMapPage({"--output=x.html"});
  EXPECT_EQ(251, noWebmap.exitCode) << noWebmap.out;
  EXPECT_NE(std::string::npos, noWebmap.out.find("x.html was not written."));

  // No server where the program looks: a socket with nothing behind it, or
  // for the Windows programs (which reach the server over TCP) a free port.
  ToolOptions gone = toolOptions(
      {testingWindowsPrograms()
           ? "MYSQL_TCP_PORT=" + std::to_string(freeLoopbackPort())
           : "MYSQL_UNIX_PORT=" + dir_.file("none.sock")});
  gone.program = mapPagePath();
  const ToolRun r = runTool(dir_.path(), gone);
  EXPECT_EQ(254, r.exitCode);  // -2
  EXPECT_EQ(0u, r.out.find("Fatal:  Cannot connect to the MySQL server on host "
                           "'localhost': "));
}

// A page named in any language is written under that name, and the line
// that names it shows it as given, in UTF-8: on Windows too, whose ANSI code
// page (1252) has no Cyrillic letter and no Ł.
TEST_F(MapPageRunTest, PageNamedInAnyLanguage) {
  ASSERT_EQ(0, run().exitCode);
  const std::string kNames[] = {
      "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.html",   // Карта
      "Karte_\xC5\x81\xC3\xB3" "d\xC5\xBA.html",             // Łódź
      "Karte_M\xC3\xA4rz.html",                              // März
  };
  for (const std::string& name : kNames) {
    const ToolRun r = runMapPage({"--output", name});
    EXPECT_EQ(0, r.exitCode) << name << r.out;
    EXPECT_EQ("Info:   Wrote " + name + ": 6 hexes drawn.\n", r.out);
    EXPECT_NE(std::string::npos,
              readWholeFile(dir_.file(name)).find("6 hexes drawn</h1>"))
        << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("webmap.html")));
}

TEST_F(MapPageRunTest, ConfigurationStatusesAreTheGenerators) {
  dir_.write("config.txt", "only three words");
  EXPECT_EQ(98, runMapPage().exitCode);
  ScopedTempDir empty;
  ToolOptions options;
  options.program = mapPagePath();
  EXPECT_EQ(97, runTool(empty.path(), options).exitCode);
}

}  // namespace
