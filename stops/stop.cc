/*
 * Turns each kind of fault the tool can stop on into a Stop: an exit status and the text for the
 * user, which starts with a "Fatal:" line and goes on in indented lines that give the cause and
 * the mend. configurationStop, serverUnreachableStop, pageNotWrittenStop, noWebmapStop and
 * runLockHeldStop each build one, drawing on the anonymous helpers that word option file faults,
 * TLS steps, hourly limits and refused logins. Longer advice is wrapped by continuationLines; a
 * path or setting passed through keptWhole first has its blanks swapped for a unit separator, so
 * the wrap never splits it, and they become blanks again only when a line is written.
 */
#include "stops/stop.h"

#include <algorithm>

#include <cerrno>
#include <cstring>

#include "config/exit_status.h"
#include "config/option_files.h"
#include "platform/file_facts.h"

namespace {

// The widest line continuationLines makes, counting its eight-blank indent, so the words on a line
// take at most 72 characters.
constexpr size_t kWidth = 80;
constexpr char kIndent[] = "        ";
// The line a TLS setting is mended with.
std::string tlsSettingsAdvice() {
  // Appended to the TLS-required and refused-login texts, so both point at the same group and user
  // option file.
  return std::string("add ssl and ssl-ca=FILE under [zelkor-generator] in ") +
         userOptionFileWords() + ".";
}

std::string where(const OptionSource& source) {
  return keptWhole(source.file) + " (line " + std::to_string(source.line) + ")";
}

// Name and value are joined first and kept whole as one word, so a wrap never parts the name from
// its value.
std::string setting(const std::string& name, const OptionValue& value) {
  return keptWhole(name + "=" + value.value) + " in " + where(value.source);
}

// For "name=value" whose value a backslash escape turns into a control
// character: which escape, and the two ways to write the path.
std::string escapedPathWords(const std::string& setting) {
  // Everything after the first '=' is the path; with no '=' at all, find gives npos and npos + 1
  // wraps to 0, so the whole setting is taken.
  const std::string value = setting.substr(setting.find('=') + 1);
  const std::string escape = controlCharacterEscape(value);
  std::string slashes;
  std::string doubled;
  // Both ways are built in one pass: e.g. C:\new\ca.pem gives C:/new/ca.pem and C:\\new\\ca.pem,
  // neither of which the library reads as an escape.
  for (char c : value) {
    slashes += c == '\\' ? '/' : c;
    doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  // Any escape other than \n, \t and \r is worded as a backspace.
  const char* made = escape == "\\n"   ? "a line end"
                     : escape == "\\t" ? "a tab"
                     : escape == "\\r" ? "a carriage return"
                                       : "a backspace";
  return "in which the client library reads " + escape + " as " + made +
         " (a backslash starts an escape in an option file): write " + slashes +
         " or " + doubled;
}

// Gives the complete text for one option file fault: a Fatal line naming the file, the line when
// there is one, and what is wrong, then a wrapped line that depends on whether the setting would
// be misread or the file could not be read safely.
std::string optionFileFaultText(const OptionFileFault& fault) {
  using Kind = OptionFileFault::Kind;
  const std::string& file = fault.where.file;
  std::string what;
  // A setting that would not mean what it says, rather than a file the
  // library would not read safely.
  bool misread = false;
  switch (fault.kind) {
    case Kind::kNotAFile:
      what = fault.where.line == 0
                 ? " is a folder, a pipe or a device, not a file"
                 : " includes " + fault.detail +
                       ", which is a folder, a pipe or a device, not a file";
      break;
    case Kind::kTooLarge:
      // The limit is shown in whole MiB: shifting by 20 divides by 1024 * 1024.
      what = (fault.where.line == 0 ? " is" : " includes " + fault.detail +
                                                  ", which is") +
             std::string(" larger than ") +
             std::to_string(kLargestOptionFile >> 20) +
             " MiB: no option file is";
      break;
    case Kind::kUrlPath:
      what = (fault.where.line == 0 ? " has" : " includes " + fault.detail +
                                                   ", which has") +
             std::string(" \"://\" in its path: the client library would take "
                         "it for an address to fetch");
      break;
    case Kind::kNulByte:
      what = " holds a NUL byte";
      break;
    case Kind::kLoneCarriageReturn:
      what = " holds a carriage return inside a line (save the file with "
             "Unix or Windows line ends)";
      break;
    case Kind::kLineTooLong:
      what = " is longer than " + std::to_string(kLongestOptionLine) +
             " characters";
      break;
    case Kind::kIncludeNamesNothing:
      what = " has " + fault.detail + " with no " +
             (fault.detail == "!includedir" ? "folder" : "file") +
             " after it";
      break;
    case Kind::kUnknownDirective:
      what = " has '" + fault.detail +
             "', which is no directive (only !include and !includedir are)";
      break;
    case Kind::kIncludeLoop:
      what = " includes " + fault.detail +
             ", which is already being read: the files include each other";
      break;
    case Kind::kIncludesTooDeep:
      what = " includes " + fault.detail + " more than " +
             std::to_string(kDeepestInclude) + " includes deep";
      break;
    case Kind::kTooManyFiles:
      what = " includes " + fault.detail + ", more than " +
             std::to_string(kMostOptionFiles) + " option files in all";
      break;
    case Kind::kGroupNotClosed:
      what = " has a group without a name or without its closing ']': " +
             fault.detail;
      break;
    case Kind::kOptionBeforeGroup:
      what = " has the setting '" + fault.detail + "' before any [group]";
      break;
    case Kind::kNoOptionName:
      what = fault.detail.empty()
                 ? " has a setting without a name"
                 : " has '" + fault.detail + "', which is no setting's name";
      break;
    case Kind::kStartsWithQuote:
      what = " begins with a quote";
      break;
    case Kind::kDisableLocalInfile:
      what = " has '" + fault.detail +
             "', which the client library crashes on: write local-infile=0, "
             "which says the same";
      break;
    case Kind::kInitCommandEmpty:
      what = " has '" + fault.detail +
             "' with no statement, which the client library crashes on";
      break;
    case Kind::kConnectionUnsafe:
      what = " has '" + fault.detail +
             "' with no value, or with init-command or disable-local-infile "
             "in it, which the client library crashes on: write the settings "
             "one per line";
      break;
    case Kind::kByteOrderMark:
      what = " begins with a byte order mark (Notepad's \"UTF-8 with BOM\"), "
             "which the client library does not read: save it as \"UTF-8\" "
             "or \"ANSI\"";
      break;
    case Kind::kUtf16:
      what = " is saved as UTF-16 (Notepad's \"Unicode\"), which the client "
             "library does not read: save it as \"UTF-8\" or \"ANSI\"";
      break;
    case Kind::kEscapedControlCharacter:
      what = " has " + fault.detail + ", " + escapedPathWords(fault.detail);
      break;
    case Kind::kNotOnOff:
      what = " has " + fault.detail + ", which is neither on nor off: write " +
             kOnOffWords;
      // Only the cases from here on set misread, and they change the closing advice from "Mend or
      // remove that line (or file)" to "Mend that line".
      misread = true;
      break;
    case Kind::kNotANumber:
      what = " has " + fault.detail + ", which is not a whole number";
      misread = true;
      break;
    case Kind::kLibraryReadsAsNumber: {
      // detail is either name=value or a bare name; with no '=', substr up to npos takes all of
      // it. E.g. compress=yes gives "write compress=1 or compress=0", while a bare compress gives
      // "write compress=1".
      const size_t equals = fault.detail.find('=');
      const std::string name = fault.detail.substr(0, equals);
      what = equals == std::string::npos
                 ? " has " + name +
                       " without a value, which the MySQL client library "
                       "skips, keeping an earlier line's 0 (off): write " +
                       name + "=1"
                 : " has " + fault.detail +
                       ", which the MySQL client library reads as a number (" +
                       "a word is 0 to it, off): write " + name + "=1 or " +
                       name + "=0";
      misread = true;
      break;
    }
    case Kind::kOwnSettingInClientGroup: {
      // detail carries the setting and the group it sits under, parted by a line end:
      // "single-connection\nclient" gives "has single-connection under [client]".
      const size_t cut = fault.detail.find('\n');
      what = " has " + fault.detail.substr(0, cut) + " under [" +
             fault.detail.substr(cut + 1) + "], where it is not read: move " +
             "it under [" + kOptionGroup + "]";
      misread = true;
      break;
    }
    case Kind::kBareOnLastLine:
      what = " has " + fault.detail +
             " on its last line with no line end after it, which the MySQL "
             "client library reads as 0 (off): write " + fault.detail +
             "=1, or end the line";
      misread = true;
      break;
    case Kind::kCommentInValue:
      what = " has a # comment after the value of " + fault.detail +
             ", which the MySQL client library takes as part of the value: "
             "put the comment on a line of its own";
      misread = true;
      break;
  }
  const std::string line =
      fault.where.line == 0 ? "" : ", line " + std::to_string(fault.where.line) + ",";
  return "Fatal:  The MySQL option file " + file + line + what + ".\n" +
         continuationLines(
             misread ? "The setting would not mean what it says, so no "
                       "connection was opened. Mend that line, then run again."
                     : "The MySQL client library would not read it safely, so "
                       "no connection was opened. Mend or remove that line (or "
                       "file), then run again.");
}

// Words for the address a failed connect went to and where that address came from, so the user
// knows which setting to change.
std::string triedText(const ConnectTarget& tried) {
  std::string text =
      tried.tcp ? "Tried port " + std::to_string(tried.port) + " on " +
                      tried.host
                : "Tried the socket " + tried.socket;
  // name picks the word used in the option file and default cases, so TCP and socket targets share
  // one set of phrasings.
  const std::string name = tried.tcp ? "port" : "socket";
  switch (tried.source) {
    case AddressSource::kConfigurationFile:
      return text + ", as config.txt names it.";
    case AddressSource::kEnvironment:
      return text + ", from the variable " + tried.variable + ".";
    case AddressSource::kOptionFile:
      // The value is repeated in name=value form as the option file has it, followed by the file
      // and line it came from.
      return text + ", from " + name + "=" +
             (tried.tcp ? std::to_string(tried.port) : tried.socket) +
             " in " + where(tried.option) + ".";
    // Only the default case adds advice, since no setting of the user's chose that address.
    case AddressSource::kLibraryDefault:
      return text + ", the client library's default " + name + "." +
             (tried.tcp ? " Name the server's port in config.txt as HOST:PORT."
                        : " Name the server's socket in config.txt.");
  }
  // Reached only by a source that none of the cases above handles.
  return text + ".";
}

std::string tlsFileText(const TlsFileFault& fault) {
  using Kind = TlsFileFault::Kind;
  std::string what;
  switch (fault.kind) {
    case Kind::kMissing:
      // ssl-capath names a folder of certificates; every other TLS setting names a file.
      what = fault.setting == "ssl-capath" ? "names no folder" : "names no file";
      break;
    case Kind::kUnreadable:
      what = "names a file that this run may not read";
      break;
    case Kind::kNoCertificate:
      what = "names a file that holds no certificate";
      break;
    case Kind::kNoKey:
      what = "names a file that holds no private key";
      break;
  }
  // The setting comes first with its file and line, so each kind of fault reads "ssl-ca=X in F
  // (line N) names ...".
  return setting(fault.setting, fault.value) + " " + what +
         ". Write the path of the right file there (for ssl-ca, the CA "
         "certificate that the server's provider gives), or remove the line.";
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Commas between names and "and" before the last: {"a", "b", "c"} gives "a, b and c", {"a"}
    // gives "a".
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  // An empty list gives "no name", so the certificate text never leaves a gap after "made out
  // for".
  return text.empty() ? "no name" : text;
}

// The host word with its host part replaced by name, its port kept:
// "127.0.0.1:3307" becomes "db.example.org:3307".
std::string hostWordFor(const ConnectProblem& problem,
                        const std::string& name) {
  // A hostWordPort of 0 means the host word had no port, and the name stands alone.
  return problem.hostWordPort == 0
             ? name
             : name + ":" + std::to_string(problem.hostWordPort);
}

// Gives words only for a certificate that is not trusted, or whose names exist and none of which
// matches the host; otherwise it gives "", and tlsStepText tries its next cause. Needs
// problem.certificate to be set.
std::string certificateText(const ConnectProblem& problem) {
  const ServerCertificate& certificate = *problem.certificate;
  const std::string names = joined(certificate.names);
  // Trust is judged first: when the certificate is not trusted, its name is not worth mending yet.
  if (!certificate.trusted) {
    const std::string trusted =
        problem.trust ? "an authority in " +
                            setting(problem.trustSetting, *problem.trust)
                      : "an authority that ssl-ca names (none is named)";
    return "The server's certificate, made out for " + names +
           ", is not signed by " + trusted +
           ". Name the CA certificate file that the server's provider gives "
           "in ssl-ca.";
  }
  // The first name on the certificate is offered as the host to write; with no names there is
  // nothing to offer, so this case is skipped.
  if (!certificate.nameMatches && !certificate.names.empty()) {
    return "The server's certificate is made out for " + names + ", not for " +
           problem.host + " as config.txt names the server. Write " +
           hostWordFor(problem, certificate.names.front()) +
           " as the host in config.txt.";
  }
  return "";
}

// Causes are tried from the most specific down: a faulty TLS file setting, then the certificate,
// then a server known to offer no TLS, then TLS the user did not ask for, and last a general hint.
std::string tlsStepText(const ConnectProblem& problem) {
  if (problem.tlsFile) return tlsFileText(*problem.tlsFile);
  if (problem.certificate) {
    const std::string text = certificateText(problem);
    if (!text.empty()) return text;
  }
  // serverOffersTls is optional: only a known "no" counts here, and an unknown stays silent.
  if (problem.serverOffersTls && !*problem.serverOffersTls) {
    return "The server offers no TLS: ask its provider to turn TLS on, or "
           "remove ssl-verify-server-cert from the option files to connect "
           "without it.";
  }
  if (problem.tlsUnasked) {
    return "The connection failed in its TLS step, which a server on another "
           "machine gets unasked: ask the server's provider about its TLS "
           "set-up, or put skip-ssl under [zelkor-generator] in " +
           std::string(userOptionFileWords()) + " to connect without TLS.";
  }
  return "The connection failed in its TLS step: check ssl-ca and the "
         "server's certificate, and that the server offers TLS.";
}

std::string hourlyLimitText(const ConnectProblem& problem,
                            const RunConnections& need) {
  // The texts differ with the connection plan: on one connection the run needs little, so the
  // allowance must have been spent by other programs.
  if (!need.perStatement) {
    // With single-connection a run needs a connection, and one more after
    // each it loses: the hour's allowance is simply spent.
    const std::string limit =
        problem.hourlyLimit > 0
            ? "The account may open " + std::to_string(problem.hourlyLimit) +
                  " connections an hour, and this hour's are used up."
            : "The account's connections for this hour are used up.";
    return limit +
           " A run on one connection opens one connection (and one more "
           "after each it loses): other programs on the account have used the "
           "rest. Run again in the next hour.";
  }
  // Connections a run may open when each statement gets one: one per hex plus the checks.
  const long most = need.hexes + need.checks;
  const std::string run =
      "A run of this map opens up to " + std::to_string(most) +
      " connections: one for each of its " + std::to_string(need.hexes) +
      " hexes and up to " + std::to_string(need.checks) + " for its checks";
  const std::string plan = "a plan that allows " + std::to_string(most) +
                           " connections an hour for each run within the hour.";
  // A limit that is zero or below is treated as not known, and the text gives no number.
  if (problem.hourlyLimit <= 0) {
    return "The account's connections for this hour are used up. " + run +
           ". Ask for " + plan;
  }
  // Whole runs that fit in the hour's allowance; most > 0 keeps the division from being by zero.
  // E.g. hexes 40 and checks 10 give most 50, and a limit of 120 gives 2 runs, "2 runs fit in an
  // hour"; a limit of 30 gives 0 and "Ask for".
  const long runs = most > 0 ? problem.hourlyLimit / most : 0;
  const std::string fit =
      runs == 0 ? "not even one run fits in an hour"
                : (runs == 1 ? "one run fits" : std::to_string(runs) + " runs fit") +
                      " in an hour";
  return "The account may open " + std::to_string(problem.hourlyLimit) +
         " connections an hour, and this hour's are used up. " + run + ", so " +
         fit + ". " +
         (runs == 0 ? "Ask for " : "Run again in the next hour, or ask for ") +
         plan;
}

// The way that needs a handful of connections a run.
std::string oneConnectionAdvice() {
  // Begins with a blank, since it is appended right after the hourly limit text.
  return std::string(" Or put single-connection under [zelkor-generator] in ") +
         userOptionFileWords() + ": a run then needs a handful of connections.";
}

// The three host word faults: a web address, whose hostWord gives the form to write instead; an
// IPv6 address without brackets; and, for every other kind, a port that cannot be read.
std::string hostWordText(const std::string& word, const HostWordFault& fault) {
  if (fault.kind == HostWordFault::Kind::kUrl) {
    return "Unreadable host '" + word +
           "': that is a web address; write the MySQL server's name or "
           "address alone, with its port after a colon: " +
           fault.hostWord;
  }
  if (fault.kind == HostWordFault::Kind::kIpv6Brackets) {
    return "Unreadable host '" + word +
           "': write an IPv6 address as [address] or [address]:port";
  }
  return "Unreadable port in host '" + word +
         "': give a number from 1 to 65535 after the colon";
}

// Where the user and password of a refused login came from: config.txt,
// or, for the "&" password, the option file that holds one.
std::string checkLoginWords(const ConnectProblem& problem) {
  // passwordFrom is set only when config.txt's "&" left the password to an option file; then the
  // user is checked in one place and the password in another.
  if (!problem.passwordFrom) {
    return "check the user and password in config.txt";
  }
  return "check the user in config.txt and the password in " +
         where(*problem.passwordFrom) +
         ", which the & in config.txt leaves to the option files";
}

std::string refusedLoginText(const ConnectProblem& problem) {
  // A refusal because TLS is required only asks for the TLS settings; any other refusal checks the
  // login first and names TLS only as a second cause.
  if (problem.errorNumber == kErrorSecureTransportRequired) {
    return "The server requires TLS: " + tlsSettingsAdvice();
  }
  return "The server refused the login: " + checkLoginWords(problem) +
         ". If they are right, the account may require TLS: " +
         tlsSettingsAdvice();
}

}  // namespace

namespace {

// Stands for a blank that does not break a line (the ASCII unit separator,
// which no path or message holds).
constexpr char kUnbreakableBlank = '\x1F';

// Turns the unit separators that keptWhole put in back into blanks; called on each finished line,
// after the wrap has been decided.
std::string withBlanks(std::string text) {
  std::replace(text.begin(), text.end(), kUnbreakableBlank, ' ');
  return text;
}

}  // namespace

// Blanks become the unit separator, so continuationLines, which splits only at blanks, takes the
// text as one word.
std::string keptWhole(const std::string& text) {
  std::string kept = text;
  std::replace(kept.begin(), kept.end(), ' ', kUnbreakableBlank);
  return kept;
}

// Wraps text into lines of at most kWidth characters, each starting with kIndent and ending with a
// line end; "" gives "".
std::string continuationLines(const std::string& text) {
  std::string lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    // Runs of blanks, and blanks at either end, give empty words, which are dropped, so one blank
    // always parts the words on a line.
    if (word.empty()) continue;
    // A word moves to the next line when indent, line, blank and word would pass 80: a
    // 70-character line and a 2-character word make 8 + 70 + 1 + 2 = 81. A word on an empty line
    // never breaks, so a word longer than 72 characters stands alone on a line that is too long.
    if (!line.empty() &&
        std::string(kIndent).size() + line.size() + 1 + word.size() > kWidth) {
      lines += kIndent + withBlanks(line) + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is written here, since the loop writes a line only when the next word does not
  // fit.
  if (!line.empty()) lines += kIndent + withBlanks(line) + "\n";
  return lines;
}

// Two stops: the configuration file is not there or cannot be read (kExitConfigurationNotFound),
// or it was read and holds the wrong thing (kExitConfigurationInvalid), each with its own Fatal
// line.
Stop configurationStop(const ConfigurationFault& fault) {
  using Why = ConfigurationFault::Why;
  const std::string file = kConfigurationFileName;
  if (fault.kind == ConfigurationFault::Kind::kNotFound) {
    std::string why;
    switch (fault.why) {
      case Why::kNotReadable:
        why = file + " in " + keptWhole(fault.folder) +
              " is there, but this run may not read it: let the account "
              "that runs the tool read it.";
        break;
      case Why::kNotAFile:
        why = file + " in " + keptWhole(fault.folder) +
              " is a folder or a device, not a file. Write the settings in a "
              "file of that name.";
        break;
      // The plain case, a file that is not there, also covers any other why that reaches a
      // kNotFound fault.
      default:
        why = "No " + file + " in " + keptWhole(fault.folder) +
              ", the folder the tool was started in. Start it in the folder "
              "that holds " +
              file +
              " (for a shortcut or a scheduled task, its \"Start in\" "
              "folder).";
        // Set when the folder holds the name with .txt twice, and added as a second hint after the
        // first.
        if (fault.nameDoubled) {
          why += " A " + file +
                 ".txt lies there: Windows hides the ending .txt, so it was "
                 "typed twice. Rename that file to " +
                 file + ".";
        }
        break;
    }
    return {kExitConfigurationNotFound,
            "Fatal:  Configuration file not found!\n" + continuationLines(why)};
  }
  std::string why;
  switch (fault.why) {
    case Why::kUtf16:
      why = file +
            " is saved as UTF-16 (Notepad's \"Unicode\"), which the tool "
            "does not read: save it as UTF-8 or ANSI (in Notepad: Save As, "
            "Encoding).";
      break;
    case Why::kNothingAfterFifthWord:
      why = file +
            " ends right after its fifth word: press Enter after the last "
            "line, then save it.";
      break;
    case Why::kTooLarge:
      why = file + " is larger than " +
            std::to_string(kLargestConfiguration >> 20) +
            " MiB, so it is not read: it holds five words (the game "
            "database's path, the MySQL host, user and password, and the "
            "webmap database's name). Check that " + file +
            " is the file you wrote, not another file given its name.";
      break;
    case Why::kNulByte:
      why = "A word of " + file +
            " holds a NUL byte: write the file again as plain text.";
      break;
    case Why::kUnclosedQuote:
      why = "The first word of " + file +
            " begins with a double quote (\") and no other closes it on "
            "its line: "
            "write the game database's path between two, as "
            "\"C:\\Quarrion\\My saves\\quarrion.db\".";
      break;
    default:
      // The default counts words: a file with 1 word reads "holds 1 word and needs five", any
      // other count takes "words".
      why = file + " holds " + std::to_string(fault.words) +
            (fault.words == 1 ? " word" : " words") +
            " and needs five, apart by blanks or line ends: the game "
            "database's path, the MySQL host, user and password (& for "
            "none), and the webmap database's name.";
      break;
  }
  return {kExitConfigurationInvalid,
          "Fatal:  Configuration file is invalid!\n" + continuationLines(why)};
}

// An option file fault has its whole text, Fatal line included, from optionFileFaultText; every
// other failure starts with the host and the client library's error (or the host word's fault),
// and then adds the text for its kind of failure.
Stop serverUnreachableStop(const ConnectProblem& problem, RunConnections need) {
  // Both tests are needed: only a kOptionFile failure that carries its fault gets that text, and
  // one without it falls through to the general text.
  if (problem.failure == ConnectFailure::kOptionFile && problem.optionFile) {
    return {kExitServerUnreachable, optionFileFaultText(*problem.optionFile)};
  }
  std::string text = "Fatal:  Cannot connect to the MySQL server on host '" +
                     problem.host + "': " +
                     (problem.hostWord ? hostWordText(problem.host,
                                                      *problem.hostWord)
                                       : problem.error) +
                     "\n";
  switch (problem.failure) {
    case ConnectFailure::kNoFreeLocalPort:
      text +=
          "        No local port is free for a new connection: other programs "
          "on this\n"
          "        machine have used them all up in the last minute. Wait a "
          "minute and run\n"
          "        again, or reach a server on this machine through its socket "
          "(host localhost).\n";
      break;
    case ConnectFailure::kHourlyLimit:
      // A negative hexes count leaves out the hourly limit text, and only the Fatal line and any
      // address lines are written.
      if (need.hexes >= 0) {
        text += continuationLines(
            hourlyLimitText(problem, need) +
            (need.perStatement ? oneConnectionAdvice() : ""));
      }
      break;
    case ConnectFailure::kTlsStep:
      text += continuationLines(tlsStepText(problem));
      break;
    case ConnectFailure::kRefusedWithoutTls:
      text += continuationLines(refusedLoginText(problem));
      break;
    case ConnectFailure::kFinal:
      if (problem.errorNumber == kErrorAccessDenied) {
        text += continuationLines("The server refused the login: " +
                                  checkLoginWords(problem) + ".");
      }
      break;
    default:
      break;
  }
  // A port that took the connection without a MySQL greeting is worded before the address line,
  // and only for a connect that has a tried target, since the text names its port and host.
  if (problem.noGreeting && problem.tried) {
    text += continuationLines(
        "Port " + std::to_string(problem.tried->port) + " on " +
        problem.tried->host +
        " took the connection, but no MySQL server greeted there: another "
        "kind of server (a web server?) listens on that port, or a firewall "
        "cut the connection. Name the MySQL server's own port in config.txt "
        "as HOST:PORT.");
  }
  // Every kind of failure with a known target ends with the address that was tried.
  if (problem.tried) text += continuationLines(triedText(*problem.tried));
  return {kExitServerUnreachable, text};
}

// The text names the step that failed, the whole path and the system's words for errno.
Stop pageNotWrittenStop(const FileReplaceFailure& failure) {
  std::string step;
  switch (failure.step) {
    case FileReplaceFailure::Step::kCreate:
      step = "cannot create a file beside";
      break;
    case FileReplaceFailure::Step::kWrite:
      step = "cannot write";
      break;
    case FileReplaceFailure::Step::kSetMode:
      step = "cannot set the mode of";
      break;
    case FileReplaceFailure::Step::kReplace:
      step = "cannot replace";
      break;
  }
  // The whole path, so that a scheduled run's log names the folder.
  const std::string file = absolutePath(failure.file);
  std::string text = "Fatal:  The map page was not written: " + step + " " +
                     file + ": " + std::strerror(failure.error) + "\n";
  // Only refused rights and read-only file systems get the advice, since a different folder or
  // granted rights can mend those; any other error has only its system words.
  if (failure.error == EACCES || failure.error == EPERM ||
      failure.error == EROFS) {
    // The folder is the absolute file's parent, the one the page is made in beside the file it
    // replaces.
    const std::string folder = systemPath(file).parent_path().u8string();
    text += continuationLines(
        "Let the account that runs it write in " + folder +
        ", or name a file in another folder with --output. The page is made "
        "beside the file it replaces, in the same folder.");
  }
  return {kExitPageNotWritten, text};
}

// The Fatal line carries the server's error; the two lines after it are fixed and written with
// their indent, not wrapped.
Stop noWebmapStop(const std::string& database, const std::string& error,
                  const std::string& output) {
  return {kExitNoWebmap, "Fatal:  No webmap to draw in the database '" +
                             database + "': " + error +
                             "\n"
                             "        Run zelkor-generator first, or check the "
                             "database name in config.txt.\n"
                             "        " +
                             output + " was not written.\n"};
}

// Has the same exit status as an unreachable server; waited is in whole seconds, and 1 gives
// "second", any other count "seconds".
Stop runLockHeldStop(const std::string& file, std::chrono::seconds waited) {
  return {kExitServerUnreachable,
          "Fatal:  Another run held " + file + " for " +
              std::to_string(waited.count()) +
              (waited.count() == 1 ? " second" : " seconds") +
              ", and this run stopped waiting for it.\n" +
              continuationLines(
                  "The run before may hang, or another program may hold " +
                  file +
                  " open: end it, then run again. run-lock-wait=SECONDS "
                  "under [zelkor-generator] in an option file sets how long "
                  "a run waits.")};
}
