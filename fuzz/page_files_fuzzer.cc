// Arbitrary bytes as the files the map page reads besides the webmap: the
// page it replaces, whose turns it carries forward (a page in a web folder
// that others may have changed), and names.txt. Neither reader may crash
// or read on without end; turns that are read come out of the writer as a
// text that reads back to the same turns; every name read is UTF-8 text of
// at most 60 characters. The first byte chooses the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mappage/page_names.h"
#include "mappage/turn_history.h"

namespace {

void turns(const std::string& text) {
  // As the page holds it, and as it was given (a page may hold anything
  // before and after).
  for (const std::string& page :
       {"<script type=\"text/plain\" id=\"turns\">\n" + text + "</script>",
        text}) {
    const auto read = readTurnHistory(page);
    if (!read.ok() || !read.value()) continue;
    const std::string written = turnHistoryElement(*read.value());
    const auto again = readTurnHistory(written);
    if (!again.ok() || !again.value()) std::abort();
    if (turnHistoryElement(*again.value()) != written) std::abort();
  }
}

void names(const std::string& text) {
  const NamesRead read = readPageNames(text);
  for (const auto* kind : {&read.names.empires, &read.names.terrains,
                           &read.names.planets, &read.names.starbases}) {
    for (const auto& [value, name] : *kind) {
      size_t characters = 0;
      for (char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t') std::abort();
        characters += (b & 0xC0) != 0x80;
      }
      if (name.empty() || characters > kLongestName || value.empty()) {
        std::abort();
      }
    }
  }
  for (const NamesFault& fault : read.faults) {
    if (namesFaultWords(fault).empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    names(text);
  } else {
    turns(text);
  }
  return 0;
}
