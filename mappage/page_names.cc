/*
 * Reads the admin's names file into four maps of names, each keyed by its number's text, plus a
 * game name, and records a NamesFault for each line it leaves out. namesFaultWords turns each
 * fault into the words shown after the file's name. readPageNames refuses the whole file when it
 * is UTF-16 or larger than kLargestNamesFile, and otherwise reads it a line at a time. For each
 * line it checks the bytes as UTF-8, lets the first word pick the kind, reads a whole number after
 * it for every kind but game, and takes the trimmed rest of the line as the name. A faulty line is
 * recorded and skipped, and the lines after it are still read.
 */
#include "mappage/page_names.h"

#include "base/lower_case.h"
#include "config/text_start.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether text is UTF-8 without control characters other than a tab.
bool isUtf8Text(const std::string& text) {
  // Walks the text one character at a time: more is how many continuation bytes the lead byte at i
  // calls for, 0 for ASCII.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    if (c < 0x80) {
      // Tab is the only control character let through; readPageNames takes a CR off the line's end
      // before calling this, so a CR left inside a line fails here.
      if (c < 0x20 && c != '\t') return false;
      if (c == 0x7F) return false;
    } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
      // Lead bytes C2 to DF start two-byte characters; C0 and C1 are refused as leads.
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
    } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    // Every continuation byte must lie inside the text, so i + more has to be a valid index.
    if (more > 0 && i + more >= text.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += more + 1;
  }
  return true;
}

// A whole number as the webmap writes one: digits, a '-' before them at
// most, no leading zeros.
bool isWholeNumber(const std::string& word) {
  // start skips one leading '-'; an empty word, a lone "-" or more than 19 digits after the sign
  // fails.
  const size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
  if (word.size() == start || word.size() - start > 19) return false;
  // A zero may only be the whole number: "0" passes and "03" fails, as the test's "empire 03" line
  // expects.
  if (word[start] == '0' && word.size() > start + 1) return false;
  for (size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  // "-0" gets through the checks above, since its only digit is a lone zero, and is refused here.
  return word != "-0";
}

}  // namespace

NamesRead readPageNames(const std::string& file) {
  NamesRead read;
  std::string text = file;
  // The start is classified before the mark is erased, and the size limit is checked on the text
  // with its mark.
  const TextStart start = textStartOf(text);
  if (start == TextStart::kUtf16) {
    read.faults.push_back({0, NamesFault::Kind::kUtf16, ""});
    return read;
  }
  if (text.size() > kLargestNamesFile) {
    read.faults.push_back({0, NamesFault::Kind::kTooLarge, ""});
    return read;
  }
  // Erasing the mark keeps it out of the first line's first word.
  if (start == TextStart::kUtf8Mark) text.erase(0, kUtf8MarkLength);
  size_t at = 0;
  // number counts every line from 1, blank and note lines included, so a fault names the line as
  // an editor shows it; a final newline starts no further line, because the loop stops once at
  // reaches the end.
  for (size_t number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Only one CR at the end is taken off, which reads CR LF as LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!isUtf8Text(line)) {
      read.faults.push_back({number, NamesFault::Kind::kNotUtf8, ""});
      continue;
    }
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    // Blank lines and notes, indented ones too, are skipped without a fault.
    if (i == line.size() || line[i] == '#') continue;
    // nextWord skips blanks from i, then takes the run of non-blanks, leaving i just after it; at
    // the line's end it returns "".
    const auto nextWord = [&line, &i]() {
      while (i < line.size() && isBlank(line[i])) ++i;
      const size_t start = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      return line.substr(start, i - start);
    };
    const std::string what = nextWord();
    std::map<std::string, std::string>* names = nullptr;
    // The first word is matched in lower case, so "Empire" and "Game" count, while a fault's word
    // keeps the case as written.
    const std::string kind = lowerCase(what);
    // The game's name follows its word alone; every other name follows a
    // number.
    const bool game = kind == "game";
    if (kind == "empire") names = &read.names.empires;
    if (kind == "terrain") names = &read.names.terrains;
    if (kind == "planet") names = &read.names.planets;
    if (kind == "starbase") names = &read.names.starbases;
    if (names == nullptr && !game) {
      read.faults.push_back({number, NamesFault::Kind::kWhat, what});
      continue;
    }
    std::string value;
    if (!game) {
      // On a line holding only its kind, value is "", and that empty word makes namesFaultWords
      // choose its "must follow the first word" wording.
      value = nextWord();
      if (!isWholeNumber(value)) {
        read.faults.push_back({number, NamesFault::Kind::kNumber, value});
        continue;
      }
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    // The name keeps its inner blanks and tabs; only blanks at its two ends are dropped.
    std::string name = line.substr(i);
    while (!name.empty() && isBlank(name.back())) name.pop_back();
    if (name.empty()) {
      read.faults.push_back(
          {number, NamesFault::Kind::kNoName, game ? what : ""});
      continue;
    }
    size_t characters = 0;
    // Counts characters by counting each byte that is not a UTF-8 continuation byte (10xxxxxx): 30
    // 'x', the two bytes of é and 29 'x' make 61 bytes but 60 characters.
    for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kLongestName) {
      read.faults.push_back({number, NamesFault::Kind::kLongName, ""});
      continue;
    }
    if (game) {
      read.names.game = name;
    } else {
      (*names)[value] = name;
    }
  }
  return read;
}

std::string namesFaultWords(const NamesFault& fault) {
  switch (fault.kind) {
    case NamesFault::Kind::kUtf16:
      return "saved as UTF-16 (Notepad's \"Unicode\"): save it as UTF-8; no "
             "name is used";
    case NamesFault::Kind::kTooLarge:
      // With kLargestNamesFile at 64 * 1024, this reads "larger than 64 KB".
      return "larger than " + std::to_string(kLargestNamesFile / 1024) +
             " KB: no name is used";
    case NamesFault::Kind::kNotUtf8:
      return "not UTF-8 text (save the file as UTF-8); the line is left out";
    case NamesFault::Kind::kWhat:
      return "'" + fault.word +
             "' names nothing: begin the line with game, empire, terrain, "
             "planet or starbase; the line is left out";
    case NamesFault::Kind::kNumber:
      return fault.word.empty()
                 ? "a whole number must follow the first word; the line is "
                   "left out"
                 : "'" + fault.word +
                       "' is no whole number as the webmap holds one; the "
                       "line is left out";
    case NamesFault::Kind::kNoName:
      return fault.word.empty()
                 ? "no name after the number; the line is left out"
                 : "no name after '" + fault.word + "'; the line is left out";
    case NamesFault::Kind::kLongName:
      return "a name longer than " + std::to_string(kLongestName) +
             " characters; the line is left out";
  }
  // Reached only for a kind value outside the enumerators handled above.
  return "";
}
