// The map page: the webmap drawn as one self-contained HTML file (inline SVG,
// CSS and the page's script, nothing fetched), one hexagon per maphex row,
// coloured by political control, with the terrain's glyph, planet and
// starbase markers, a heading, warnings for a webmap that is not complete, a
// legend of what the map uses, and each row's columns for the script.
#ifndef ZELKOR_MAPPAGE_MAP_PAGE_H_
#define ZELKOR_MAPPAGE_MAP_PAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mappage/page_names.h"
#include "mappage/turn_history.h"
#include "webmap/webmap_reader.h"

struct MapPage {
  std::string html;
  int hexesDrawn = 0;
  // What is wrong with the webmap, as the page shows it; empty when the
  // webmap is complete.
  std::vector<std::string> warnings;
  // What became of the turns of the page replaced.
  TurnsCarried turns = TurnsCarried::kFirst;
  // The page replaced holds turns that cannot be read: they start afresh.
  std::optional<TurnTextFault> unreadableTurns;
};

// The page of webmap drawn at drawnAt (seconds since 1970, UTC), with the
// turns kept in the page it replaces (replaced: that page's text, empty when
// there is none) carried forward, and the names the admin gave the
// webmap's numbers.
MapPage renderMapPage(const WebmapContent& webmap,
                      const std::string& replaced = "", int64_t drawnAt = 0,
                      const PageNames& names = PageNames());

#endif  // ZELKOR_MAPPAGE_MAP_PAGE_H_
