// The turns a map page keeps: each hex's owner, planet and starbase, and
// the standings, at every turn the page was drawn for, newest first. They
// are carried forward from the page that a new one replaces, so that
// players see what changed from turn to turn while the webmap's two tables
// (which belong to the website) hold the last turn only, and nothing needs
// writing in the game's save folder. In the page they stand as text inside
// <script type="text/plain" id="turns"> and the elements of class "turns"
// after it (the text in pieces, joined as they stand), read by the page's
// script and by the next run; the newest turn whole, each older one as the
// hexes where it differs from the turn after it.
#ifndef ZELKOR_MAPPAGE_TURN_HISTORY_H_
#define ZELKOR_MAPPAGE_TURN_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/outcome.h"

// What a turn holds of a place of the map: whether a hex is there, and its
// PoliticalControl, PlanetType and StarbaseType as the webmap holds them.
struct TurnHex {
  bool present = false;
  std::string control;
  std::string planet;
  std::string starbase;
};
bool operator==(const TurnHex& a, const TurnHex& b);
inline bool operator!=(const TurnHex& a, const TurnHex& b) { return !(a == b); }

// A control value's line of the standings at a turn.
struct TurnStanding {
  std::string control;
  int64_t hexes = 0, planets = 0, starbases = 0, economy = 0, victory = 0;
};

struct KeptTurn {
  int64_t drawnAt = 0;      // when first drawn: seconds since 1970, UTC
  std::string fingerprint;  // of every row of both tables at that turn
  std::vector<TurnStanding> standings;
  // All but the newest turn: the places where this turn differs from the
  // one after it, with this turn's hexes there, by place.
  std::vector<std::pair<size_t, TurnHex>> differences;
};

// The columns and rows the map's places span.
struct TurnBox {
  long minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
  size_t places() const;
};
bool operator==(const TurnBox& a, const TurnBox& b);

struct TurnHistory {
  TurnBox box;
  std::vector<TurnHex> newest;  // per place, row after row
  std::vector<KeptTurn> turns;  // newest first; never empty
};

// How many turns a page keeps at most, and how large their text may grow
// (the oldest go first): with the page itself, a 127 x 127 map's page of 50
// turns of ordinary play stays well under 700 KB.
constexpr size_t kMostTurnsKept = 50;
constexpr size_t kLargestTurnText = 400 * 1024;

// The page's text of the turns: its <script> elements whole.
std::string turnHistoryElement(const TurnHistory& history);

// How many digits of 62 each of a place's three numbers takes in that
// text (the number of a text in its list, 0 for no hex): as few as hold
// every number of the list; and a place's own number in an older turn's
// differences: as few as hold every place of the box. The page's script
// gets them in its data, so that the rule is written only here.
struct TurnDigitWidths {
  size_t control = 1, planet = 1, starbase = 1, place = 1;
};
TurnDigitWidths turnDigitWidths(const TurnHistory& history);

// Both at once, as a page is written: the lists of texts made once.
struct TurnsForPage {
  std::string element;
  TurnDigitWidths widths;
};
TurnsForPage turnsForPage(const TurnHistory& history);

// Where and why the turns in a page cannot be read.
struct TurnTextFault {
  enum class Kind {
    kNotClosed,    // the element has no end
    kVersion,      // not the first line this program writes
    kLine,         // a line that is none of the lines it writes
    kOutOfPlace,   // a line where it cannot stand (a standing before any
                   // turn, a second box)
    kNumber,       // a number that cannot be read, or out of its range
    kValue,        // a value's text that cannot be read
    kPlaces,       // the places' digits do not fit the box
    kMissing,      // no box, value list, places or turn
  } kind = Kind::kLine;
  size_t line = 0;  // of the turns' text, from 1; 0: the text as a whole
};

// Reads the turns out of a page's text; a page without them (a page drawn
// before pages kept turns, or another file) gives nullopt.
Outcome<std::optional<TurnHistory>, TurnTextFault> readTurnHistory(
    const std::string& page);

// What carrying the turns forward did.
enum class TurnsCarried {
  kFirst,        // no turns before: this is the first
  kAdded,        // the webmap differs from the newest turn kept: a new turn
  kSame,         // the webmap is the newest turn kept: the turns stay
  kSizeChanged,  // the map's columns and rows changed: started afresh
};

struct CarriedTurns {
  TurnHistory history;
  TurnsCarried how = TurnsCarried::kFirst;
};

// The turns with the webmap as it is now (its places in box, its
// fingerprint and standings) as the newest, drawn at `now`.
CarriedTurns carryTurnsForward(const std::optional<TurnHistory>& kept,
                               const TurnBox& box, std::vector<TurnHex> now,
                               const std::string& fingerprint,
                               std::vector<TurnStanding> standings,
                               int64_t drawnAt);

#endif  // ZELKOR_MAPPAGE_TURN_HISTORY_H_
