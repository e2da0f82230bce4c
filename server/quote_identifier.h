// A name as the server reads one identifier.
#ifndef ZELKOR_SERVER_QUOTE_IDENTIFIER_H_
#define ZELKOR_SERVER_QUOTE_IDENTIFIER_H_

#include <string>

// A database name as one quoted identifier: `name`, backticks doubled.
inline std::string quoteIdentifier(const std::string& name) {
  std::string quoted = "`";
  for (char c : name) {
    if (c == '`') quoted += '`';
    quoted += c;
  }
  return quoted + "`";
}

#endif  // ZELKOR_SERVER_QUOTE_IDENTIFIER_H_
