// The page's numbers in digits of 62 (0-9, A-Z, a-z), of a fixed width per
// list, as the page's script reads them: the places' numbers of the map's
// data and of the turns it keeps.
#ifndef ZELKOR_MAPPAGE_BASE62_H_
#define ZELKOR_MAPPAGE_BASE62_H_

#include <cstddef>
#include <string>

constexpr char kBase62Digits[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Appends value in width digits, the most significant first.
inline void appendBase62(std::string& out, size_t value, size_t width) {
  for (size_t d = width; d > 0; --d) {
    size_t divisor = 1;
    for (size_t k = 1; k < d; ++k) divisor *= 62;
    out += kBase62Digits[value / divisor % 62];
  }
}

// A digit's value, or -1 for a character that is none.
inline int base62Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

#endif  // ZELKOR_MAPPAGE_BASE62_H_
