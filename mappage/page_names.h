// The names an admin gives the webmap's numbers for the map page, in
// names.txt beside config.txt: empires by PoliticalControl value, terrain by
// TerrainType, planets by PlanetType and starbases by StarbaseType. A text
// file as Notepad writes it, a name a line:
//
//   # The names of the empires in this game
//   game The Winter League
//   empire 3 House Aranth
//   terrain 64 Asteroid field
//   planet 4 Garden world
//   starbase 2 Fortress
//
// The first word says what is named, the second is the number as the webmap
// holds it, the rest of the line is the name; the game's name, which the
// page's title carries, follows its first word alone. Blank lines and lines that
// begin with # say nothing. A line that cannot be read is named with its
// number and left out; the rest are used.
#ifndef ZELKOR_MAPPAGE_PAGE_NAMES_H_
#define ZELKOR_MAPPAGE_PAGE_NAMES_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The file's name, in the folder of config.txt.
constexpr char kNamesFileName[] = "names.txt";

// The longest name, in characters, and the largest file read.
constexpr size_t kLongestName = 60;
constexpr size_t kLargestNamesFile = 64 * 1024;

struct PageNames {
  // By the webmap's text of the value ("3", "64").
  std::map<std::string, std::string> empires, terrains, planets, starbases;
  // The game's name, or "" (the page's title then gives the map's size).
  std::string game;
};

// A line left out, and why.
struct NamesFault {
  size_t line = 0;  // from 1; 0: the file as a whole
  enum class Kind {
    kUtf16,       // the file is UTF-16 (Notepad's "Unicode"): nothing read
    kTooLarge,    // larger than kLargestNamesFile: nothing read
    kNotUtf8,     // the line is not UTF-8 text
    kWhat,        // the first word is not game, empire, terrain, planet, starbase
    kNumber,      // no whole number after it
    kNoName,      // nothing after the number (or after game: word "game")
    kLongName,    // a name longer than kLongestName
  } kind = Kind::kWhat;
  std::string word;  // kWhat: the first word; kNumber: the word found
};

struct NamesRead {
  PageNames names;
  std::vector<NamesFault> faults;
};

// Reads the file's text (a UTF-8 byte-order mark at its start is skipped,
// CR LF line ends are read as LF).
NamesRead readPageNames(const std::string& text);

// What a fault says, after "names.txt, line N: " (or "names.txt: ").
std::string namesFaultWords(const NamesFault& fault);

#endif  // ZELKOR_MAPPAGE_PAGE_NAMES_H_
