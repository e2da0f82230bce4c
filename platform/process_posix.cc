/*
 * Linux answers for the process: terminals are checked with isatty, arguments and environment are
 * taken as bytes, and there is no console code page to change.
 */
#include "platform/process.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

bool standardErrorIsConsole() { return isatty(STDERR_FILENO) != 0; }

bool standardInputIsConsole() { return isatty(STDIN_FILENO) != 0; }

void sendStandardOutputLineByLine() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

std::vector<std::string> programArguments(int argc, char** argv) {
  // Skips argv[0] when present; an argc of 0 gives an empty list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void writeUtf8ToConsole() {}

const char* generatorGuide() { return "man zelkor-generator"; }

bool environmentVariable(const char* name, std::string& value) {
  const char* found = std::getenv(name);
  if (found == nullptr || *found == '\0') return false;
  value = found;
  return true;
}

void setEnvironmentVariable(const char* name, const char* value) {
  // The 1 overwrites a value already set.
  setenv(name, value, 1);
}
