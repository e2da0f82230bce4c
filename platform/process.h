// The process's surroundings, as each system tells them: the console it
// reads and writes, its environment (process_posix.cc, process_windows.cc).
#ifndef ZELKOR_PLATFORM_PROCESS_H_
#define ZELKOR_PLATFORM_PROCESS_H_

#include <string>
#include <vector>

// Standard error is a terminal or a console window that a person watches,
// not a file or a pipe.
bool standardErrorIsConsole();

// Standard input is the terminal or the console window a person types in,
// not a file, a pipe or the null device (as a script or a scheduled task
// gives a program): only then is there anybody to press a key.
bool standardInputIsConsole();

// Makes every line written to standard output reach the file or pipe it
// goes to as soon as its line end is written, so that a log shows how far a
// run got even when the run is killed. (The Windows C library takes a
// request for line buffering as one for full buffering: there standard
// output is left unbuffered instead.)
void sendStandardOutputLineByLine();

// The words the program was started with (argv[1] on), as UTF-8: on Linux
// as they are; on Windows read from the wide command line, since the ANSI
// ones hold a '?' for every letter outside the ANSI code page.
std::vector<std::string> programArguments(int argc, char** argv);

// Lets a console window show the UTF-8 that the programs write (every path
// they show is UTF-8): on Windows the console's output code page is UTF-8
// while the program runs and is put back when it ends. A file or a pipe
// gets the same bytes either way.
void writeUtf8ToConsole();

// Where a person finds the generator's guide on this system: its manual
// page on Linux, README.txt beside the programs on Windows.
const char* generatorGuide();

// The environment variable name as UTF-8 (on Windows read wide, so that a
// path under a user's folder with letters beyond ASCII stays whole); false
// where it is not set or set to nothing.
bool environmentVariable(const char* name, std::string& value);

// Sets the environment variable name to value for this process and the
// library code it runs.
void setEnvironmentVariable(const char* name, const char* value);

#endif  // ZELKOR_PLATFORM_PROCESS_H_
