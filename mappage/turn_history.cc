/*
 * Writes a map's turn history as plain text inside one or more script elements of the page, reads
 * it back from a page, and builds each new history from the kept one and the map as it is now. The
 * text holds a version line, the box, three lists of control, planet and starbase texts, and the
 * newest hex of every place. After that come the kept turns, newest first, each with its stand
 * lines and, from the second turn on, a was line of the places where that turn differs from the
 * turn just newer than it. Numbers are written in digits of 62 at widths fixed by the lists' sizes
 * and the box, and TurnTextReader recomputes the same widths from the lists it reads, so the lines
 * must come in this order. carryTurnsForward puts the newest turn in front and drops the oldest
 * turns to stay within kMostTurnsKept and kLargestTurnText.
 */
#include "mappage/turn_history.h"

#include <algorithm>
#include <limits>
#include <map>

#include "mappage/base62.h"
#include "mappage/map_style.h"

namespace {

constexpr char kOpening[] = "<script type=\"text/plain\" id=\"turns\">\n";
constexpr char kClosing[] = "</script>";
// The text goes into the page in pieces of at most kPieceSize characters,
// each in an element of its own after the first (#turns): a browser reads
// one element's text in a time that grows faster than its length (in
// Chromium, tens of milliseconds of every opening for the 200 KB of fifty
// turns of a 127 x 127 map), and short ones in a time that grows with it.
// A page written before the pieces, all in #turns, reads as it did.
constexpr char kNextPiece[] = "\n<script type=\"text/plain\" class=\"turns\">";
constexpr size_t kPieceSize = 4096;
// The first line: version 2 writes each older turn's places in digits of
// 62 with no separators; pages written by version 1 (places in decimal,
// "26:633 79:133") are still read, so that their turns carry on.
constexpr char kFirstLine[] = "zelkor-turns 2";
constexpr char kFirstLineOne[] = "zelkor-turns 1";

// How many digits of 62 number the texts of a list and "no hex" (0).
size_t widthFor(size_t texts) {
  // room is how many numbers width digits can hold; texts + 1 numbers are needed, because 0 stands
  // for no hex. With 61 texts the 62 numbers fit one digit; with 62 texts the 63 numbers need two.
  size_t width = 1;
  for (size_t room = 62; room < texts + 1; room *= 62) ++width;
  return width;
}

// How many digits of 62 number the places of a box, 0 to places - 1.
size_t placeWidthFor(size_t places) { return widthFor(places - 1); }

// A text as one blank-free word that cannot end the script: letters,
// digits, '.', ':' and '-' as they are, every other byte as %XX, and the
// empty text as "~".
std::string word(const std::string& text) {
  // percentEscaped never writes '~' for a non-empty text, since '~' itself becomes %XX, so
  // fromWord can read "~" back as the empty text.
  return text.empty() ? "~" : percentEscaped(text, false);
}

std::optional<std::string> fromWord(const std::string& w) {
  if (w == "~") return std::string();
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    const char c = w[i];
    if (c == '%') {
      // A '%' needs two characters after it, so i + 2 must be a valid index.
      if (i + 2 >= w.size()) return std::nullopt;
      const int hi = base62Value(w[i + 1]), lo = base62Value(w[i + 2]);
      // Each digit is read with base62Value and must come to 0 to 15; hi * 16 + lo then rebuilds
      // the escaped byte.
      if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-') {
      out += c;
    } else {
      // Any other character, a blank or a '~' inside a longer word included, makes the word
      // unreadable.
      return std::nullopt;
    }
  }
  return out;
}

// The texts of one field over the turns, numbered from 1 in the order of
// first use (0: no hex).
class TextList {
 public:
  size_t number(const std::string& text) {
    // try_emplace adds text with the next number only when the text is new; a repeated text
    // returns the number it got first, so numbers follow the order of first use.
    const auto [entry, added] = numbers_.try_emplace(text, texts_.size() + 1);
    if (added) texts_.push_back(text);
    return entry->second;
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
  std::map<std::string, size_t> numbers_;
};

// The writer's three lists, and the digit widths fixed from their sizes; the order is to note
// every hex first, then call fixWidths, then append. Every text append writes has already been
// noted, so append only looks numbers up; a text met for the first time in append would get a
// number the fixed width was not sized for.
struct Lists {
  TextList controls, planets, starbases;
  size_t widthControl = 1, widthPlanet = 1, widthStarbase = 1;

  void note(const TurnHex& hex) {
    // An absent hex adds no text; append writes it as 0 in each of the three fields.
    if (!hex.present) return;
    controls.number(hex.control);
    planets.number(hex.planet);
    starbases.number(hex.starbase);
  }
  void fixWidths() {
    widthControl = widthFor(controls.texts().size());
    widthPlanet = widthFor(planets.texts().size());
    widthStarbase = widthFor(starbases.texts().size());
  }
  // The widths the page's script needs to read the same text: the three list widths, then the
  // digit width of the box's places.
  TurnDigitWidths widths(const TurnBox& box) const {
    return TurnDigitWidths{widthControl, widthPlanet, widthStarbase,
                           placeWidthFor(box.places())};
  }
  // Writes the hex's three numbers back to back at their lists' widths, with no separators, so a
  // reader can split them only by those widths.
  void append(std::string& out, const TurnHex& hex) {
    appendBase62(out, hex.present ? controls.number(hex.control) : 0,
                 widthControl);
    appendBase62(out, hex.present ? planets.number(hex.planet) : 0,
                 widthPlanet);
    appendBase62(out, hex.present ? starbases.number(hex.starbase) : 0,
                 widthStarbase);
  }
};

std::string listLine(const char* name, const TextList& list) {
  std::string line = name;
  // Each text follows a single blank, so the reader's wordsOf gets the list's texts back one word
  // each.
  for (const std::string& text : list.texts()) line += " " + word(text);
  return line + "\n";
}

// The lists of texts that the turns' text of history holds, and the
// digits each number takes.
Lists listsOf(const TurnHistory& history) {
  Lists lists;
  // The newest hexes and every older turn's differences are noted, so the lists hold each text
  // turnsText will write.
  for (const TurnHex& hex : history.newest) lists.note(hex);
  for (const KeptTurn& turn : history.turns) {
    for (const auto& [place, hex] : turn.differences) lists.note(hex);
  }
  lists.fixWidths();
  return lists;
}

// The turns' text of history, its numbers written with lists.
std::string turnsText(const TurnHistory& history, Lists& lists) {
  std::string text = std::string(kFirstLine) + "\n";
  const TurnBox& box = history.box;
  text += "box " + std::to_string(box.minColumn) + " " +
          std::to_string(box.maxColumn) + " " + std::to_string(box.minRow) +
          " " + std::to_string(box.maxRow) + "\n";
  text += listLine("controls", lists.controls);
  text += listLine("planets", lists.planets);
  text += listLine("starbases", lists.starbases);
  text += "places ";
  // One place after another, in place order, with nothing between them; the reader cuts this word
  // by the sum of the three widths.
  for (const TurnHex& hex : history.newest) lists.append(text, hex);
  const size_t placeWidth = placeWidthFor(box.places());
  text += "\n";
  for (size_t i = 0; i < history.turns.size(); ++i) {
    const KeptTurn& turn = history.turns[i];
    text += "turn " + std::to_string(turn.drawnAt) + " " + turn.fingerprint +
            "\n";
    for (const TurnStanding& s : turn.standings) {
      text += "stand " + word(s.control) + " " + std::to_string(s.hexes) +
              " " + std::to_string(s.planets) + " " +
              std::to_string(s.starbases) + " " + std::to_string(s.economy) +
              " " + std::to_string(s.victory) + "\n";
    }
    // The newest turn's hexes are the places line itself, so that turn has no was line.
    if (i == 0) continue;
    // Each place where the turn differs, its number and the hex's, in
    // digits of fixed widths one after another: on a 127 x 127 map six
    // characters a place, where decimal numbers with separators took ten.
    text += turn.differences.empty() ? "was" : "was ";
    for (const auto& [place, hex] : turn.differences) {
      // Each record is the place in placeWidth digits followed by the hex as it was in this turn;
      // carryTurnsForward gives the places in rising order, which the reader requires.
      appendBase62(text, place, placeWidth);
      lists.append(text, hex);
    }
    text += "\n";
  }
  return text;
}

// Splits at every single blank: two blanks in a row give an empty word, and an empty line gives
// one empty word, so words[0] always exists. "a b" gives "a" and "b"; "a " gives "a" and "".
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at <= line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool readWhole(const std::string& text, int64_t low, int64_t high,
               int64_t& out) {
  // At most 19 characters, the '-' included.
  if (text.empty() || text.size() > 19) return false;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    i = 1;
    if (text.size() == 1) return false;
  }
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Nineteen digits can pass the int64 range; such a number is refused
    // as any other beyond its field, not wrapped round.
    const int digit = text[i] - '0';
    // Checks that value * 10 + digit stays within the int64 maximum before computing it;
    // "9999999999999999999" stops here.
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
      return false;
    }
    value = value * 10 + digit;
  }
  out = negative ? -value : value;
  // out is set even for a value outside low to high; the caller stops on the false result.
  return out >= low && out <= high;
}

// Reads `width` digits of 62 at text[at].
bool readDigits(const std::string& text, size_t at, size_t width,
                size_t& out) {
  // Reads the most significant digit first: each step multiplies by 62 and adds the next
  // character's base62Value.
  if (at + width > text.size()) return false;
  out = 0;
  for (size_t k = 0; k < width; ++k) {
    const int d = base62Value(text[at + k]);
    if (d < 0) return false;
    out = out * 62 + static_cast<size_t>(d);
  }
  return true;
}

// Reads one turns' text line by line, keeping what it has read so far in its fields. The fields
// are never reset, so each text needs a new reader, as readTurnHistory gives it.
class TurnTextReader {
 public:
  using Read = Outcome<std::optional<TurnHistory>, TurnTextFault>;

  Read read(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = std::min(text.find('\n', at), text.size());
      // line_ counts lines from 1, so a fault names the line it was found on; the first line that
      // fails ends the read with fault_.
      ++line_;
      if (!readLine(text.substr(at, end - at))) return fault_;
      at = end + 1;
    }
    line_ = 0;
    if (!boxRead_ || lists_.size() != 3 || !placesRead_ ||
        history_.turns.empty()) {
      return Read::failed(TurnTextFault{TurnTextFault::Kind::kMissing, 0});
    }
    return std::optional<TurnHistory>(std::move(history_));
  }

 private:
  bool failLine(TurnTextFault::Kind kind) {
    // Stores the fault with the current line for read to return; returning false lets readLine end
    // with a single return failLine(...).
    fault_ = Read::failed(TurnTextFault{kind, line_});
    return false;
  }

  // Each field's digit width comes from the list read, through the writer's widthFor, so the
  // widths themselves are never written in the text.
  size_t width(size_t list) const { return widthFor(lists_[list].size()); }

  // A hex from its digits at text[at], as the lists number it.
  bool readHex(const std::string& text, size_t at, TurnHex& hex) {
    size_t numbers[3];
    for (size_t list = 0; list < 3; ++list) {
      // No number may be larger than its list's size; 0 passes here and is sorted out below.
      if (!readDigits(text, at, width(list), numbers[list]) ||
          numbers[list] > lists_[list].size()) {
        return false;
      }
      at += width(list);
    }
    hex = TurnHex{};
    // Three zeros are a place with no hex, as Lists::append writes one; a mix of zero and non-zero
    // is nothing the writer produces, so it fails.
    if (numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 0) return true;
    if (numbers[0] == 0 || numbers[1] == 0 || numbers[2] == 0) return false;
    hex.present = true;
    // Number n names the list's n-th text, at index n - 1.
    hex.control = lists_[0][numbers[0] - 1];
    hex.planet = lists_[1][numbers[1] - 1];
    hex.starbase = lists_[2][numbers[2] - 1];
    return true;
  }

  // A turn's differences as version 1 wrote them: "26:633 79:133", each
  // place's number in decimal, ":" and its hex's digits, a blank between.
  bool readDecimalPlaces(const std::vector<std::string>& words, size_t places,
                         size_t each, KeptTurn& turn) {
    using Kind = TurnTextFault::Kind;
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string& pair = words[i];
      const size_t colon = pair.find(':');
      int64_t place = 0;
      // A pair needs a colon, a decimal place inside the box, exactly each hex digits after the
      // colon, and a place larger than the one before it.
      if (colon == std::string::npos ||
          !readWhole(pair.substr(0, colon), 0,
                     static_cast<int64_t>(places) - 1, place) ||
          pair.size() != colon + 1 + each ||
          (!turn.differences.empty() &&
           turn.differences.back().first >= static_cast<size_t>(place))) {
        return failLine(Kind::kNumber);
      }
      TurnHex hex;
      if (!readHex(pair, colon + 1, hex)) return failLine(Kind::kPlaces);
      turn.differences.emplace_back(static_cast<size_t>(place), hex);
    }
    return true;
  }

  bool readLine(const std::string& line) {
    using Kind = TurnTextFault::Kind;
    if (line_ == 1) {
      // The first line fixes the version for the whole text, and nothing else is read before it.
      version_ = line == kFirstLine ? 2 : line == kFirstLineOne ? 1 : 0;
      return version_ != 0 || failLine(Kind::kVersion);
    }
    const std::vector<std::string> words = wordsOf(line);
    const std::string& head = words[0];
    if (head == "box") {
      // A single box line with four numbers, columns then rows, each from -128 to 127 and each
      // minimum no larger than its maximum.
      if (boxRead_ || words.size() != 5) return failLine(Kind::kOutOfPlace);
      int64_t v[4];
      for (int i = 0; i < 4; ++i) {
        if (!readWhole(words[i + 1], -128, 127, v[i])) {
          return failLine(Kind::kNumber);
        }
      }
      if (v[0] > v[1] || v[2] > v[3]) return failLine(Kind::kNumber);
      history_.box = TurnBox{static_cast<long>(v[0]), static_cast<long>(v[1]),
                             static_cast<long>(v[2]), static_cast<long>(v[3])};
      boxRead_ = true;
      return true;
    }
    const char* const kListNames[] = {"controls", "planets", "starbases"};
    // The lists must come in the order controls, planets, starbases: only the name of the next
    // list still missing is taken, so a fourth list line or a list out of order falls through to
    // kLine.
    if (lists_.size() < 3 && head == kListNames[lists_.size()]) {
      std::vector<std::string>& list = lists_.emplace_back();
      for (size_t i = 1; i < words.size(); ++i) {
        const std::optional<std::string> text = fromWord(words[i]);
        if (!text) return failLine(Kind::kValue);
        list.push_back(*text);
      }
      return true;
    }
    if (head == "places") {
      // places needs the box and all three lists, since its length and widths come from them, and
      // it may come only once.
      if (!boxRead_ || lists_.size() != 3 || placesRead_ ||
          words.size() != 2) {
        return failLine(Kind::kOutOfPlace);
      }
      const std::string& digits = words[1];
      const size_t places = history_.box.places();
      const size_t each = width(0) + width(1) + width(2);
      // The word must be exactly places * each digits long; a 127 x 127 box with one-digit lists
      // needs 16129 * 3 characters.
      if (digits.size() != places * each) return failLine(Kind::kPlaces);
      history_.newest.resize(places);
      for (size_t p = 0; p < places; ++p) {
        if (!readHex(digits, p * each, history_.newest[p])) {
          return failLine(Kind::kPlaces);
        }
      }
      placesRead_ = true;
      return true;
    }
    if (head == "turn") {
      // A turn line comes after the places line, and no more than kMostTurnsKept turns are read.
      if (!placesRead_ || words.size() != 3 ||
          history_.turns.size() >= kMostTurnsKept) {
        return failLine(Kind::kOutOfPlace);
      }
      KeptTurn& turn = history_.turns.emplace_back();
      // drawnAt must lie from 0 to 2^40, and the fingerprint must be 16 lowercase hex digits.
      if (!readWhole(words[1], 0, int64_t{1} << 40, turn.drawnAt) ||
          words[2].size() != 16 ||
          !std::all_of(words[2].begin(), words[2].end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
          })) {
        return failLine(Kind::kNumber);
      }
      turn.fingerprint = words[2];
      return true;
    }
    if (head == "stand") {
      // A stand line belongs to the last turn read; it holds the control word and five numbers,
      // each within plus or minus 2^50.
      if (history_.turns.empty() || words.size() != 7) {
        return failLine(Kind::kOutOfPlace);
      }
      TurnStanding s;
      const std::optional<std::string> control = fromWord(words[1]);
      if (!control) return failLine(Kind::kValue);
      s.control = *control;
      int64_t* const fields[] = {&s.hexes, &s.planets, &s.starbases,
                                 &s.economy, &s.victory};
      constexpr int64_t kFar = int64_t{1} << 50;
      for (int i = 0; i < 5; ++i) {
        if (!readWhole(words[i + 2], -kFar, kFar, *fields[i])) {
          return failLine(Kind::kNumber);
        }
      }
      history_.turns.back().standings.push_back(s);
      return true;
    }
    if (head == "was") {
      // A was line belongs to the second turn or a later one; wasRead_ equal to the turn count
      // means this turn already has its was line.
      if (history_.turns.size() < 2 || wasRead_ == history_.turns.size()) {
        return failLine(Kind::kOutOfPlace);
      }
      wasRead_ = history_.turns.size();
      KeptTurn& turn = history_.turns.back();
      const size_t places = history_.box.places();
      const size_t each = width(0) + width(1) + width(2);
      // A version 1 text keeps its decimal pairs; every other line is read the same way in both
      // versions.
      if (version_ == 1) return readDecimalPlaces(words, places, each, turn);
      if (words.size() > 2 || (words.size() == 2 && words[1].empty())) {
        return failLine(Kind::kNumber);
      }
      const std::string digits = words.size() == 2 ? words[1] : "";
      const size_t placeWidth = placeWidthFor(places);
      // The digits must split into whole records of placeWidth + each characters; with 3 place
      // digits and one-digit lists, that is 6 a record.
      if (digits.size() % (placeWidth + each) != 0) {
        return failLine(Kind::kPlaces);
      }
      for (size_t at = 0; at < digits.size(); at += placeWidth + each) {
        size_t place = 0;
        // Places must lie inside the box and rise strictly, so no place appears twice.
        if (!readDigits(digits, at, placeWidth, place) || place >= places ||
            (!turn.differences.empty() &&
             turn.differences.back().first >= place)) {
          return failLine(Kind::kNumber);
        }
        TurnHex hex;
        if (!readHex(digits, at + placeWidth, hex)) {
          return failLine(Kind::kPlaces);
        }
        turn.differences.emplace_back(place, hex);
      }
      return true;
    }
    // Any other first word, including the empty word of an empty line, fails.
    return failLine(Kind::kLine);
  }

  TurnHistory history_;
  std::vector<std::vector<std::string>> lists_;
  bool boxRead_ = false;
  bool placesRead_ = false;
  // The turn count when the last was line was read; 0 before any.
  size_t wasRead_ = 0;
  size_t line_ = 0;
  int version_ = 0;
  // Holds the failed outcome failLine set, which read returns once a line fails.
  Read fault_ = Read::failed(TurnTextFault{});
};

}  // namespace

bool operator==(const TurnHex& a, const TurnHex& b) {
  // Absent hexes compare equal whatever their texts; present ones compare all three texts.
  return a.present == b.present &&
         (!a.present || (a.control == b.control && a.planet == b.planet &&
                         a.starbase == b.starbase));
}

size_t TurnBox::places() const {
  // Columns times rows, both counted inclusive: a box from -63 to 63 each way has 127 * 127 =
  // 16129 places.
  return static_cast<size_t>((maxColumn - minColumn + 1) *
                             (maxRow - minRow + 1));
}

bool operator==(const TurnBox& a, const TurnBox& b) {
  return a.minColumn == b.minColumn && a.maxColumn == b.maxColumn &&
         a.minRow == b.minRow && a.maxRow == b.maxRow;
}

TurnsForPage turnsForPage(const TurnHistory& history) {
  Lists lists = listsOf(history);
  TurnsForPage page;
  const std::string text = turnsText(history, lists);
  page.element = kOpening;
  // Cuts the text into pieces of kPieceSize characters, which may end inside a line; 10000
  // characters give pieces at 0, 4096 and 8192, the first in the #turns element and each later one
  // in its own element opened right after the previous closing tag.
  for (size_t at = 0; at < text.size(); at += kPieceSize) {
    if (at > 0) page.element += std::string(kClosing) + kNextPiece;
    page.element.append(text, at, kPieceSize);
  }
  page.element += kClosing;
  // The widths match the text just written, because both come from the same lists.
  page.widths = lists.widths(history.box);
  return page;
}

std::string turnHistoryElement(const TurnHistory& history) {
  return turnsForPage(history).element;
}

TurnDigitWidths turnDigitWidths(const TurnHistory& history) {
  // Computes the same widths as turnsForPage, without writing the text.
  return listsOf(history).widths(history.box);
}

Outcome<std::optional<TurnHistory>, TurnTextFault> readTurnHistory(
    const std::string& page) {
  using Read = Outcome<std::optional<TurnHistory>, TurnTextFault>;
  const size_t start = page.find(kOpening);
  // A page without the opening tag holds no history yet, which gives an empty result rather than a
  // fault.
  if (start == std::string::npos) return std::optional<TurnHistory>();
  std::string text;
  size_t begin = start + std::string(kOpening).size();
  for (;;) {
    // Each piece runs to the next closing tag; pieces continue only while that closing tag is
    // followed at once by kNextPiece, so a page with a single element reads as before.
    const size_t end = page.find(kClosing, begin);
    if (end == std::string::npos) {
      return Read::failed(TurnTextFault{TurnTextFault::Kind::kNotClosed, 0});
    }
    text.append(page, begin, end - begin);
    const size_t next = end + std::string(kClosing).size();
    if (page.compare(next, std::string(kNextPiece).size(), kNextPiece) != 0) {
      break;
    }
    begin = next + std::string(kNextPiece).size();
  }
  // The writer's text ends with a newline, which is taken off before the lines are read.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return TurnTextReader().read(text);
}

CarriedTurns carryTurnsForward(const std::optional<TurnHistory>& kept,
                               const TurnBox& box, std::vector<TurnHex> now,
                               const std::string& fingerprint,
                               std::vector<TurnStanding> standings,
                               int64_t drawnAt) {
  CarriedTurns carried;
  KeptTurn newest;
  newest.drawnAt = drawnAt;
  newest.fingerprint = fingerprint;
  newest.standings = std::move(standings);
  // No kept history starts a new one, and a different box or place count starts over with only
  // this turn. A fingerprint equal to the newest kept turn's returns the kept history as it is,
  // without the new standings or drawnAt. Otherwise this turn is put in front.
  if (!kept) {
    carried.how = TurnsCarried::kFirst;
  } else if (!(kept->box == box) || kept->newest.size() != now.size()) {
    carried.how = TurnsCarried::kSizeChanged;
  } else if (kept->turns.front().fingerprint == fingerprint) {
    carried.history = *kept;
    carried.how = TurnsCarried::kSame;
    return carried;
  } else {
    carried.how = TurnsCarried::kAdded;
  }
  TurnHistory& history = carried.history;
  history.box = box;
  history.turns.push_back(std::move(newest));
  if (carried.how == TurnsCarried::kAdded) {
    // The kept newest turn becomes the second turn, holding each place where its hex differs from
    // now together with the hex it had: if place 5 had control "3" and now has "4", it stores
    // place 5 with the "3" hex. Places are visited in rising order, so the differences come out
    // sorted, as the reader requires.
    KeptTurn before = kept->turns.front();
    for (size_t place = 0; place < now.size(); ++place) {
      if (kept->newest[place] != now[place]) {
        before.differences.emplace_back(place, kept->newest[place]);
      }
    }
    history.turns.push_back(std::move(before));
    // Older kept turns keep their differences, each against the turn just newer than it.
    for (size_t i = 1; i < kept->turns.size(); ++i) {
      history.turns.push_back(kept->turns[i]);
    }
  }
  history.newest = std::move(now);
  // The oldest go first, down to the newest two.
  while (history.turns.size() > kMostTurnsKept) history.turns.pop_back();
  // While the text is larger than kLargestTurnText, the oldest turn is dropped; the lists and
  // widths are rebuilt each round, because texts that only the dropped turn used leave the lists.
  // The loop never drops below two turns, however large the text.
  while (history.turns.size() > 2) {
    Lists lists = listsOf(history);
    if (turnsText(history, lists).size() <= kLargestTurnText) break;
    history.turns.pop_back();
  }
  return carried;
}
