// The exit statuses of both programs, in one table: which program ends with
// each, and how zelkor-map-page's --help names it. Only a program's main
// sequence chooses one; a POSIX shell sees the low 8 bits.
#ifndef ZELKOR_CONFIG_EXIT_STATUS_H_
#define ZELKOR_CONFIG_EXIT_STATUS_H_

#include <cstddef>

constexpr int kExitCompleted = 0;
constexpr int kExitGameDatabaseUnreadable = -1;
constexpr int kExitServerUnreachable = -2;
constexpr int kExitGameDatabaseDamaged = -3;
// Statements failed, or a database holding more than the webmap was not
// dropped: either way the webmap is not as it should be.
constexpr int kExitStatementsFailed = -4;
constexpr int kExitConfigurationInvalid = -99998;
constexpr int kExitConfigurationNotFound = -99999;

// zelkor-map-page's own: an unknown option, no webmap to draw (the database
// or its tables are missing), and a page that could not be written.
constexpr int kExitUsage = 2;
constexpr int kExitNoWebmap = -5;
constexpr int kExitPageNotWritten = -6;
// A web space target (sftp://, ftp://): no connection, or one lost every
// try; a host key or certificate not trusted, or no TLS offered; the login
// turned away.
constexpr int kExitWebSpaceUnreachable = -7;
constexpr int kExitWebSpaceNotTrusted = -8;
constexpr int kExitWebSpaceLoginRefused = -9;

// The programs that end with a status.
enum ExitStatusUser : unsigned {
  kByGenerator = 1,
  kByMapPage = 2,
  kByBoth = kByGenerator | kByMapPage,
};

// What a status means, in a few words, for each program that ends with it
// (nullptr for the other): zelkor-map-page's --help says the map page's, and
// every list of statuses in the guides and manual pages begins each entry
// with its program's, as a test checks.
struct ExitStatusEntry {
  int status;
  unsigned users;  // ExitStatusUser bits
  const char* generatorMeaning;
  const char* mapPageMeaning;
};

// Every status, in the order the map page's --help lists its own.
constexpr ExitStatusEntry kExitStatuses[] = {
    {kExitCompleted, kByBoth, "run completed", "page written"},
    {kExitUsage, kByMapPage, nullptr, "wrong options"},
    {kExitGameDatabaseUnreadable, kByGenerator, "game database unreadable",
     nullptr},
    {kExitServerUnreachable, kByBoth, "server unreachable",
     "server unreachable"},
    {kExitGameDatabaseDamaged, kByGenerator, "game database damaged", nullptr},
    {kExitStatementsFailed, kByGenerator, "webmap incomplete", nullptr},
    {kExitNoWebmap, kByMapPage, nullptr, "no webmap to read"},
    {kExitPageNotWritten, kByMapPage, nullptr, "page not written"},
    {kExitWebSpaceUnreachable, kByMapPage, nullptr, "web space unreachable"},
    {kExitWebSpaceNotTrusted, kByMapPage, nullptr, "web space not trusted"},
    {kExitWebSpaceLoginRefused, kByMapPage, nullptr,
     "web space login refused"},
    {kExitConfigurationInvalid, kByBoth, "config.txt invalid",
     "config.txt invalid"},
    {kExitConfigurationNotFound, kByBoth, "config.txt not found",
     "config.txt not found"},
};

#endif  // ZELKOR_CONFIG_EXIT_STATUS_H_
