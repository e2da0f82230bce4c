// The tool's settings, read from config.txt in the working directory: five
// whitespace-separated words (game database path, MySQL host, user, password,
// webmap database name) and an optional number that is ignored. The first
// word may be written in double quotes, as Explorer's "Copy as path" gives
// it, and then holds the blanks between them.
#ifndef ZELKOR_CONFIG_CONFIGURATION_H_
#define ZELKOR_CONFIG_CONFIGURATION_H_

#include <istream>
#include <string>

#include "base/outcome.h"

struct ToolConfiguration {
  std::string gameDatabasePath;
  std::string mysqlHost;
  std::string mysqlUser;
  std::string mysqlPassword;  // empty when the file holds "&" here
  std::string webmapDatabaseName;
  // How many words the file holds in all, a quoted path counting as one:
  // more than five, where the game database is not found, says that a
  // blank may have cut its path.
  int wordsInFile = 0;
};

// Why config.txt gave no configuration, with what a person needs to mend it.
// Far more than five words take, the longest path a system allows among
// them: a larger file (a game database named config.txt, a log) is refused
// before it is read, as a larger option file is.
constexpr size_t kLargestConfiguration = 1 << 20;

struct ConfigurationFault {
  enum class Kind {
    kNotFound,  // the file cannot be opened
    kInvalid,   // it holds no five words the tool can use
  } kind = Kind::kInvalid;
  enum class Why {
    kMissing,               // kNotFound: nothing of that name
    kNotReadable,           // kNotFound: a file this run may not read
    kNotAFile,              // kNotFound: a folder or a device
    kTooFewWords,           // kInvalid: fewer than five words
    kNothingAfterFifthWord, // kInvalid: five words, no line end after them
    kUtf16,                 // kInvalid: saved as UTF-16
    kNulByte,               // kInvalid: a NUL byte in one of the words
    kUnclosedQuote,         // kInvalid: the first word opens a " that no "
                            // closes on its line
    kTooLarge,              // kInvalid: more than kLargestConfiguration bytes
  } why = Why::kTooFewWords;
  int words = 0;  // kTooFewWords: how many the file holds
  // kNotFound: the folder the file was looked for in, whole, and whether a
  // file named as it is with ".txt" once more lies there (Windows hides
  // the known ending, so a typed ".txt" makes it twice).
  std::string folder;
  bool nameDoubled = false;
};

using ConfigurationOutcome = Outcome<ToolConfiguration, ConfigurationFault>;

constexpr char kConfigurationFileName[] = "config.txt";

// Reads the file. kNotFound: the file cannot be opened. kInvalid: the file
// ends before one of the five words, or right after the fifth (a line break
// must follow it), or one of the five words holds a NUL byte (as every word
// of a file saved as UTF-16 does), or the first word begins with a double
// quote that no other closes. A first word that begins with a double quote
// runs to the next one, blanks and line ends included, and the quotes are
// no part of the path (a Windows file name never holds one); a first word
// without quotes, and every other word, ends at whitespace as always.
ConfigurationOutcome readConfiguration(
    const std::string& path = kConfigurationFileName);

// The same rules for the content of an opened file (read or kInvalid).
ConfigurationOutcome readConfigurationWords(std::istream& in);

#endif  // ZELKOR_CONFIG_CONFIGURATION_H_
