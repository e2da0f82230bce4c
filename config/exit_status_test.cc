// The one table of exit statuses against every place that lists them: the
// statuses page of the docs (each program's section, with the low 8 bits a
// POSIX shell sees), the manual pages, and the README's list. Each entry
// there must be the table's status and begin with the table's meaning for
// that program; the Windows guide README.txt is made from the docs.
#include "config/exit_status.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(ZELKOR_SOURCE_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// status -> what the place says of it (its meaning text, or "" where the
// place lists numbers only).
using Listing = std::map<int, std::string>;

// The table's statuses of one program, each with its meaning.
Listing fromTable(unsigned user) {
  Listing listing;
  for (const ExitStatusEntry& entry : kExitStatuses) {
    if ((entry.users & user) == 0) continue;
    listing[entry.status] = user == kByGenerator ? entry.generatorMeaning
                                                 : entry.mapPageMeaning;
  }
  return listing;
}

// The rows of the table in the section of docs/statuses.md that begins
// with heading: "| -2 | 254 | Meaning |", checked for the low 8 bits.
Listing statusesPageSection(const std::string& heading) {
  std::istringstream in(fileText("docs/statuses.md"));
  static const std::regex kRow(R"(^\| (-?[0-9]+) \| ([0-9]+) \| (.*) \|$)");
  Listing listing;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSection = line == heading;
    std::smatch row;
    if (!inSection || !std::regex_match(line, row, kRow)) continue;
    const int status = std::stoi(row[1]);
    EXPECT_EQ(status & 0xFF, std::stoi(row[2])) << line;
    listing[status] = row[3];
  }
  return listing;
}

// The EXIT STATUS section of a manual page: ".B 0" or ".BR \-2 " (254)"
// after ".TP", and the text on the lines after it.
Listing manualPage(const std::string& name) {
  const std::string text = fileText(name);
  const size_t start = text.find(".SH EXIT STATUS\n");
  EXPECT_NE(std::string::npos, start) << name;
  const size_t end = text.find("\n.SH ", start + 1);
  std::istringstream in(text.substr(start, end - start));
  static const std::regex kStatus(
      R"re(^\.BR? \\?(-?[0-9]+)(?: " \(([0-9]+)\)")?$)re");
  Listing listing;
  std::string line;
  int current = 0;
  bool inEntry = false;
  while (std::getline(in, line)) {
    std::smatch status;
    if (line == ".TP") {
      inEntry = false;
    } else if (std::regex_match(line, status, kStatus)) {
      std::string number = status[1];
      current = std::stoi(number);
      if (status[2].matched) {
        EXPECT_EQ(current & 0xFF, std::stoi(status[2])) << line;
      }
      listing[current] = "";
      inEntry = true;
    } else if (inEntry) {
      listing[current] += (listing[current].empty() ? "" : " ") + line;
    }
  }
  return listing;
}

// The README's "(-1, -2, ...; docs/statuses.md)": the generator's failures.
Listing readmeList() {
  const std::string text = fileText("README.md");
  static const std::regex kList(R"(\(((?:-[0-9]+, )*-[0-9]+);\s*\n?\s*\[docs/statuses\.md\])");
  std::smatch list;
  Listing listing;
  if (!std::regex_search(text, list, kList)) return listing;
  std::istringstream numbers(list[1]);
  std::string number;
  while (std::getline(numbers, number, ',')) listing[std::stoi(number)] = "";
  return listing;
}

std::string lowered(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return text;
}

// Every status of the table is listed, and no other; each entry begins
// with the table's meaning (any case, code marks aside), then ':' or '.'
// or ' (' (or stands alone, where the place lists numbers only).
void expectListing(const Listing& table, const Listing& listed,
                   const std::string& place, bool numbersOnly = false) {
  std::vector<int> tableStatuses, listedStatuses;
  for (const auto& [status, meaning] : table) tableStatuses.push_back(status);
  for (const auto& [status, text] : listed) listedStatuses.push_back(status);
  EXPECT_EQ(tableStatuses, listedStatuses) << place;
  if (numbersOnly) return;
  for (const auto& [status, text] : listed) {
    const auto found = table.find(status);
    if (found == table.end()) continue;
    const std::string meaning = lowered(found->second);
    const std::string said = lowered(text);
    const bool begins = said.rfind(meaning, 0) == 0 &&
                        (said.size() == meaning.size() ||
                         std::string(":.(").find(said[meaning.size()]) !=
                             std::string::npos ||
                         said.compare(meaning.size(), 2, " (") == 0);
    EXPECT_TRUE(begins) << place << ", status " << status << ": \"" << text
                        << "\" does not begin with \"" << found->second << "\"";
  }
}

// The Last Run Result table of docs/windows.md: "| 0xFFFFFFFE | -2 |
// Meaning |", each code checked against its status as 32 bits.
Listing lastRunResults() {
  std::istringstream in(fileText("docs/windows.md"));
  static const std::regex kRow(R"(^\| 0x([0-9A-F]+) \| (-?[0-9]+) \| (.*) \|$)");
  Listing listing;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch row;
    if (!std::regex_match(line, row, kRow)) continue;
    const int status = std::stoi(row[2]);
    EXPECT_EQ(static_cast<uint32_t>(status),
              static_cast<uint32_t>(std::stoul(row[1], nullptr, 16)))
        << line;
    listing[status] = row[3];
  }
  return listing;
}

TEST(ExitStatusTest, EveryListOfStatusesIsTheTables) {
  const Listing generator = fromTable(kByGenerator);
  const Listing mapPage = fromTable(kByMapPage);
  expectListing(generator, statusesPageSection("## zelkor-generator"),
                "docs/statuses.md, zelkor-generator");
  expectListing(mapPage, statusesPageSection("## zelkor-map-page"),
                "docs/statuses.md, zelkor-map-page");
  expectListing(generator, manualPage("man/zelkor-generator.1"),
                "man/zelkor-generator.1");
  expectListing(mapPage, manualPage("man/zelkor-map-page.1"),
                "man/zelkor-map-page.1");
  Listing failures = generator;
  failures.erase(kExitCompleted);
  expectListing(failures, readmeList(), "README.md", true);
}

// Task Scheduler shows a status as a code: the guide translates every
// failure of both programs, and the publish script's own 2 and 3.
TEST(ExitStatusTest, LastRunResultCodesAreTheStatuses) {
  Listing failures = fromTable(kByMapPage);
  for (const auto& [status, meaning] : fromTable(kByGenerator)) {
    failures[status] = meaning;
  }
  Listing codes = lastRunResults();
  EXPECT_TRUE(codes.count(0) && codes.count(2) && codes.count(3));
  for (const int script : {0, 2, 3}) {
    failures.erase(script);
    codes.erase(script);
  }
  expectListing(failures, codes, "docs/windows.md, Last Run Result");
}

// The checks above know a wrong list when they see one.
TEST(ExitStatusTest, AWrongListIsCaught) {
  const Listing table = {{-1, "game database unreadable"}, {-3, "x"}};
  const Listing drifted = {{-1, "Game database unreadable: ..."}, {-4, "x"}};
  const Listing otherMeaning = {{-1, "The game database is gone."},
                                {-3, "x."}};
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::
            INTERCEPT_ONLY_CURRENT_THREAD,
        &failures);
    expectListing(table, drifted, "drifted");
    expectListing(table, otherMeaning, "other meaning");
  }
  ASSERT_EQ(2, failures.size());
  EXPECT_NE(std::string::npos,
            std::string(failures.GetTestPartResult(0).message()).find("drifted"));
  EXPECT_NE(std::string::npos,
            std::string(failures.GetTestPartResult(1).message())
                .find("does not begin with \"game database unreadable\""));
}

}  // namespace
