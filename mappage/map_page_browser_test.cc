// The map page as a player uses it: Debian's Chromium, driven with real
// input events by map_page_browser_test.js (puppeteer-core, installed by
// scripts/install-deps into build-node/), opens the page of a small known
// map on a phone and a desktop window and zooms, pans, clicks, taps, goes
// to a hex and reads colours; and the page of the largest map, whose
// colours it reads and whose hexes it clicks, also as a browser without
// WebAssembly draws it.
#include <gtest/gtest.h>

#include "mappage/map_page.h"
#include "test_support/temp_dir.h"
#include "test_support/tool_runner.h"

namespace {

// A map that map_page_browser_test.js knows: 20 x 12 hexes, and 127 x 127.
WebmapContent knownMap(int columns, int rows) {
  const char* const kControls[] = {"0", "3", "6", "15", "8", "1", "9"};
  WebmapContent webmap;
  webmap.descriptions = {
      {"777777", std::to_string(columns), std::to_string(rows)}};
  for (int i = 0; i < columns * rows; ++i) {
    webmap.hexes.push_back({std::to_string(i), std::to_string(i % columns),
                            std::to_string(i / columns), kControls[i % 7],
                            "8192", i % 5 == 0 ? "4" : "0",
                            i % 7 == 0 ? "2" : "0", "1", "1", "2", "2", "1",
                            "1", "", ""});
  }
  return webmap;
}

// A map whose columns and rows run through 0: X from -3 to 2, Y from -2 to
// 1, every hex without control but (-3, -1), empire 0's, and (1, -2),
// empire 3's.
WebmapContent mapAroundZero() {
  WebmapContent webmap;
  webmap.descriptions = {{"777777", "6", "4"}};
  int id = 0;
  for (int y = -2; y <= 1; ++y) {
    for (int x = -3; x <= 2; ++x) {
      const std::string control = x == -3 && y == -1 ? "0"
                                  : x == 1 && y == -2 ? "3"
                                                      : "15";
      webmap.hexes.push_back({std::to_string(id++), std::to_string(x),
                              std::to_string(y), control, "8192", "0", "0",
                              "1", "1", "2", "2", "1", "1", "", ""});
    }
  }
  return webmap;
}

// Names as long as names.txt takes (60 characters) for empires 3 and 6,
// one with blanks and one without.
PageNames longNames() {
  PageNames names;
  names.empires = {
      {"3", "The Most Serene and Everlasting Dominion of the Four Reaches"},
      {"6", "Xanthoria-Veldt-Corsair-Syndicate-of-the-Nine-Burning-Comets"}};
  return names;
}

// Runs a node script of this folder, driving a browser, on the pages
// written in dir, and expects each of its checks to pass.
void expectEveryCheckPasses(const ScopedTempDir& dir, const char* script,
                            std::vector<std::string> pages,
                            std::chrono::seconds deadline) {
  pages.insert(pages.begin(),
               std::string(ZELKOR_SOURCE_DIR "/mappage/") + script);
  ToolOptions options = toolOptions(
      {"NODE_PATH=" ZELKOR_SOURCE_DIR "/build-node/node_modules"}, pages);
  options.program = "node";
  options.deadline = deadline;
  const ToolRun run = runTool(dir.path(), options);
  EXPECT_EQ(0, run.exitCode) << run.out << run.err;
  std::cout << run.out;
  EXPECT_NE(std::string::npos, run.out.find("all checks passed"))
      << run.out << run.err;
}

TEST(MapPageBrowserTest, PlayerControls) {
  ScopedTempDir dir;
  const std::string page =
      dir.write("webmap.html", renderMapPage(knownMap(20, 12)).html);
  const std::string largeHtml = renderMapPage(knownMap(127, 127)).html;
  const std::string large = dir.write("large.html", largeHtml);
  // The same page as a browser that cannot run its painter has it.
  const std::string painterOpen = "var PAINTER=\"";
  const size_t painter = largeHtml.find(painterOpen);
  ASSERT_NE(std::string::npos, painter);
  const size_t painterEnd = largeHtml.find('"', painter + painterOpen.size());
  const std::string withoutPainter =
      dir.write("large-without-painter.html",
                largeHtml.substr(0, painter) + painterOpen + "\"" +
                    largeHtml.substr(painterEnd + 1));
  const std::string aroundZero =
      dir.write("around-zero.html", renderMapPage(mapAroundZero()).html);
  // Two turns of the 20 x 12 map, and a third run that finds the webmap as
  // the second left it: between the turns, 7 hexes (X 0, 1, 2, 4, 5, 6 and
  // 7 of row 2, of empires 1, 9, 0, 6, 15, 8 and 1) went to empire 3, and
  // hex 100 (X 0, Y 5) lost its planet.
  const WebmapContent before = knownMap(20, 12);
  WebmapContent after = before;
  for (int i : {40, 41, 42, 44, 45, 46, 47}) {
    after.hexes[i].politicalControl = "3";
  }
  after.hexes[100].planetType = "0";
  // With the names an admin gave empire 3 and planets of type 4.
  PageNames names;
  names.empires = {{"3", "House Aranth"}};
  names.planets = {{"4", "Garden world"}};
  const std::string turn1 =
      renderMapPage(before, "", 1765000000, names).html;
  const std::string turn2 =
      renderMapPage(after, turn1, 1765003600, names).html;
  const std::string turns = dir.write(
      "turns.html", renderMapPage(after, turn2, 1765007200, names).html);
  const std::string longNamesPage = dir.write(
      "long-names.html",
      renderMapPage(after,
                    renderMapPage(before, "", 1765000000, longNames()).html,
                    1765003600, longNames())
          .html);
  // Two turns of the largest map, 300 hexes (every 53rd from the first)
  // gone to empire 3; their turns' text is long enough to stand in pieces.
  WebmapContent largeAfter = knownMap(127, 127);
  for (int i = 0; i < 300; ++i) largeAfter.hexes[i * 53].politicalControl = "3";
  const std::string largeTurnsHtml = renderMapPage(
      largeAfter, renderMapPage(knownMap(127, 127), "", 1765000000).html,
      1765003600).html;
  ASSERT_NE(std::string::npos, largeTurnsHtml.find("class=\"turns\""));
  const std::string largeTurns = dir.write("large-turns.html", largeTurnsHtml);
  expectEveryCheckPasses(dir, "map_page_browser_test.js",
                         {page, large, withoutPainter, aroundZero, turns,
                          longNamesPage, largeTurns},
                         std::chrono::seconds(180));
}

// What Firefox lays out otherwise: the canvas against its box on a phone,
// a link's view, the standings with the turns' column and the longest
// names in their panel, the Go to boxes (map_page_firefox_test.js).
TEST(MapPageBrowserTest, FirefoxKeepsTheMapWhole) {
  ScopedTempDir dir;
  const std::string page =
      dir.write("webmap.html", renderMapPage(knownMap(20, 12)).html);
  // Two turns of the largest map, 300 hexes changing hands between them.
  const WebmapContent before = knownMap(127, 127);
  WebmapContent after = before;
  for (int i = 0; i < 300; ++i) after.hexes[i * 53].politicalControl = "3";
  const std::string large = dir.write(
      "large.html",
      renderMapPage(after,
                    renderMapPage(before, "", 1765000000, longNames()).html,
                    1765003600, longNames())
          .html);
  expectEveryCheckPasses(dir, "map_page_firefox_test.js", {page, large},
                         std::chrono::seconds(120));
}

}  // namespace
