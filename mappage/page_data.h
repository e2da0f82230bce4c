// The page's data: the object M that map_page.cc writes into the page
// before the page's script, and that the script (mappage/script/) reads.
// Each key is named here once, with what it holds; the writer takes the
// keys from here, and a test holds the script to this table
// (map_page_test.cc).
#ifndef ZELKOR_MAPPAGE_PAGE_DATA_H_
#define ZELKOR_MAPPAGE_PAGE_DATA_H_

#include <string>
#include <vector>

struct PageDataKey {
  const char* key;
  const char* holds;
};

// M's keys, in the order the page writes them.
namespace page_data {
inline constexpr char kXRange[] = "x";
inline constexpr char kYRange[] = "y";
inline constexpr char kColumnNames[] = "n";
inline constexpr char kWidening[] = "r";
inline constexpr char kNames[] = "m";
inline constexpr char kValueRules[] = "o";
inline constexpr char kTurnDigits[] = "w";
inline constexpr char kClasses[] = "k";
inline constexpr char kGlyphs[] = "g";
inline constexpr char kClassOfText[] = "c";
inline constexpr char kGlyphOfText[] = "t";
inline constexpr char kPlanetOfText[] = "e";
inline constexpr char kStarbaseOfText[] = "b";
inline constexpr char kStores[] = "v";
inline constexpr char kPresence[] = "p";
inline constexpr char kWholeRows[] = "d";

// The kinds of the admin's names inside M.m (names.txt's first words).
inline constexpr char kEmpireNames[] = "c";
inline constexpr char kTerrainNames[] = "t";
inline constexpr char kPlanetNames[] = "e";
inline constexpr char kStarbaseNames[] = "b";
}  // namespace page_data

inline constexpr PageDataKey kPageDataKeys[] = {
    {page_data::kXRange, "[smallest X, largest X] of the map's box"},
    {page_data::kYRange, "[smallest Y, largest Y] of the map's box"},
    {page_data::kColumnNames,
     "the maphex columns' names, in the webmap reference's order, ID first"},
    {page_data::kWidening,
     "how a short row widens to every column: per column the position of "
     "its value in the short row, or its text"},
    {page_data::kNames,
     "the admin's names: per kind (kPageNameKinds) an object of the "
     "webmap's text of a value to its name"},
    {page_data::kValueRules,
     "how a value looks: [[value, class, name] for each PoliticalControl "
     "text with a class of its own, [class, name] of every other text, the "
     "PlanetType or StarbaseType text that shows no marker, the class of no "
     "control]"},
    {page_data::kTurnDigits,
     "the digits of 62 that each of a place's numbers takes in the turns' "
     "text (#turns): [PoliticalControl, PlanetType, StarbaseType, the "
     "place itself in an older turn's differences]"},
    {page_data::kClasses,
     "the control classes shown, each [class, fill colour]"},
    {page_data::kGlyphs, "the terrain glyphs shown"},
    {page_data::kClassOfText,
     "per text of the PoliticalControl store, its class's place in k"},
    {page_data::kGlyphOfText,
     "per text of the TerrainType store, its glyph's place in g"},
    {page_data::kPlanetOfText,
     "per text of the PlanetType store, 1 where it shows a planet"},
    {page_data::kStarbaseOfText,
     "per text of the StarbaseType store, 1 where it shows a starbase"},
    {page_data::kStores,
     "per column of the short row, the store of its texts and each place's "
     "number among them in digits of 62 (null for X and Y, which the place "
     "gives)"},
    {page_data::kPresence,
     "per place, 1 where the map has a hex and 0 where not (empty: a hex "
     "at every place)"},
    {page_data::kWholeRows,
     "the rows the tool did not write as they are, place,row;..."},
};

inline constexpr PageDataKey kPageNameKinds[] = {
    {page_data::kEmpireNames, "PoliticalControl values (empire)"},
    {page_data::kTerrainNames, "TerrainType values (terrain)"},
    {page_data::kPlanetNames, "PlanetType values (planet)"},
    {page_data::kStarbaseNames, "StarbaseType values (starbase)"},
};

// "key:" as the object literal writes it.
inline std::string dataKey(const char* key) { return std::string(key) + ":"; }

// Texts as a script array of strings; each text must be safe in one (the
// writer escapes the admin's and the webmap's texts before).
inline std::string quoted(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) {
    list += (list.empty() ? "\"" : ",\"") + text + "\"";
  }
  return "[" + list + "]";
}

#endif  // ZELKOR_MAPPAGE_PAGE_DATA_H_
