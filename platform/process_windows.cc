#include "platform/process.h"

#include <stdlib.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A console answers GetConsoleMode; a file, a pipe and the NUL device do
// not. (_isatty says yes to the NUL device as well.)
bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// The console's output code page before writeUtf8ToConsole, put back at
// the end.
UINT consoleCodePageBefore = 0;

void putConsoleCodePageBack() {
  if (consoleCodePageBefore != 0) SetConsoleOutputCP(consoleCodePageBefore);
}

std::string utf8Of(const wchar_t* text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string converted(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr,
                      nullptr);
  converted.resize(static_cast<size_t>(size - 1));
  return converted;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(utf8Of(words[i]));
  LocalFree(words);
  return arguments;
}

void writeUtf8ToConsole() {
  if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE)) return;
  const UINT before = GetConsoleOutputCP();
  if (before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  consoleCodePageBefore = before;
  std::atexit(putConsoleCodePageBack);
}

bool standardErrorIsConsole() { return isConsole(STD_ERROR_HANDLE); }

bool standardInputIsConsole() { return isConsole(STD_INPUT_HANDLE); }

void sendStandardOutputLineByLine() {
  // _IOLBF is full buffering here: a redirected run's log stayed empty
  // until the run ended. Unbuffered, each piece of a line is written as it
  // comes, with the C library's line-end translation as before.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

const char* generatorGuide() { return "README.txt beside zelkor-generator.exe"; }

bool environmentVariable(const char* name, std::string& value) {
  const std::string narrow(name);
  const std::wstring wideName(narrow.begin(), narrow.end());
  const wchar_t* found = _wgetenv(wideName.c_str());
  if (found == nullptr || *found == L'\0') return false;
  value = utf8Of(found);
  return true;
}

void setEnvironmentVariable(const char* name, const char* value) {
  _putenv_s(name, value);
}
