#include "mappage/map_style.h"

#include "mappage/page_data.h"

namespace {

// Each control class, written only here: the PoliticalControl text that has
// it (every other text has the last), what the legend calls it, and its
// fill: Paul Tol's "muted" qualitative scheme, in his order, for empires 0
// ... 8, then his pale grey for no control; any other value is hatched (by
// the page's script, which gets no fill for it), so that it never looks like
// a hole in the map. The page's script gets the same rules in its data
// (valueRulesData).
const struct {
  const char* value;  // nullptr: every text that no other class has
  const char* controlClass;
  const char* name;
  const char* fill;    // of a hex
  const char* swatch;  // the legend's, as a CSS background
} kControlPalette[] = {
    {"0", "p0", "Empire 0", "#332288", "#332288"},
    {"1", "p1", "Empire 1", "#88CCEE", "#88CCEE"},
    {"2", "p2", "Empire 2", "#44AA99", "#44AA99"},
    {"3", "p3", "Empire 3", "#117733", "#117733"},
    {"4", "p4", "Empire 4", "#999933", "#999933"},
    {"5", "p5", "Empire 5", "#DDCC77", "#DDCC77"},
    {"6", "p6", "Empire 6", "#CC6677", "#CC6677"},
    {"7", "p7", "Empire 7", "#882255", "#882255"},
    {"8", "p8", "Empire 8", "#AA4499", "#AA4499"},
    {"15", kNoControlClass, "No control", "#DDDDDD", "#DDDDDD"},
    {nullptr, kOtherControlClass, "Other value", "",
     "repeating-linear-gradient(45deg,#fff 0 3px,#444 3px 5px)"},
};

const struct {
  const char* code;
  const char* glyph;
} kTerrainGlyphs[] = {
    {"64", "6"},       {"256", "8"},      {"512", "9"},      {"4096", "12"},
    {"8192", "13"},    {"16384", "14"},   {"262144", "18"},  {"524288", "19"},
    {"2097152", "21"}, {"4194304", "22"}, {"8388608", "23"},
};

}  // namespace

std::string controlClass(const std::string& politicalControl) {
  for (const auto& entry : kControlPalette) {
    if (entry.value != nullptr && politicalControl == entry.value) {
      return entry.controlClass;
    }
  }
  return kOtherControlClass;
}

std::string controlFill(const std::string& controlClass) {
  for (const auto& entry : kControlPalette) {
    if (controlClass == entry.controlClass) return entry.fill;
  }
  return controlFill(kOtherControlClass);
}

std::string controlRules() {
  std::string rules;
  for (const auto& entry : kControlPalette) {
    rules += std::string(".sw.") + entry.controlClass +
             "{background:" + entry.swatch + "}";
    // The line of the hexes-by-turn chart; the hatched class's dashed.
    rules += std::string(".line.") + entry.controlClass +
             (*entry.fill != '\0'
                  ? std::string("{stroke:") + entry.fill + "}"
                  : std::string("{stroke:#444;stroke-dasharray:4 2}"));
  }
  return rules;
}

std::vector<std::string> controlClasses() {
  std::vector<std::string> classes;
  for (const auto& entry : kControlPalette) {
    classes.push_back(entry.controlClass);
  }
  return classes;
}

std::string controlName(const std::string& controlClass) {
  for (const auto& entry : kControlPalette) {
    if (controlClass == entry.controlClass) return entry.name;
  }
  return controlName(kOtherControlClass);
}

std::string controlValue(const std::string& controlClass) {
  for (const auto& entry : kControlPalette) {
    if (controlClass == entry.controlClass && entry.value != nullptr) {
      return entry.value;
    }
  }
  return "";
}

std::string valueRulesData() {
  std::string own;
  std::vector<std::string> other;
  for (const auto& entry : kControlPalette) {
    if (entry.value == nullptr) {
      other = {entry.controlClass, entry.name};
      continue;
    }
    own += (own.empty() ? "" : ",") +
           quoted({entry.value, entry.controlClass, entry.name});
  }
  return "[[" + own + "]," + quoted(other) + ",\"" + kNoMarkerCode + "\",\"" +
         kNoControlClass + "\"]";
}

std::string terrainGlyph(const std::string& terrainType) {
  for (const auto& terrain : kTerrainGlyphs) {
    if (terrainType == terrain.code) return terrain.glyph;
  }
  return "?";
}

bool showsMarker(const std::string& code) { return code != kNoMarkerCode; }

std::string escapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string percentEscaped(const std::string& text, bool blanksAsTheyAre) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == ':' ||
                       c == '-' || (blanksAsTheyAre && c == ' ');
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
