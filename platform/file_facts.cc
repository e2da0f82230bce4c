/*
 * Gives a path text back as UTF-8, as is or made whole.
 */
#include "platform/file_facts.h"

#include <system_error>

std::string shownPath(const std::string& text) {
  return systemPath(text).u8string();
}

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path whole =
      std::filesystem::absolute(systemPath(path), error);
  // Failing that, the text as given.
  return error ? path : whole.lexically_normal().u8string();
}

