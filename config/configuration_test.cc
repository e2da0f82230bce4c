/*
 * Tests readConfiguration by writing each case's text as config.txt in a fresh ScopedTempDir and
 * reading it back. readOf reduces an outcome to a Read value, so a table row can hold the expected
 * result. The tables cover word splitting, the UTF-8 mark, the quoted first word, the "&"
 * password, NUL bytes, UTF-16 and the count of words. Separate tests check the not-found fault's
 * folder and doubled ending, and which bytes stay inside a word.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>

#include "test_support/temp_dir.h"

namespace {

// How a reading ended, as one value a table can hold.
enum class Read { kRead, kInvalid, kNotFound };

// failure() is only reached once ok() is false. Any kind other than kInvalid maps to kNotFound.
Read readOf(const ConfigurationOutcome& outcome) {
  if (outcome.ok()) return Read::kRead;
  return outcome.failure().kind == ConfigurationFault::Kind::kInvalid
             ? Read::kInvalid
             : Read::kNotFound;
}

// Rows that expect a failure leave expected as {}, because its fields are compared only when
// status is kRead.
struct ConfigCase {
  const char* name;
  std::string content;
  Read status;
  ToolConfiguration expected;  // checked only for kRead
};

// Aggregate order is path, host, user, password, webmap name. wordsInFile stays 0 and is never
// compared here.
const ToolConfiguration kSample{"game.db", "localhost", "admin", "secret",
                                "webmap"};
const ToolConfiguration kNoPassword{"game.db", "localhost", "admin", "",
                                    "webmap"};

// The fifth word must not touch the end of the input: "secret webmap" fails, while a single
// trailing blank passes, as in the tabs row. Only a full three-byte mark at the very start is
// dropped: "\xEF\xBB" followed by "g" is read as three bytes that are not a mark, so the stream is
// rewound and both bytes stay in the path. "ab" is too short for a mark and gives one word only.
TEST(ConfigurationTest, ReadsFiveWordsByTheEndOfFileRules) {
  const ConfigCase kCases[] = {
      {"empty", "", Read::kInvalid, {}},
      {"only whitespace", " \n\t\r\n\v\f", Read::kInvalid, {}},
      {"four words",
       "game.db localhost admin secret\n",
       Read::kInvalid,
       {}},
      {"five words, nothing after the fifth",
       "game.db localhost admin secret webmap",
       Read::kInvalid,
       {}},
      {"five words and a line break", "game.db localhost admin secret webmap\n",
       Read::kRead, kSample},
      {"one word per line", "game.db\nlocalhost\nadmin\nsecret\nwebmap\n",
       Read::kRead, kSample},
      {"CR LF line ends",
       "game.db\r\nlocalhost\r\nadmin\r\nsecret\r\nwebmap\r\n",
       Read::kRead, kSample},
      {"byte-order mark and CR LF, as Notepad saves it",
       "\xEF\xBB\xBFgame.db\r\nlocalhost\r\nadmin\r\nsecret\r\nwebmap\r\n",
       Read::kRead, kSample},
      {"byte-order mark only",
       "\xEF\xBB\xBF",
       Read::kInvalid,
       {}},
      {"byte-order mark later is part of a word",
       "game.db \xEF\xBB\xBFlocalhost admin secret webmap\n",
       Read::kRead,
       {"game.db", "\xEF\xBB\xBFlocalhost", "admin", "secret", "webmap"}},
      {"half a byte-order mark is part of the first word",
       "\xEF\xBBgame.db localhost admin secret webmap\n",
       Read::kRead,
       {"\xEF\xBBgame.db", "localhost", "admin", "secret", "webmap"}},
      {"two bytes, not a mark", "ab", Read::kInvalid, {}},
      {"tabs, form feeds and a blank after the fifth",
       "\t game.db\flocalhost\vadmin\tsecret  webmap ",
       Read::kRead, kSample},
      {"sixth entry a number", "game.db localhost admin secret webmap 42\n",
       Read::kRead, kSample},
      {"sixth entry not a number",
       "game.db localhost admin secret webmap turns\n",
       Read::kRead, kSample},
      {"sixth entry out of range",
       "game.db localhost admin secret webmap 99999999999999999999\n",
       Read::kRead, kSample},
      {"words after the sixth ignored",
       "game.db localhost admin secret webmap 7 more words here\n",
       Read::kRead, kSample},
      {"ampersand password is empty", "game.db localhost admin & webmap\n",
       Read::kRead, kNoPassword},
      {"ampersand elsewhere is literal",
       "& & & pw &\n",
       Read::kRead,
       {"&", "&", "&", "pw", "&"}},
      {"password merely containing an ampersand",
       "game.db localhost admin a&b webmap\n",
       Read::kRead,
       {"game.db", "localhost", "admin", "a&b", "webmap"}},
      {"path with a blank shifts every value",
       "my game.db localhost admin secret webmap\n",
       Read::kRead,
       {"my", "game.db", "localhost", "admin", "secret"}},
      // Explorer's "Copy as path", pasted into Notepad.
      {"quoted path holds its blanks and brackets",
       "\xEF\xBB\xBF\"C:\\Program Files (x86)\\Quarrion\\My Game.db\"\r\n"
       "localhost\r\nadmin\r\nsecret\r\nwebmap\r\n",
       Read::kRead,
       {"C:\\Program Files (x86)\\Quarrion\\My Game.db", "localhost", "admin",
        "secret", "webmap"}},
      {"quoted path without a blank", "  \"game.db\" localhost admin secret webmap\n",
       Read::kRead, kSample},
      {"next word right after the closing quote",
       "\"my game.db\"localhost admin secret webmap\n",
       Read::kRead,
       {"my game.db", "localhost", "admin", "secret", "webmap"}},
      {"empty quotes are an empty path", "\"\" localhost admin secret webmap\n",
       Read::kRead,
       {"", "localhost", "admin", "secret", "webmap"}},
      {"quote inside the first word is literal",
       "my\"game.db localhost admin secret webmap\n",
       Read::kRead,
       {"my\"game.db", "localhost", "admin", "secret", "webmap"}},
      {"quotes in other words are literal",
       "game.db \"localhost\" admin \"se cret\" webmap\n",
       Read::kRead,
       {"game.db", "\"localhost\"", "admin", "\"se", "cret\""}},
      {"quoted path and nothing after the fifth word",
       "\"my game.db\" localhost admin secret webmap",
       Read::kInvalid,
       {}},
  };
  // Each case gets its own directory, so no case can read a file another case left behind.
  for (const ConfigCase& c : kCases) {
    ScopedTempDir dir;
    const std::string path = dir.write("config.txt", c.content);
    const ConfigurationOutcome read = readConfiguration(path);
    EXPECT_EQ(c.status, readOf(read)) << c.name;
    // Fields are skipped when a failure was expected, or when the read failed anyway. EXPECT_EQ
    // has already reported that failure, and value() must not be touched.
    if (c.status != Read::kRead || !read.ok()) continue;
    const ToolConfiguration& config = read.value();
    EXPECT_EQ(c.expected.gameDatabasePath, config.gameDatabasePath) << c.name;
    EXPECT_EQ(c.expected.mysqlHost, config.mysqlHost) << c.name;
    EXPECT_EQ(c.expected.mysqlUser, config.mysqlUser) << c.name;
    EXPECT_EQ(c.expected.mysqlPassword, config.mysqlPassword) << c.name;
    EXPECT_EQ(c.expected.webmapDatabaseName, config.webmapDatabaseName)
        << c.name;
  }
}

// The count that tells the game database's stop whether a blank may have
// cut the path.
TEST(ConfigurationTest, CountsEveryWordOfTheFile) {
  // A quoted path counts as one word. An unquoted "C:\Program Files (x86)\q.db" is three: path
  // "C:\Program", host "Files", user "(x86)\q.db", password "localhost", webmap "admin". The "&"
  // and "webmap" that follow are counted as extras, so the total is 7, and that "&" is never
  // cleared.
  const struct {
    std::string content;
    int words;
  } kCases[] = {
      {"game.db localhost admin secret webmap\n", 5},
      {"my game.db localhost admin secret webmap\n", 6},
      {"C:\\Program Files (x86)\\q.db localhost admin & webmap\n", 7},
      {"\"my game.db\" localhost admin secret webmap\n", 5},
      {"\"my game.db\" localhost admin secret webmap 3306\n", 6},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const ConfigurationOutcome read =
        readConfiguration(dir.write("config.txt", c.content));
    // A failed ASSERT leaves the whole test at the first bad case.
    ASSERT_TRUE(read.ok()) << c.content;
    EXPECT_EQ(c.words, read.value().wordsInFile) << c.content;
  }
}

TEST(ConfigurationTest, MissingFileIsReportedAfterTheCheckingLine) {
  ScopedTempDir dir;
  // dir.file names a path in the directory without creating it, which is what yields kMissing.
  EXPECT_EQ(Read::kNotFound, readOf(readConfiguration(dir.file("config.txt"))));
}

TEST(ConfigurationTest, InvalidFileSaysWhy) {
  using Why = ConfigurationFault::Why;
  // For "g h u &", the "&" is counted before it is cleared, so wordsRead is 4. The fifth read then
  // finds only the line end and stays empty, leaving kTooFewWords with 4.
  const struct {
    const char* name;
    std::string content;
    Why why;
    int words;  // for kTooFewWords
  } kCases[] = {
      {"empty", "", Why::kTooFewWords, 0},
      {"two words", "game.db localhost\n", Why::kTooFewWords, 2},
      {"four words, the last an empty password", "g h u &\n",
       Why::kTooFewWords, 4},
      {"four words, no line end", "g h u p", Why::kTooFewWords, 4},
      {"no line end after the fifth word", "g h u p db",
       Why::kNothingAfterFifthWord, 0},
      {"Notepad's CR LF file without its last Enter",
       "\xEF\xBB\xBFg\r\nh\r\nu\r\np\r\ndb", Why::kNothingAfterFifthWord, 0},
      {"UTF-16 LE with its mark, as Notepad's \"Unicode\"",
       std::string("\xFF\xFEg\0 \0h\0 \0u\0 \0p\0 \0d\0\r\0\n\0", 22),
       Why::kUtf16, 0},
      {"UTF-16 BE with its mark",
       std::string("\xFE\xFF\0g\0 \0h\0 \0u\0 \0p\0 \0d\0\n", 22), Why::kUtf16,
       0},
      {"UTF-16 LE without a mark",
       std::string("g\0 \0h\0 \0u\0 \0p\0 \0d\0\n\0", 20), Why::kUtf16, 0},
      {"NUL byte in the third word", std::string("g h u\0 p db\n", 13),
       Why::kNulByte, 0},
      {"a quote opens the path and none closes it",
       "\"C:\\My saves\\quarrion.db localhost admin secret webmap\n",
       Why::kUnclosedQuote, 0},
      // A quote left out at the line's end must not take the next lines'
      // words into the path up to a quote further on.
      {"the closing quote is not on the path's line",
       "\"C:\\My saves\\quarrion.db\nlocalhost\nadmin\n\"secret\"\nwebmap\n",
       Why::kUnclosedQuote, 0},
      {"a CR ends the path's line too",
       "\"my game.db\r\"\nlocalhost admin secret webmap\n",
       Why::kUnclosedQuote, 0},
      {"quoted path, then four words", "\"my game.db\" localhost admin &\n",
       Why::kTooFewWords, 4},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const ConfigurationOutcome read =
        readConfiguration(dir.write("config.txt", c.content));
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(ConfigurationFault::Kind::kInvalid, read.failure().kind) << c.name;
    EXPECT_EQ(c.why, read.failure().why) << c.name;
    // words is only filled for kTooFewWords; every other fault leaves it 0.
    if (c.why == Why::kTooFewWords) {
      EXPECT_EQ(c.words, read.failure().words) << c.name;
    }
  }
}

TEST(ConfigurationTest, FileNotFoundNamesTheFolderAndADoubledEnding) {
  using Why = ConfigurationFault::Why;
  ScopedTempDir dir;
  // The same path is read three times: missing, missing beside a doubled name, then as a folder.
  const std::string path = dir.file("config.txt");
  ConfigurationOutcome read = readConfiguration(path);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(Why::kMissing, read.failure().why);
  // folder is built from an absolute system path, so it is compared as the same place rather than
  // as the same text.
  EXPECT_TRUE(std::filesystem::equivalent(dir.path(), read.failure().folder))
      << read.failure().folder;
  EXPECT_FALSE(read.failure().nameDoubled);

  // Notepad's "config.txt" typed into a folder that hides known endings.
  dir.write("config.txt.txt", "g h u p db\n");
  // notFound looks for path + ".txt" as a file, so the config.txt.txt written just above sets
  // nameDoubled while why stays kMissing.
  read = readConfiguration(path);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(Why::kMissing, read.failure().why);
  EXPECT_TRUE(read.failure().nameDoubled);

  // A folder of that name is no configuration, not one of empty words.
  ASSERT_TRUE(std::filesystem::create_directory(path));
  // pathKind is no longer kFile, so readConfiguration stops before reading and reports kNotAFile
  // under kNotFound.
  read = readConfiguration(path);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(ConfigurationFault::Kind::kNotFound, read.failure().kind);
  EXPECT_EQ(Why::kNotAFile, read.failure().why);
}

TEST(ConfigurationTest, WordsKeepBytesThatAreNotClassicWhitespace) {
  ScopedTempDir dir;
  // 0xC3 0xA9, 0x01, 0x7F and 0xC2 0xA0 are not whitespace in the classic locale that
  // readConfigurationWords imbues, so each stays inside its word. The user "u" is left unchecked.
  const std::string content = "g\xC3\xA9.db h\x01st u p\x7F db\xC2\xA0name\n";
  const ConfigurationOutcome read =
      readConfiguration(dir.write("config.txt", content));
  ASSERT_TRUE(read.ok());
  const ToolConfiguration& config = read.value();
  EXPECT_EQ("g\xC3\xA9.db", config.gameDatabasePath);
  EXPECT_EQ("h\x01st", config.mysqlHost);
  EXPECT_EQ("p\x7F", config.mysqlPassword);
  EXPECT_EQ("db\xC2\xA0name", config.webmapDatabaseName);
}

TEST(ConfigurationTest, NulByteInAWordMakesTheFileInvalid) {
  // Each word in turn holds a NUL; one after the fifth word does no harm.
  const std::string kContents[] = {
      std::string("ga\0me.db h u p db\n", 19),
      std::string("g h\0st u p db\n", 15),
      std::string("g h u\0 p db\n", 13),
      std::string("g h u p\0 db\n", 13),
      std::string("g h u p d\0b\n", 13),
  };
  // Each content puts a NUL into a different one of the five words, and every one must come back
  // kInvalid.
  for (const std::string& content : kContents) {
    ScopedTempDir dir;
    EXPECT_EQ(Read::kInvalid,
              readOf(readConfiguration(dir.write("config.txt", content))))
        << content.size();
  }
  ScopedTempDir dir;
  // The NUL sits in the sixth word, which is only counted, so the NUL check over the five words
  // never sees it.
  EXPECT_EQ(Read::kRead,
            readOf(readConfiguration(
                dir.write("config.txt", std::string("g h u p db 1\0\n", 15)))));
}

}  // namespace
