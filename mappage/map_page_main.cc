// zelkor-map-page: reads the webmap named in config.txt back from the server
// and writes it as a self-contained HTML hex map, webmap.html in the working
// directory unless --output says otherwise. One line of output names the
// file and the number of hexes drawn.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/connection_values.h"
#include "config/exit_status.h"
#include "config/run_lock.h"
#include "stops/stop.h"
#include "mappage/map_page.h"
#include "mappage/page_names.h"
#include "mappage/web_space.h"
#include "mappage/web_space_stop.h"
#include "mappage/web_space_transfer.h"
#include "config/option_files.h"
#include "platform/file_facts.h"
#include "platform/file_replacement.h"
#include "platform/local_time.h"
#include "platform/process.h"
#include "runlog/run_log.h"
#include "server/connect_plan.h"
#include "webmap/webmap_reader.h"

namespace {

constexpr int kPageWritten = kExitCompleted;

constexpr char kVersion[] = "zelkor-map-page " ZELKOR_VERSION;

std::string helpText() {
  const bool webSpaces = webSpacesInThisBuild();
  std::string text =
      "Usage: zelkor-map-page [--output FILE" +
      std::string(webSpaces ? "|URL" : "") +
      "]\n"
      "Reads the webmap named in config.txt (in the working directory) from "
      "the\n"
      "MySQL server and writes it as a self-contained HTML hex map to FILE\n"
      "(default: webmap.html in the working directory)" +
      (webSpaces ? ", or publishes it to\na web space" : "") +
      ".\n"
      "\n"
      "  --output FILE  write the page to FILE\n";
  if (webSpaces) {
    text +=
        "  --output URL   publish it to sftp://USER@HOST[:PORT]/PATH or\n"
        "                 ftp://USER@HOST[:PORT]/PATH (a PATH ending in / gets\n"
        "                 webmap.html; passwords go in " +
        netrcPlace() + ",\n"
        "                 never in the URL)\n";
  }
  text +=
      "  --log-time     show the date and time as the lines of the log that\n"
      "                 ZELKOR_LOG names carry them (for a script's own lines)\n"
      "  --help, /?     show this text\n"
      "  --version      show the version\n"
      "\n"
      "Exit statuses:";
  // The map page's statuses from the one table, each as what a shell sees
  // and its meaning, a line ending before an entry that would fill 80
  // columns (a console 80 wide, as Windows' opens, would show an empty line
  // after a line of 80). A POSIX shell sees the low 8 bits (then the status itself is
  // given too); Windows' %ERRORLEVEL% the whole status.
  size_t column = text.size() - text.rfind('\n') - 1;
  for (const ExitStatusEntry& entry : kExitStatuses) {
    if ((entry.users & kByMapPage) == 0) continue;
#ifdef _WIN32
    std::string item = std::to_string(entry.status);
#else
    const int seen = entry.status & 0xFF;
    std::string item = std::to_string(seen);
    if (seen != entry.status) item += " (" + std::to_string(entry.status) + ")";
#endif
    item += std::string(" ") + entry.mapPageMeaning + ";";
    if (column + 1 + item.size() >= 80) {
      text += "\n";
      column = 0;
    } else {
      text += " ";
      ++column;
    }
    text += item;
    column += item.size();
  }
  text.back() = '.';
  text += "\n";
  return text;
}

// Larger than any page this program writes, with its turns.
constexpr size_t kLargestPageRead = 16 * 1024 * 1024;

// When the page is drawn: now, or SOURCE_DATE_EPOCH (seconds since 1970),
// which makes the same webmap give the same page byte for byte.
int64_t drawingTime() {
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long value = std::strtoll(fixed, &end, 10);
    if (*fixed != '\0' && *end == '\0' && value >= 0) return value;
  }
  return static_cast<int64_t>(std::time(nullptr));
}

// The admin's names, from names.txt beside config.txt when there is one;
// what cannot be read is said, a line each, and the page drawn all the
// same.
NamesRead readNamesFile() {
  std::string text;
  NamesRead read;
  switch (readFileUpTo(kNamesFileName, kLargestNamesFile, text)) {
    case BoundedRead::kRead:
      read = readPageNames(text);
      break;
    case BoundedRead::kCannotOpen:
      return read;
    case BoundedRead::kTooLarge:
      read.faults.push_back({0, NamesFault::Kind::kTooLarge, ""});
      break;
    case BoundedRead::kNotAFile:
      std::cout << "Info:   " << kNamesFileName
                << " is no file: no name is used.\n";
      return read;
  }
  for (const NamesFault& fault : read.faults) {
    std::cout << "Info:   " << kNamesFileName;
    if (fault.line > 0) std::cout << ", line " << fault.line;
    std::cout << ": " << namesFaultWords(fault) << ".\n";
  }
  return read;
}

// What the option files' own group says of web spaces, read as every
// setting is (a value that is neither on nor off has stopped the run).
WebSpaceSettings webSpaceSettings() {
  const ClientOptionSettings& files = clientOptionSettings();
  WebSpaceSettings settings;
  const auto text = [&files](const char* name) {
    const auto found = files.publishing.find(name);
    return found == files.publishing.end() ? std::string()
                                           : found->second.value;
  };
  settings.hostKeyFingerprint = text("publish-host-key");
  settings.keyFile = text("publish-key-file");
  settings.caFile = text("publish-ca-file");
  settings.checkCertificate =
      files.isOn("publish-check-certificate").value_or(true);
  settings.plainFtp = files.isOn("publish-plain-ftp").value_or(false);
#ifdef _WIN32
  const char* home = std::getenv("USERPROFILE");
#else
  const char* home = std::getenv("HOME");
#endif
  settings.home = home == nullptr ? "" : home;
  return settings;
}

// The page never waits for a key: a stop is its text and its status.
int endWithStop(const Stop& stop) {
  std::cout << stop.text;
  return stop.status;
}

// The page drawn and put in place of the one at a web space, from whose
// turns it goes on.
int publish(const WebSpaceTarget& target, const WebmapContent& webmap,
            const NamesRead& names) {
  const int64_t drawn = drawingTime();
  MapPage page;
  const auto published = publishToWebSpace(
      target, webSpaceSettings(), kLargestPageRead,
      [&](const std::string& oldPage, OldPageRead) {
        page = renderMapPage(webmap, oldPage, drawn, names.names);
        return page.html;
      },
      [&target](const WebSpaceFailure& lost) {
        std::cout << "Info:   The connection to the web space at "
                  << target.host << " was lost (" << lost.detail
                  << "): tried again on a new one.\n";
      });
  if (!published.ok()) {
    if (published.failure().unencrypted) {
      std::cout << "Warning: The password went to " << target.host
                << " unencrypted: the FTP server offers no TLS, and "
                   "publish-plain-ftp allows that.\n";
    }
    return endWithStop(webSpaceStop(target, published.failure()));
  }
  const WebSpacePublished& done = published.value();
  const std::string shown = target.shown();
  if (done.unencrypted) {
    std::cout << "Warning: The password and the page went to " << target.host
              << " unencrypted: the FTP server offers no TLS, and "
                 "publish-plain-ftp allows that.\n";
  }
  if (done.replacedByDeleting) {
    std::cout << "Info:   The web space would not rename the new page over the "
                 "old one: the old page was deleted and the new one renamed in "
                 "its place.\n";
  }
  if (done.oldPage == OldPageRead::kTooLarge ||
      done.oldPage == OldPageRead::kUnreadable || page.unreadableTurns) {
    std::cout << "Info:   The turns kept in " << shown
              << " could not be read: they start afresh with this one.\n";
  } else if (page.turns == TurnsCarried::kSizeChanged) {
    std::cout << "Info:   The map's size changed: the turns kept in " << shown
              << " start afresh with this one.\n";
  }
  std::cout << "Info:   Wrote " << shown << ": " << page.hexesDrawn
            << " hexes drawn"
            << (page.warnings.empty() ? "" : " (the webmap is not complete)")
            << ".\n";
  return kPageWritten;
}

}  // namespace

int main(int argc, char** argv) {
  sendStandardOutputLineByLine();
  writeUtf8ToConsole();
  // As UTF-8, so that a page named in any language is written under that
  // name.
  const std::vector<std::string> args = programArguments(argc, argv);
  // For a script's own lines in the log: the date and time as the
  // programs' lines there carry them (cmd has no such clock), the log
  // renewed first where it has grown too large, since a script that stops
  // before the programs run writes it too.
  if (args.size() == 1 && args[0] == "--log-time") {
    std::string log;
    if (environmentVariable(kLogVariable, log)) renewLogIfLarge(log);
    std::cout << isoLocalTime(std::time(nullptr)) << "\n";
    return kPageWritten;
  }
  // Where a script asks for a log, every line below goes to it as well.
  const std::unique_ptr<LoggedOutput> logged =
      logOutputWhereAsked(std::cout, std::cerr);
  std::string output = "webmap.html";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // /? is where a Windows admin looks for help.
    if (arg == "--help" || arg == "/?") {
      std::cout << helpText();
      return kPageWritten;
    }
    if (arg == "--version") {
      std::cout << kVersion << "\n";
      return kPageWritten;
    }
    if (arg == "--output") {
      output = i + 1 < args.size() ? args[++i] : "";
    } else if (arg.rfind("--output=", 0) == 0) {
      output = arg.substr(std::strlen("--output="));
    } else {
      std::cerr << "zelkor-map-page: unknown option '" << arg << "'\n"
                << helpText();
      return kExitUsage;
    }
  }
  if (output.empty()) {
    std::cerr << "zelkor-map-page: --output needs a file name\n";
    return kExitUsage;
  }

  std::optional<WebSpaceTarget> webSpace;
  if (isUrlTarget(output)) {
    const auto read = readWebSpaceTarget(output);
    if (!read.ok()) {
      std::cerr << "zelkor-map-page: " << withoutPassword(output) << ": "
                << webSpaceTargetFaultWords(read.failure()) << "\n";
      return kExitUsage;
    }
    webSpace = read.value();
  }

  // A generator run in this folder writes the webmap first.
  const std::chrono::seconds lockWait = runLockWait(clientOptionSettings());
  if (!lockForRun(kConfigurationFileName, RunLock::kShared, lockWait,
                  std::cout)) {
    return endWithStop(
        runLockHeldStop(absolutePath(kConfigurationFileName), lockWait));
  }
  const ConfigurationOutcome config = readConfiguration();
  if (!config.ok()) return endWithStop(configurationStop(config.failure()));
  // A setting that weakens a check says so at every run.
  const Outcome<ConnectPlan, ConnectProblem> plan = planConnection(
      connectionValues(config.value()), clientOptionSettings());
  if (plan.ok()) std::cout << weakenedCheckLines(plan.value(), true);

  const Outcome<WebmapContent, StatementResult> read =
      readWebmap(connectionValues(config.value()));
  if (!read.ok()) {
    const StatementResult& failed = read.failure();
    if (failed.outcome == StatementOutcome::kServerUnreachable) {
      return endWithStop(serverUnreachableStop(*failed.problem));
    }
    return endWithStop(noWebmapStop(config.value().webmapDatabaseName,
                                    failed.error, output));
  }
  const WebmapContent& webmap = read.value();

  const NamesRead names = readNamesFile();
  if (webSpace) return publish(*webSpace, webmap, names);

  // The page replaced holds the turns kept so far.
  std::string oldPage;
  const BoundedRead old = readFileUpTo(output, kLargestPageRead, oldPage);
  if (old != BoundedRead::kRead) oldPage.clear();
  const MapPage page =
      renderMapPage(webmap, oldPage, drawingTime(), names.names);
  const Outcome<Done, FileReplaceFailure> replaced =
      replaceFile(output, page.html);
  if (!replaced.ok()) return endWithStop(pageNotWrittenStop(replaced.failure()));
  if (old == BoundedRead::kTooLarge || page.unreadableTurns) {
    std::cout << "Info:   The turns kept in " << output
              << " could not be read: they start afresh with this one.\n";
  } else if (page.turns == TurnsCarried::kSizeChanged) {
    std::cout << "Info:   The map's size changed: the turns kept in "
              << output << " start afresh with this one.\n";
  }
  std::cout << "Info:   Wrote " << output << ": " << page.hexesDrawn
            << " hexes drawn"
            << (page.warnings.empty() ? "" : " (the webmap is not complete)")
            << ".\n";
  return kPageWritten;
}
