#include "mappage/map_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "mappage/base62.h"
#include "mappage/map_layout.h"
#include "mappage/map_script.h"
#include "mappage/map_style.h"
#include "mappage/page_data.h"
#include "mappage/turn_history.h"
#include "webmap/webmap_reader.h"

namespace {

// A value of a row for the script's data: letters, digits, blank, '.', ':'
// and '-' as they are, every other byte as %XX, so that no value can end
// the string, the row or the script.
std::string dataValue(const std::string& text) {
  return percentEscaped(text, true);
}

// How the page writes each maphex column, in the order the reader reads
// them (the webmap reference's order), worked out once from the column
// table.
struct PageColumn {
  const char* name;
  std::string MapHexRow::*member;
  // The column's text when the tool wrote the row: a constant, or nothing
  // for a column left for web pages (nullptr: any).
  const char* written;
  // The column before it that takes the same hex field (Current points as
  // Base), whose text it repeats, or -1.
  int repeats;
};

const std::vector<PageColumn>& pageColumns() {
  static const std::vector<PageColumn> columns = [] {
    const std::vector<const MapHexColumn*>& read = mapHexColumnsRead();
    std::vector<PageColumn> page;
    for (size_t i = 0; i < read.size(); ++i) {
      const MapHexColumn& column = *read[i];
      PageColumn p{column.name, column.readAs, nullptr, -1};
      if (column.value == ColumnValue::kConstant) p.written = column.constant;
      if (column.value == ColumnValue::kLeftForWebPages) p.written = "";
      for (size_t j = 0; j < i && column.value == ColumnValue::kHexField; ++j) {
        if (read[j]->value == ColumnValue::kHexField &&
            read[j]->field == column.field && p.repeats < 0) {
          p.repeats = static_cast<int>(j);
        }
      }
      page.push_back(p);
    }
    return page;
  }();
  return columns;
}

// Whether a column is implied by another column or a constant when a row
// is as the tool writes it.
bool implied(const PageColumn& column) {
  return column.written != nullptr || column.repeats >= 0;
}

// Whether the row is as the tool writes it: every repeated field the same,
// every constant and empty column as written. Such a row is kept short: only
// the columns that nothing implies (ID, X, Y, PoliticalControl,
// TerrainType, PlanetType, StarbaseType, the economic points and the
// victory points).
bool writtenByTheTool(const MapHexRow& r) {
  const std::vector<PageColumn>& columns = pageColumns();
  for (const PageColumn& column : columns) {
    const std::string& value = r.*column.member;
    if (column.written != nullptr && value != column.written) return false;
    if (column.repeats >= 0 && value != r.*columns[column.repeats].member) {
      return false;
    }
  }
  return true;
}

// A row as it is, every column, for the data.
std::string wholeRow(const MapHexRow& r) {
  std::string row;
  bool first = true;
  for (const PageColumn& column : pageColumns()) {
    row += first ? "" : ",";
    row += dataValue(r.*column.member);
    first = false;
  }
  return row;
}

// The page's style sheet is mappage/map_page.css, made into a definition of
// kStyle at build time (cmake/embed_text.cmake).
#include "mappage/map_page_css.inc"

// How the script widens a short row to every column, as a script array:
// per column, the position of its value in a short row, or the text it holds
// ("1", "" for NULL). And the columns' names, as the row panel shows them.
std::string widening() {
  const std::vector<PageColumn>& columns = pageColumns();
  std::vector<int> shortPosition(columns.size(), -1);
  int shortCount = 0;
  std::string recipe;
  for (size_t i = 0; i < columns.size(); ++i) {
    const PageColumn& column = columns[i];
    recipe += i > 0 ? "," : "";
    if (column.written != nullptr) {
      recipe += "\"" + std::string(column.written) + "\"";
    } else if (column.repeats >= 0) {
      recipe += std::to_string(shortPosition[column.repeats]);
    } else {
      shortPosition[i] = shortCount++;
      recipe += std::to_string(shortPosition[i]);
    }
  }
  return "[" + recipe + "]";
}

std::string columnNames() {
  std::vector<std::string> names;
  for (const PageColumn& column : pageColumns()) names.push_back(column.name);
  return quoted(names);
}

// What the legend lists: what this map uses.
struct LegendEntries {
  std::set<std::string> controls;
  // The PoliticalControl values that are neither an empire nor 15.
  std::set<std::string> otherControls;
  // glyph -> terrain codes, by the glyph's number ("?" last)
  std::map<std::pair<int, std::string>, std::set<std::string>> glyphs;
  bool planets = false;
  bool starbases = false;
  // The PlanetType and StarbaseType values that show a marker.
  std::set<std::string> planetTypes, starbaseTypes;
};

// A name the admin gave a value, made safe for the page, or "".
std::string nameOf(const std::map<std::string, std::string>& names,
                   const std::string& value) {
  const auto found = names.find(value);
  return found == names.end() ? "" : escapeHtml(found->second);
}

// The names as the page's script reads them: per kind, an object of value
// to name, each text written as the data writes its values.
std::string namesData(const PageNames& names) {
  const auto object = [](const std::map<std::string, std::string>& named) {
    std::string text;
    for (const auto& [value, name] : named) {
      text += (text.empty() ? "\"" : ",\"") + dataValue(value) + "\":\"" +
              dataValue(name) + "\"";
    }
    return "{" + text + "}";
  };
  using namespace page_data;
  return "{" + dataKey(kEmpireNames) + object(names.empires) + "," +
         dataKey(kTerrainNames) + object(names.terrains) + "," +
         dataKey(kPlanetNames) + object(names.planets) + "," +
         dataKey(kStarbaseNames) + object(names.starbases) + "}";
}

std::string numbers(const std::vector<int>& values) {
  std::string list;
  for (int value : values) {
    list += (list.empty() ? "" : ",") + std::to_string(value);
  }
  return "[" + list + "]";
}

// One short column's values at every place of the map's box: the texts it
// takes, in the order of first use, and per place the text's number.
class PlaceStore {
 public:
  explicit PlaceStore(size_t places) : atPlace_(places, 0) {}

  void set(size_t place, const std::string& text) {
    const auto [entry, added] =
        number_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(text);
    atPlace_[place] = entry->second;
  }

  const std::vector<std::string>& texts() const { return texts_; }

  // As the script reads it: [texts, digits], each place's number in
  // `width` digits of 62: none when there is one text (every place
  // takes it), 1 up to 62 texts, 2 up to 3844, 3 beyond (more than a box
  // of 256 x 256 places can need).
  std::string script() const {
    const size_t width = texts_.size() <= 1      ? 0
                         : texts_.size() <= 62   ? 1
                         : texts_.size() <= 3844 ? 2
                                                 : 3;
    std::string digits;
    digits.reserve(atPlace_.size() * width);
    for (int value : atPlace_) {
      appendBase62(digits, static_cast<size_t>(value), width);
    }
    std::vector<std::string> escaped;
    for (const std::string& text : texts_) escaped.push_back(dataValue(text));
    return "[" + quoted(escaped) + ",\"" + digits + "\"]";
  }

 private:
  std::vector<std::string> texts_;
  std::map<std::string, int> number_;
  std::vector<int> atPlace_;
};

// The page's data about the hexes, written once per place of the map's box:
// row after row (Y from its least, and in a row X from its least), a
// place's number counting them from 0. As script fields:
//   v: per value of a short row, its PlaceStore, or null for X and Y, which
//      the place says; the ID's text "" is the place's number, as the IDs of
//      the tool's rows are on a whole map;
//   p: "" when every place has a row, else per place 1 or 0;
//   d: the rows not as the tool writes them, whole: "place,value,...;...";
// and for the drawing, per text of a store: c, the PoliticalControl's class
// (its place in k, the classes the map uses, in the legend's order, each
// with its fill, "" for the hatched class); t, the TerrainType's glyph (its
// place in g, the glyphs the map uses); e and b, 1 when the PlanetType or
// the StarbaseType shows a marker. Where rows share a place, the last one
// shows, as on the page.
std::string hexData(const MapLayout& layout, LegendEntries& legend,
                    const std::set<std::string>& moreClasses) {
  const std::vector<PageColumn>& columns = pageColumns();
  const long across = layout.maxColumn - layout.minColumn + 1;
  const size_t places =
      static_cast<size_t>(across * (layout.maxRow - layout.minRow + 1));
  std::vector<const MapHexRow*> shown(places, nullptr);
  for (const PlacedHex& hex : layout.placed) {
    const MapHexRow& r = *hex.row;
    shown[static_cast<size_t>((hex.y - layout.minRow) * across + hex.x -
                              layout.minColumn)] = &r;
    const std::string control = controlClass(r.politicalControl);
    const std::string glyph = terrainGlyph(r.terrainType);
    legend.controls.insert(control);
    if (control == kOtherControlClass) {
      legend.otherControls.insert(r.politicalControl);
    }
    legend.glyphs[{glyph == "?" ? 99 : std::atoi(glyph.c_str()), glyph}].insert(
        r.terrainType);
    legend.planets = legend.planets || showsMarker(r.planetType);
    legend.starbases = legend.starbases || showsMarker(r.starbaseType);
    if (showsMarker(r.planetType)) legend.planetTypes.insert(r.planetType);
    if (showsMarker(r.starbaseType)) {
      legend.starbaseTypes.insert(r.starbaseType);
    }
  }

  std::string stores;
  std::string presence;
  std::string whole;
  // The stores the drawing reads, found by the row field they hold.
  std::vector<std::pair<std::string MapHexRow::*, const PlaceStore*>> byMember;
  const auto storeOf = [&byMember](std::string MapHexRow::*member) {
    for (const auto& [held, store] : byMember) {
      if (held == member) return store;
    }
    return static_cast<const PlaceStore*>(nullptr);
  };
  std::vector<PlaceStore> kept;
  kept.reserve(columns.size());
  for (const PageColumn& column : columns) {
    if (implied(column)) continue;
    stores += stores.empty() ? "" : ",";
    if (column.member == &MapHexRow::x || column.member == &MapHexRow::y) {
      stores += "null";
      continue;
    }
    PlaceStore& store = kept.emplace_back(places);
    for (size_t place = 0; place < places; ++place) {
      const MapHexRow* r = shown[place];
      if (r == nullptr) continue;
      const std::string& text = r->*column.member;
      const bool numbered =
          column.member == &MapHexRow::id && text == std::to_string(place);
      store.set(place, numbered ? "" : text);
    }
    byMember.emplace_back(column.member, &store);
    stores += store.script();
  }
  for (size_t place = 0; place < places; ++place) {
    const MapHexRow* r = shown[place];
    presence += r != nullptr ? '1' : '0';
    if (r != nullptr && !writtenByTheTool(*r)) {
      whole += (whole.empty() ? "" : ";") + std::to_string(place) + "," +
               wholeRow(*r);
    }
  }
  if (presence.find('0') == std::string::npos) presence.clear();

  std::string k;
  std::map<std::string, int> classPlace;
  for (const std::string& c : controlClasses()) {
    if (legend.controls.count(c) == 0 && moreClasses.count(c) == 0) continue;
    const int place = static_cast<int>(classPlace.size());
    k += std::string(place == 0 ? "" : ",") + "[\"" + c + "\",\"" +
         controlFill(c) + "\"]";
    classPlace[c] = place;
  }
  std::vector<std::string> glyphs;
  std::map<std::string, int> glyphPlace;
  for (const auto& entry : legend.glyphs) {
    glyphPlace[entry.first.second] = static_cast<int>(glyphs.size());
    glyphs.push_back(entry.first.second);
  }
  // Per text of the store of a row field, what the drawing takes from it.
  const auto perText = [&storeOf](std::string MapHexRow::*member,
                                  const auto& drawn) {
    std::vector<int> values;
    for (const std::string& text : storeOf(member)->texts()) {
      values.push_back(drawn(text));
    }
    return numbers(values);
  };
  const auto marker = [](const std::string& text) {
    return showsMarker(text) ? 1 : 0;
  };
  const std::string classOf = perText(
      &MapHexRow::politicalControl,
      [&](const std::string& text) { return classPlace[controlClass(text)]; });
  const std::string glyphOf = perText(
      &MapHexRow::terrainType,
      [&](const std::string& text) { return glyphPlace[terrainGlyph(text)]; });
  using namespace page_data;
  return dataKey(kClasses) + "[" + k + "]," + dataKey(kGlyphs) +
         quoted(glyphs) + "," + dataKey(kClassOfText) + classOf + "," +
         dataKey(kGlyphOfText) + glyphOf + "," + dataKey(kPlanetOfText) +
         perText(&MapHexRow::planetType, marker) + "," +
         dataKey(kStarbaseOfText) +
         perText(&MapHexRow::starbaseType, marker) + "," + dataKey(kStores) +
         "[" + stores + "]," + dataKey(kPresence) + "\"" + presence + "\"," +
         dataKey(kWholeRows) + "\"" + whole + "\"";
}

// The drawing: a canvas that the script draws the map on, and over it the
// SVG whose viewBox the script makes the view, with the selected hex's
// outline and the halo under it, whose corners the script gives too.
std::string mapDrawing() {
  return "<canvas id=\"hexes\"></canvas>\n"
         "<svg id=\"map\" xmlns=\"http://www.w3.org/2000/svg\" "
         "preserveAspectRatio=\"xMidYMid meet\">\n"
         "<title>The hex map</title>\n"
         "<defs><polygon id=\"o\"/></defs>\n<use id=\"halo\" href=\"#o\" "
         "visibility=\"hidden\"/><use id=\"sel\" href=\"#o\" "
         "visibility=\"hidden\"/>\n"
         "</svg>\n<noscript><p class=\"noscript\">The map is drawn by the "
         "page's script: allow JavaScript for this page to see it.</p>"
         "</noscript>\n";
}

// What one PoliticalControl value holds on the map, as the webmap's rows
// add up: its hexes, those with a planet and with a starbase, and the sums
// of their CurrentEconomicPoints and CurrentVictoryPoints (a turn keeps
// them so).
using Standing = TurnStanding;

// A points column's value as a number; a text that is none (only a web page
// or a hand could have written one) adds nothing.
long long pointsOf(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' ? value : 0;
}

// Every PoliticalControl value of the webmap's rows with what it holds,
// most hexes first (ties in the legend's order, then by value).
std::vector<Standing> standingsOf(const WebmapContent& webmap) {
  std::map<std::string, Standing> byControl;
  for (const MapHexRow& r : webmap.hexes) {
    Standing& s = byControl[r.politicalControl];
    s.control = r.politicalControl;
    ++s.hexes;
    s.planets += showsMarker(r.planetType) ? 1 : 0;
    s.starbases += showsMarker(r.starbaseType) ? 1 : 0;
    s.economy += pointsOf(r.currentEconomicPoints);
    s.victory += pointsOf(r.currentVictoryPoints);
  }
  const std::vector<std::string> order = controlClasses();
  const auto rank = [&order](const std::string& control) {
    return std::find(order.begin(), order.end(), controlClass(control)) -
           order.begin();
  };
  std::vector<Standing> standings;
  for (auto& [control, standing] : byControl) standings.push_back(standing);
  std::stable_sort(standings.begin(), standings.end(),
                   [&rank](const Standing& a, const Standing& b) {
                     if (a.hexes != b.hexes) return a.hexes > b.hexes;
                     return rank(a.control) < rank(b.control);
                   });
  return standings;
}

// The standings beside the legend: one row per control value, whose button
// highlights its hexes as the legend's entry does.
std::string standingsSection(const WebmapContent& webmap,
                             const PageNames& names) {
  std::string html =
      "<h2 class=\"sr\">Standings</h2><details open id=\"standings\">"
      "<summary class=\"h2\">Standings</summary>\n"
      "<table class=\"standings\"><caption class=\"sr\">Hexes, planets, "
      "starbases and points of each control</caption><thead><tr><th "
      "scope=\"col\">Control</th>"
      "<th scope=\"col\">Hexes</th><th scope=\"col\">Planets</th>"
      "<th scope=\"col\" title=\"Starbases\">Bases</th><th scope=\"col\" "
      "title=\"Economic points: CurrentEconomicPoints added up\">Econ</th>"
      "<th scope=\"col\" title=\"Victory points: CurrentVictoryPoints added "
      "up\">VP</th></tr></thead><tbody>";
  for (const Standing& s : standingsOf(webmap)) {
    const std::string c = controlClass(s.control);
    std::string name = nameOf(names.empires, s.control);
    if (name.empty()) {
      name = c == kOtherControlClass
                 ? controlName(c) + " " + escapeHtml(s.control)
                 : controlName(c);
    }
    html += "<tr><th scope=\"row\"><button type=\"button\" data-c=\"" + c +
            "\" aria-pressed=\"false\"><span class=\"sw " + c +
            "\"></span>" + name + "</button></th><td>" +
            std::to_string(s.hexes) + "</td><td>" + std::to_string(s.planets) +
            "</td><td>" + std::to_string(s.starbases) + "</td><td>" +
            std::to_string(s.economy) + "</td><td>" +
            std::to_string(s.victory) + "</td></tr>";
  }
  return html +
         "</tbody></table>\n<p class=\"small\">Econ and VP add up the hexes' "
         "CurrentEconomicPoints and CurrentVictoryPoints. Choose a row to "
         "see its hexes.</p>\n"
         "</details>\n";
}

// The kinds of planet or starbase on the map that have a name, for the
// legend: ": Garden world (PlanetType 4), ..." or "".
std::string namedTypes(const std::map<std::string, std::string>& names,
                       const std::set<std::string>& onTheMap,
                       const char* column) {
  std::string list;
  for (const std::string& value : onTheMap) {
    const std::string name = nameOf(names, value);
    if (name.empty()) continue;
    list += (list.empty() ? ": " : ", ") + name + " (" + column + " " +
            escapeHtml(value) + ")";
  }
  return list;
}

// The digits each number takes in the turns' text, as the script reads it.
std::string turnDigitsData(const TurnDigitWidths& w) {
  return "[" + std::to_string(w.control) + "," + std::to_string(w.planet) +
         "," + std::to_string(w.starbase) + "," + std::to_string(w.place) +
         "]";
}

// The legend of the colours, terrain numbers and markers the map uses; an
// empire's entry highlights its hexes.
std::string legendSection(const LegendEntries& legend,
                          const PageNames& names) {
  std::string html =
      "<h2 class=\"sr\">Legend</h2><details open id=\"legend\">"
      "<summary class=\"h2\">Legend</summary>\n"
      "<h3>Political control</h3>\n<ul class=\"legend\">";
  for (const std::string& c : controlClasses()) {
    if (legend.controls.count(c) == 0) continue;
    std::string name = controlName(c);
    const std::string named = nameOf(names.empires, controlValue(c));
    if (!named.empty()) name = named + " (" + name + ")";
    if (c == kOtherControlClass) {
      std::string values;
      for (const std::string& v : legend.otherControls) {
        values += (values.empty() ? "" : ", ") + v;
      }
      name += " (" + escapeHtml(values) + ")";
    }
    html += "<li><button type=\"button\" data-c=\"" + c +
            "\" aria-pressed=\"false\"><span class=\"sw " + c + "\"></span>" +
            name + "</button></li>";
  }
  html +=
      "</ul>\n<h3>Terrain (the number on each hex)</h3>\n<ul "
      "class=\"legend\">";
  for (const auto& [key, codes] : legend.glyphs) {
    const std::string& glyph = key.second;
    // The codes without a name in one list, each named one on its own.
    std::string list;
    std::string named;
    for (const std::string& code : codes) {
      const std::string name = nameOf(names.terrains, code);
      if (name.empty()) {
        list += (list.empty() ? "" : ", ") + escapeHtml(code);
      } else {
        named += (named.empty() ? "" : ", ") + name + " (TerrainType " +
                 escapeHtml(code) + ")";
      }
    }
    std::string text = named;
    if (!list.empty()) {
      text += (text.empty() ? "" : ", ") + std::string("TerrainType ") + list +
              (glyph == "?" ? " (unknown terrain)" : "");
    }
    html += "<li><b>" + escapeHtml(glyph) + "</b>: " + text + "</li>";
  }
  html += "</ul>\n";
  if (legend.planets || legend.starbases) {
    html += "<h3>Markers</h3>\n<ul class=\"legend\">";
    if (legend.planets) {
      html +=
          "<li><svg width=\"14\" height=\"14\" viewBox=\"-7 -7 14 14\">"
          "<circle class=\"planet\" r=\"4\"/></svg> a planet (PlanetType "
          "not 0)" +
          namedTypes(names.planets, legend.planetTypes, "PlanetType") +
          "</li>";
    }
    if (legend.starbases) {
      html +=
          "<li><svg width=\"14\" height=\"14\" viewBox=\"-7 -7 14 14\">"
          "<rect class=\"starbase\" x=\"-4\" y=\"-4\" width=\"8\" "
          "height=\"8\"/></svg> a starbase (StarbaseType not 0)" +
          namedTypes(names.starbases, legend.starbaseTypes, "StarbaseType") +
          "</li>";
    }
    html += "</ul>\n";
  }
  return html +
         "<p>Flat-topped hexes in columns. X counts the columns from left to "
         "right, Y the rows from top to bottom; odd columns sit half a hex "
         "lower.</p>\n</details>\n";
}

// The box of columns and rows the placed hexes span.
TurnBox boxOf(const MapLayout& layout) {
  return TurnBox{layout.minColumn, layout.maxColumn, layout.minRow,
                 layout.maxRow};
}

// Each place's hex as a turn keeps it: where rows share a place, the last
// one, as the page shows it.
std::vector<TurnHex> turnHexes(const MapLayout& layout) {
  const TurnBox box = boxOf(layout);
  std::vector<TurnHex> hexes(box.places());
  const long across = layout.maxColumn - layout.minColumn + 1;
  for (const PlacedHex& hex : layout.placed) {
    TurnHex& at = hexes[static_cast<size_t>((hex.y - layout.minRow) * across +
                                            hex.x - layout.minColumn)];
    at.present = true;
    at.control = hex.row->politicalControl;
    at.planet = hex.row->planetType;
    at.starbase = hex.row->starbaseType;
  }
  return hexes;
}

// FNV-1a over every row of both tables, every column: two webmaps of one
// fingerprint hold the same rows (as near as 64 bits tell).
std::string fingerprintOf(const WebmapContent& webmap) {
  uint64_t hash = 14695981039346656037ULL;
  const auto add = [&hash](const std::string& text) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ULL;
    }
    hash ^= 0x100;  // the end of a value, which no byte is
    hash *= 1099511628211ULL;
  };
  for (const MapDescriptionRow& d : webmap.descriptions) {
    add(d.id);
    add(d.width);
    add(d.height);
  }
  for (const MapHexRow& r : webmap.hexes) {
    for (const PageColumn& column : pageColumns()) add(r.*column.member);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(hash >> shift) & 15];
  return text;
}

// When the page was drawn, in UTC for a browser without script (which
// shows it in the player's own time), and, when the map's columns and rows
// changed, that its turns start afresh.
std::string drawnLine(int64_t drawnAt, TurnsCarried how) {
  const std::time_t at = static_cast<std::time_t>(drawnAt);
  char text[32] = "";
  char machine[32] = "";
  if (const std::tm* utc = std::gmtime(&at)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", utc);
    std::strftime(machine, sizeof machine, "%Y-%m-%dT%H:%MZ", utc);
  }
  return "<p id=\"drawn\">Drawn <time id=\"drawnat\" data-t=\"" +
         std::to_string(drawnAt) + "\" datetime=\"" + machine + "\">" + text +
         " UTC</time>." +
         (how == TurnsCarried::kSizeChanged
              ? " The map's size changed: the turns before are not kept."
              : "") +
         "</p>\n";
}

}  // namespace

MapPage renderMapPage(const WebmapContent& webmap, const std::string& replaced,
                      int64_t drawnAt, const PageNames& names) {
  const MapLayout layout = layOutMap(webmap);
  MapPage page;
  page.warnings = layout.warnings;
  page.hexesDrawn = static_cast<int>(layout.placed.size());

  // The turns of the page replaced, with this one as the newest.
  std::optional<TurnHistory> kept;
  const auto read = readTurnHistory(replaced);
  if (read.ok()) {
    kept = read.value();
  } else {
    page.unreadableTurns = read.failure();
  }
  const CarriedTurns carried =
      carryTurnsForward(kept, boxOf(layout), turnHexes(layout),
                        fingerprintOf(webmap), standingsOf(webmap), drawnAt);
  page.turns = carried.how;
  const TurnsForPage turns = turnsForPage(carried.history);
  // An empire that held hexes at a turn kept is drawn in its colour when
  // the page shows that turn.
  std::set<std::string> turnClasses;
  const auto noteClass = [&turnClasses](const TurnHex& hex) {
    if (hex.present) turnClasses.insert(controlClass(hex.control));
  };
  for (const KeptTurn& turn : carried.history.turns) {
    for (const auto& [place, hex] : turn.differences) noteClass(hex);
  }

  LegendEntries legend;
  const std::string data = hexData(layout, legend, turnClasses);
  const std::string drawing = mapDrawing();

  // The game's name, where the admin gives one, tells one game's page
  // from another's in a browser's tabs and bookmarks.
  const std::string title =
      (names.game.empty() ? std::string("Webmap") : escapeHtml(names.game)) +
      ": map of " + escapeHtml(layout.sizeText);
  // UTF-8's byte order mark first: it tells a browser the page's encoding
  // before it reads a byte of the page; with the <meta> alone, Chromium
  // takes several times as long to decode the text of a large map's page.
  std::string html =
      "\xEF\xBB\xBF<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
      "charset=\"utf-8\">\n<meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\">\n<title>" +
      title + "</title>\n<style>" + std::string(kStyle) + controlRules() +
      "</style>\n</head>\n<body>\n<header>\n<h1>" + title + ", " +
      std::to_string(page.hexesDrawn) + " hexes drawn</h1>\n" +
      drawnLine(drawnAt, carried.how) +
      "<span id=\"turnbar\" class=\"tools\" hidden><button type=\"button\" "
      "id=\"earlier\" aria-label=\"Earlier turn\" title=\"Earlier turn\">"
      "&#9664;</button><span id=\"turnname\"></span><button type=\"button\" "
      "id=\"later\" aria-label=\"Later turn\" title=\"Later turn\">&#9654;"
      "</button></span>\n<p id=\"summary\" hidden></p>\n";
  html +=
      "<span class=\"tools\"><button type=\"button\" id=\"zin\" "
      "aria-label=\"Zoom in\">+</button><button type=\"button\" id=\"zout\" "
      "aria-label=\"Zoom out\">&minus;</button><button type=\"button\" "
      "id=\"fit\">Whole map</button><button type=\"button\" "
      "id=\"copy\">Copy link</button><button type=\"button\" id=\"changes\" "
      "aria-pressed=\"false\" hidden>Changes</button></span>\n"
      "<form id=\"goto\" class=\"tools\"><label for=\"gx\">Go to X</label>"
      "<input id=\"gx\" type=\"number\" inputmode=\"numeric\"><label "
      "for=\"gy\">Y</label><input id=\"gy\" type=\"number\" "
      "inputmode=\"numeric\"><button type=\"submit\">Go</button></form>\n"
      "<span id=\"at\" class=\"tools\" aria-hidden=\"true\"></span>\n"
      "<p id=\"said\" class=\"sr\" aria-live=\"polite\"></p>\n";
  for (const std::string& warning : page.warnings) {
    html += "<p class=\"warning\">Warning: " + escapeHtml(warning) + "</p>\n";
  }
  html +=
      "</header>\n<main>\n<div id=\"view\" tabindex=\"0\" "
      "role=\"application\" aria-label=\"The map\" "
      "aria-describedby=\"keys\">\n<p id=\"keys\" class=\"sr\">Drag, or "
      "use the arrow keys, to move the map; + and - zoom. Tap a hex, or "
      "press Enter or Space for the hex in the middle, to see it in the Hex "
      "panel; Escape clears the choice.</p>\n" +
      drawing +
      "<div id=\"top\" class=\"ruler\" aria-hidden=\"true\"></div><div "
      "id=\"left\" class=\"ruler\" aria-hidden=\"true\"></div>\n</div>\n<aside>\n<section "
      "id=\"details\"><h2>Hex</h2><p id=\"note\">Tap or click a hex to "
      "see its row.</p><dl id=\"about\"></dl><dl id=\"row\"></dl></section>\n" +
      standingsSection(webmap, names) + legendSection(legend, names) +
      "</aside>\n</main>\n" + turns.element +
      // The data and the script in elements of their own: a browser reads
      // an element's text in a time that grows faster than its length (see
      // the turns), and a large map's data is as long as the script.
      "\n<script>var M={" + dataKey(page_data::kXRange) + "[" +
      std::to_string(layout.minColumn) + "," +
      std::to_string(layout.maxColumn) + "]," +
      dataKey(page_data::kYRange) + "[" + std::to_string(layout.minRow) +
      "," + std::to_string(layout.maxRow) + "]," +
      dataKey(page_data::kColumnNames) + columnNames() + "," +
      dataKey(page_data::kWidening) + widening() + "," +
      dataKey(page_data::kNames) + namesData(names) + "," +
      dataKey(page_data::kValueRules) + valueRulesData() + "," +
      dataKey(page_data::kTurnDigits) + turnDigitsData(turns.widths) +
      "," + data +
      "};\n</script>\n<script>var PAINTER=\"" + painterText() +
      "\";\n" + kMapScript + "\n</script>\n</body>\n</html>\n";
  page.html = std::move(html);
  return page;
}
