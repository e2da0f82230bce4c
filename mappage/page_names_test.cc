/*
 * Checks readPageNames and namesFaultWords on files written the way an admin would: one
 * well-formed file, one that mixes good and bad lines, and two that are refused as a whole. For
 * each fault the tests hold its line, its kind and the order of the faults, and they hold the
 * exact words namesFaultWords gives. Any change to a message or a reading rule therefore shows up
 * here.
 */
#include "mappage/page_names.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// A file as an admin writes it in Notepad: notes, blank lines, CR LF line
// ends, blanks and tabs between the words, names of any language.
TEST(PageNamesTest, ReadsTheNamesOfEachKind) {
  // The byte-order mark sits before a note line, the file mixes tabs and runs of blanks, and the
  // two "empire 3" lines check that the later name wins.
  const NamesRead read = readPageNames(
      "\xEF\xBB\xBF# The empires of game 12\r\n"
      "empire 3 House Aranth\r\n"
      "\r\n"
      "Empire\t15   Nobody's land  \r\n"
      "   # terrain\r\n"
      "terrain 64 Asteroid field\r\n"
      "planet 4 Garden world\r\n"
      "starbase 2 Fortress\r\n"
      "empire 5 \xC3\x89mpire de L\xC3\xA9on\r\n"
      "Game  The Winter League 12  \r\n"
      "empire 3 House Aranth the Second");
  // Not one line faults: the mark, CR LF, tabs, capitalised first words and multibyte names are
  // all read.
  EXPECT_TRUE(read.faults.empty());
  // The game's name has no number: all of the line after its word.
  EXPECT_EQ("The Winter League 12", read.names.game);
  // "Nobody's land" loses its two trailing blanks, and the tab after "Empire" separates words as a
  // blank does.
  EXPECT_EQ((std::map<std::string, std::string>{
                {"3", "House Aranth the Second"},
                {"15", "Nobody's land"},
                {"5", "\xC3\x89mpire de L\xC3\xA9on"}}),
            read.names.empires);
  EXPECT_EQ((std::map<std::string, std::string>{{"64", "Asteroid field"}}),
            read.names.terrains);
  EXPECT_EQ((std::map<std::string, std::string>{{"4", "Garden world"}}),
            read.names.planets);
  EXPECT_EQ((std::map<std::string, std::string>{{"2", "Fortress"}}),
            read.names.starbases);
}

TEST(PageNamesTest, BadLinesAreNamedAndLeftOut) {
  // Good lines follow each bad one to show that reading goes on; the Latin-1 line holds a lone E9
  // byte, which no continuation bytes follow.
  const NamesRead read = readPageNames(
      "empire 3 House Aranth\n"
      "empires 4 Typo\n"
      "empire three Spelt out\n"
      "empire 03 Leading zero\n"
      "planet 4\n"
      "starbase 2 " + std::string(61, 'x') + "\n"
      "terrain 64 Caf\xE9 in Latin-1\n"
      "empire\n"
      "starbase 1 " + std::string(30, 'x') + "\xC3\xA9" + std::string(29, 'x') +
      "\n"
      "empire 6 Still read\n"
      "game\n"
      "game " + std::string(61, 'g') + "\n");
  // Each line is the file's line number from 1; the good lines and the 60-character starbase line
  // are absent from the list.
  const struct {
    size_t line;
    NamesFault::Kind kind;
    const char* words;
  } kWant[] = {
      {2, NamesFault::Kind::kWhat,
       "'empires' names nothing: begin the line with game, empire, "
       "terrain, planet or starbase; the line is left out"},
      {3, NamesFault::Kind::kNumber,
       "'three' is no whole number as the webmap holds one; the line is left "
       "out"},
      {4, NamesFault::Kind::kNumber,
       "'03' is no whole number as the webmap holds one; the line is left "
       "out"},
      {5, NamesFault::Kind::kNoName,
       "no name after the number; the line is left out"},
      {6, NamesFault::Kind::kLongName,
       "a name longer than 60 characters; the line is left out"},
      {7, NamesFault::Kind::kNotUtf8,
       "not UTF-8 text (save the file as UTF-8); the line is left out"},
      {8, NamesFault::Kind::kNumber,
       "a whole number must follow the first word; the line is left out"},
      {11, NamesFault::Kind::kNoName,
       "no name after 'game'; the line is left out"},
      {12, NamesFault::Kind::kLongName,
       "a name longer than 60 characters; the line is left out"},
  };
  // ASSERT ends the test when the counts differ, before the loop could index kWant past its end.
  ASSERT_EQ(std::size(kWant), read.faults.size());
  for (size_t i = 0; i < read.faults.size(); ++i) {
    // The index after << names the failing entry in the test's output.
    EXPECT_EQ(kWant[i].line, read.faults[i].line) << i;
    EXPECT_EQ(kWant[i].kind, read.faults[i].kind) << i;
    EXPECT_EQ(kWant[i].words, namesFaultWords(read.faults[i])) << i;
  }
  // 60 characters, one of them two bytes, is not too long.
  EXPECT_EQ((std::map<std::string, std::string>{
                {"3", "House Aranth"}, {"6", "Still read"}}),
            read.names.empires);
  // Only the "starbase 1" line, 60 characters long, is kept; the 61-character "starbase 2" name
  // was refused.
  EXPECT_EQ(1u, read.names.starbases.size());
  // Both game lines faulted, so the game's name stays empty.
  EXPECT_EQ("", read.names.game);
}

TEST(PageNamesTest, AFileNotSavedAsUtf8IsNotRead) {
  // Eight bytes with embedded NULs, so the length is passed explicitly; the file begins with FF
  // FE.
  const NamesRead utf16 =
      readPageNames(std::string("\xFF\xFE" "e\0m\0p\0", 8));
  ASSERT_EQ(1u, utf16.faults.size());
  EXPECT_EQ(0u, utf16.faults[0].line);
  EXPECT_EQ(
      "saved as UTF-16 (Notepad's \"Unicode\"): save it as UTF-8; no name is "
      "used",
      namesFaultWords(utf16.faults[0]));
  // One byte over the limit; every byte is '#', so without the limit the file would be one note
  // line with no fault.
  const NamesRead large =
      readPageNames(std::string(kLargestNamesFile + 1, '#'));
  ASSERT_EQ(1u, large.faults.size());
  EXPECT_EQ(NamesFault::Kind::kTooLarge, large.faults[0].kind);
  EXPECT_EQ("larger than 64 KB: no name is used",
            namesFaultWords(large.faults[0]));
}

}  // namespace
