#include "config/option_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "base/lower_case.h"
#include "config/text_start.h"
#include "platform/file_facts.h"

namespace {

// The groups the library reads, compared as it compares them: letter for
// letter.
const char* const kGroupsRead[] = {"client", "client-server", "client-mariadb",
                                   kOptionGroup};

// The settings a failed connect is explained with.
const char* const kExplainingSettings[] = {"port",       "socket", "ssl-ca",
                                           "ssl-capath", "ssl-cert", "ssl-key"};

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string trimEnd(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

// Option names may be written with '_' or '-'.
std::string normalName(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return lowerCase(name);
}

// A name as option files write them: letters, digits, '-' and '_'.
bool isOptionName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) {
           return std::isalnum(c) != 0 || c == '-' || c == '_';
         });
}

std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A boolean option's value once checked against the table (readOnOff); no
// value is true.
bool isTrue(const std::string& value, bool hasValue) {
  return !hasValue || readOnOff(value).value_or(false);
}

// A line without a "#" comment after its setting, as the server's tools
// (and my_print_defaults) read option files: a '#' outside quotes ends the
// line, and a backslash inside quotes keeps the quote after it. A ';' is a
// comment only at the start of a line.
std::string withoutEndComment(const std::string& line) {
  char quote = 0;
  bool escaped = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if ((c == '\'' || c == '"') && !escaped) {
      if (quote == 0) {
        quote = c;
      } else if (quote == c) {
        quote = 0;
      }
    }
    if (quote == 0 && c == '#') return line.substr(0, i);
    escaped = quote != 0 && c == '\\' && !escaped;
  }
  return line;
}

// How the client library takes an on/off value when it reads the files: as
// a number, up to the first character that is no digit (so "True" is 0,
// and "1 # always" is 1).
bool libraryTakesAsOn(const std::string& written) {
  size_t i = 0;
  while (i < written.size() && isBlank(written[i])) ++i;
  if (i < written.size() && (written[i] == '"' || written[i] == '\'')) ++i;
  bool negative = false;
  if (i < written.size() && (written[i] == '-' || written[i] == '+')) {
    negative = written[i] == '-';
    ++i;
  }
  long number = 0;
  for (; i < written.size() && std::isdigit(static_cast<unsigned char>(written[i])); ++i) {
    number = std::min(number * 10 + (written[i] - '0'), 1000000L);
  }
  return (negative ? -number : number) != 0;
}

// The client library's one option behind each of its on/off names.
std::string libraryOption(const std::string& name) {
  if (name == "tls-verify-peer") return "ssl-verify-server-cert";
  if (name == "tls-enforce") return "ssl-enforce";
  return name;
}

bool isDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return std::isdigit(c) != 0;
         });
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Whether a value, blanks trimmed, is empty as the library reads it: it
// drops a quote at the start and then one at the end, of either kind, so
// that "'" is as empty as "''".
bool emptyToTheLibrary(const std::string& value) {
  if (value.empty()) return true;
  if (value[0] != '\'' && value[0] != '"') return false;
  std::string rest = value.substr(1);
  if (!rest.empty() && (rest.back() == '\'' || rest.back() == '"')) {
    rest.pop_back();
  }
  return rest.empty();
}

// The settings that name a file or a folder.
const char* const kPathSettings[] = {
    "socket",  "ssl-ca",     "ssl-capath", "ssl-cert",           "ssl-key",
    "ssl-crl", "ssl-crlpath", "plugin-dir", "character-sets-dir"};

// The settings the library's reader crashes on. It hands each setting of
// the groups it reads to the library, which takes the value of these as
// given: disable-local-infile is listed with no setting behind it, and an
// init-command with no statement is copied from nowhere. A connection
// setting's value is a list of settings, read the same way, and with no
// value at all it crashes too. The library compares names letter for
// letter, '_' taken for '-', and takes no "loose-" off them.
std::optional<OptionFileFault::Kind> crashingSetting(const std::string& written,
                                                     bool hasValue,
                                                     const std::string& value) {
  std::string name = written;
  std::replace(name.begin(), name.end(), '_', '-');
  if (name == "disable-local-infile") {
    return OptionFileFault::Kind::kDisableLocalInfile;
  }
  if (name == "init-command" && (!hasValue || emptyToTheLibrary(value))) {
    return OptionFileFault::Kind::kInitCommandEmpty;
  }
  if (name == "connection") {
    std::string list = value;
    std::replace(list.begin(), list.end(), '_', '-');
    if (!hasValue || contains(list, "disable-local-infile") ||
        contains(list, "init-command")) {
      return OptionFileFault::Kind::kConnectionUnsafe;
    }
  }
  return std::nullopt;
}

bool isPathSetting(const std::string& written) {
  std::string name = normalName(written);
  if (startsWith(name, "loose-")) name = name.substr(6);
  return std::find(std::begin(kPathSettings), std::end(kPathSettings), name) !=
         std::end(kPathSettings);
}

class OptionFileReader {
 public:
  // Reads path, which an include at includedFrom names (line 0: one of the
  // library's own files). False once a fault is found.
  bool readFile(const std::string& path, int depth,
                const OptionSource& includedFrom) {
    const OptionSource where =
        includedFrom.file.empty() ? OptionSource{path, 0} : includedFrom;
    // The library hands a path with "://" to a plugin that fetches
    // addresses, and without one crashes.
    if (path.find("://") != std::string::npos) {
      return fail(where, OptionFileFault::Kind::kUrlPath, path);
    }
    // The library skips a file that is missing or that it may not read.
    const PathKind kind = pathKind(path);
    if (kind == PathKind::kMissing) return true;
    if (kind == PathKind::kFolder) {
      return fail(where, OptionFileFault::Kind::kNotAFile, path);
    }
    std::string text;
    const BoundedRead read = readFileUpTo(path, kLargestOptionFile, text);
    if (read == BoundedRead::kCannotOpen) return true;
    if (read == BoundedRead::kNotAFile) {
      return fail(where, OptionFileFault::Kind::kNotAFile, path);
    }
    if (depth > kDeepestInclude) {
      return fail(where, OptionFileFault::Kind::kIncludesTooDeep, path);
    }
    if (++filesRead_ > kMostOptionFiles) {
      return fail(where, OptionFileFault::Kind::kTooManyFiles, path);
    }
    const std::string self = canonicalPath(path);
    if (std::find(reading_.begin(), reading_.end(), self) != reading_.end()) {
      return fail(where, OptionFileFault::Kind::kIncludeLoop, path);
    }
    if (read == BoundedRead::kTooLarge) {
      return fail(where, OptionFileFault::Kind::kTooLarge, path);
    }
    reading_.push_back(self);
    const bool taken = readText(path, text, depth);
    reading_.pop_back();
    return taken;
  }

  // The settings read, with what follows from them all.
  ClientOptionSettings settings() const {
    ClientOptionSettings read = settings_;
    read.trustNamed = read.value("ssl-ca") != nullptr ||
                      read.value("ssl-capath") != nullptr;
    const bool anyFile = read.trustNamed || read.value("ssl-cert") != nullptr ||
                         read.value("ssl-key") != nullptr || cipherNamed_;
    read.tls = ssl_ || anyFile || read.verifyServerCert;
    read.tlsRefused = sslRefused_ && !read.tls;
    return read;
  }

 private:
  bool fail(const OptionSource& where, OptionFileFault::Kind kind,
            const std::string& detail) {
    settings_.fault = OptionFileFault{where, kind, detail};
    return false;
  }

  bool readText(const std::string& path, const std::string& text, int depth) {
    // Notepad's encodings that the library reads as other characters: its
    // first group would be a line of no setting, and UTF-16 is NUL bytes
    // between letters.
    switch (textStartOf(text.substr(0, kUtf8MarkLength))) {
      case TextStart::kUtf8Mark:
        return fail({path, 0}, OptionFileFault::Kind::kByteOrderMark, "");
      case TextStart::kUtf16:
        return fail({path, 0}, OptionFileFault::Kind::kUtf16, "");
      case TextStart::kPlain:
        break;
    }
    bool inGroup = false;
    bool inReadGroup = false;
    bool inOwnGroup = false;
    size_t begin = 0;
    for (int number = 1; begin < text.size(); ++number) {
      size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(begin, end - begin);
      begin = end + 1;
      const OptionSource here{path, number};
      // A line end may be CR LF; the library takes the CR for a blank.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find('\0') != std::string::npos) {
        return fail(here, OptionFileFault::Kind::kNulByte, "");
      }
      if (line.find('\r') != std::string::npos) {
        return fail(here, OptionFileFault::Kind::kLoneCarriageReturn, "");
      }
      if (line.size() > kLongestOptionLine) {
        return fail(here, OptionFileFault::Kind::kLineTooLong, "");
      }
      size_t first = 0;
      while (first < line.size() && isBlank(line[first])) ++first;
      const std::string content = line.substr(first);
      if (content.empty() || content[0] == '#' || content[0] == ';') continue;
      if (content[0] == '"' || content[0] == '\'') {
        return fail(here, OptionFileFault::Kind::kStartsWithQuote, "");
      }
      if (content[0] == '!') {
        if (!include(here, content.substr(1), depth)) return false;
        continue;
      }
      if (content[0] == '[') {
        const size_t close = content.find(']');
        // As the library reads it: blanks after the name are dropped,
        // blanks before it are not.
        const std::string group =
            close == std::string::npos ? "" : trimEnd(content.substr(1, close - 1));
        if (group.empty()) {
          return fail(here, OptionFileFault::Kind::kGroupNotClosed, content);
        }
        inGroup = true;
        group_ = group;
        inOwnGroup = group == kOptionGroup;
        inReadGroup = std::any_of(std::begin(kGroupsRead), std::end(kGroupsRead),
                                  [&](const char* read) { return group == read; });
        continue;
      }
      // The setting less a comment after it, as the server's tools read it.
      const std::string setting = trimEnd(withoutEndComment(content));
      const size_t equals = setting.find('=');
      const std::string name = trim(setting.substr(0, equals));
      if (!isOptionName(name)) {
        return fail(here, OptionFileFault::Kind::kNoOptionName, name);
      }
      if (!inGroup) {
        return fail(here, OptionFileFault::Kind::kOptionBeforeGroup, name);
      }
      if (!inReadGroup) continue;
      // The value with its blanks trimmed, as written, and as the client
      // library would take it, a comment after it included.
      const bool hasValue = equals != std::string::npos;
      const std::string value =
          hasValue ? trim(setting.substr(equals + 1)) : "";
      const size_t libraryEquals = content.find('=');
      const std::string libraryValue =
          libraryEquals == std::string::npos ? ""
                                             : trim(content.substr(libraryEquals + 1));
      const auto crashes = crashingSetting(name, hasValue, value);
      if (crashes) return fail(here, *crashes, name);
      if (isPathSetting(name) && !controlCharacterEscape(value).empty()) {
        return fail(here, OptionFileFault::Kind::kEscapedControlCharacter,
                    name + "=" + value);
      }
      // The library takes a name alone as a setting of its own only on a
      // last line with no line end after it (elsewhere the line end stays
      // in the name, which it then does not know), and then as off.
      const bool bareToTheLibrary = end == text.size() && content == name;
      if (!checkAgainstTable(here, name, hasValue, value, libraryValue,
                             inOwnGroup, group_, bareToTheLibrary)) {
        return false;
      }
      option(here, name, hasValue, unquoted(value), inOwnGroup);
    }
    return true;
  }

  // "!include FILE" or "!includedir FOLDER", after the "!": the library
  // takes the word up to the first blank, and the rest of the line, less
  // the blanks at its end, for the path.
  bool include(const OptionSource& here, const std::string& directive,
               int depth) {
    const size_t space = directive.find(' ');
    const std::string word =
        space == std::string::npos ? trimEnd(directive) : directive.substr(0, space);
    const std::string path =
        space == std::string::npos ? "" : trimEnd(directive.substr(space + 1));
    if (word != "include" && word != "includedir") {
      return fail(here, OptionFileFault::Kind::kUnknownDirective, "!" + word);
    }
    if (path.empty()) {
      // The library would read all of its own files again, at every depth.
      return fail(here, OptionFileFault::Kind::kIncludeNamesNothing, "!" + word);
    }
    if (word == "include") return readFile(path, depth + 1, here);
    // An included folder contributes its my.cnf only (and my.ini first, on
    // Windows).
    for (const std::string& file : includedFolderFiles(path)) {
      if (!readFile(file, depth + 1, here)) return false;
    }
    return true;
  }

  // A setting of the table checked against its entry: its group, and its
  // value for its kind; and, for a setting the client library also reads
  // at a connect, that the library would take it as this reader does.
  bool checkAgainstTable(const OptionSource& here, const std::string& written,
                         bool hasValue, const std::string& value,
                         const std::string& libraryValue, bool ownGroup,
                         const std::string& group, bool bareToTheLibrary) {
    std::string name = normalName(written);
    if (startsWith(name, "loose-")) name = name.substr(6);
    const SettingEntry* entry = findSetting(name);
    if (entry == nullptr) return true;
    const std::string asWritten = written + "=" + value;
    if (entry->groups == SettingGroups::kOwnGroup && !ownGroup) {
      return fail(here, OptionFileFault::Kind::kOwnSettingInClientGroup,
                  written + "\n" + group);
    }
    switch (entry->kind) {
      case SettingKind::kOnOff: {
        // The library skips the name alone, and keeps what an earlier line
        // gave it: an off there would stand behind this on.
        const std::string option = libraryOption(name);
        if (!hasValue) {
          if (entry->libraryReadsIt && bareToTheLibrary) {
            return fail(here, OptionFileFault::Kind::kBareOnLastLine, written);
          }
          const auto earlier = libraryOnOff_.find(option);
          if (entry->libraryReadsIt && earlier != libraryOnOff_.end() &&
              !earlier->second) {
            return fail(here, OptionFileFault::Kind::kLibraryReadsAsNumber,
                        written);
          }
          return true;
        }
        const std::optional<bool> on = readOnOff(unquoted(value));
        if (!on) return fail(here, OptionFileFault::Kind::kNotOnOff, asWritten);
        if (entry->libraryReadsIt && libraryTakesAsOn(libraryValue) != *on) {
          return fail(here, OptionFileFault::Kind::kLibraryReadsAsNumber,
                      asWritten);
        }
        if (entry->libraryReadsIt) libraryOnOff_[option] = *on;
        return true;
      }
      case SettingKind::kNumber:
        if (hasValue && !value.empty() && !isDigits(unquoted(value))) {
          return fail(here, OptionFileFault::Kind::kNotANumber, asWritten);
        }
        return true;
      case SettingKind::kText:
      case SettingKind::kPath:
        // The password the library alone reads: its reading is the one
        // that counts, and the value is never shown.
        if (entry->libraryReadsIt && name != "password" &&
            trim(libraryValue) != value) {
          return fail(here, OptionFileFault::Kind::kCommentInValue, written);
        }
        return true;
    }
    return true;
  }

  void option(const OptionSource& here, const std::string& written,
              bool hasValue, const std::string& value, bool ownGroup) {
    std::string name = normalName(written);
    if (startsWith(name, "loose-")) name = name.substr(6);
    settings_.names.insert(name);
    settings_.read.push_back({name, value, hasValue});
    const SettingEntry* entry = findSetting(name);
    if (entry != nullptr && entry->kind == SettingKind::kOnOff) {
      settings_.onOff[name] = {isTrue(value, hasValue), here};
    }
    if (ownGroup && name == "run-lock-wait") {
      if (value.empty()) {
        settings_.runLockWaitSeconds.reset();
      } else {
        settings_.runLockWaitSeconds =
            std::stol(value.substr(0, std::min<size_t>(value.size(), 9)));
      }
    }
    if (ownGroup && startsWith(name, "publish-")) {
      settings_.publishing[name] = OptionValue{hasValue ? value : "", here};
    }
    if (std::find(std::begin(kExplainingSettings), std::end(kExplainingSettings),
                  name) != std::end(kExplainingSettings)) {
      if (value.empty()) {
        settings_.values.erase(name);
      } else {
        settings_.values[name] = OptionValue{value, here};
      }
    }
    if (name == "ssl-enforce" || name == "tls-enforce") {
      ssl_ = isTrue(value, hasValue);
    } else if (name == "ssl" || name == "enable-ssl") {
      ssl_ = isTrue(value, hasValue);
      sslRefused_ = !ssl_;
    } else if (name == "skip-ssl" || name == "disable-ssl") {
      ssl_ = !isTrue(value, hasValue);
      sslRefused_ = !ssl_;
    } else if (name == "ssl-verify-server-cert" || name == "tls-verify-peer") {
      settings_.verifyServerCert = isTrue(value, hasValue);
    } else if (name == "ssl-cipher") {
      cipherNamed_ = !value.empty();
    } else if (name == "database") {
      settings_.namesDatabase = !value.empty();
    } else if (name == "password") {
      settings_.password = here;
    } else if (ownGroup && name == "single-connection") {
      settings_.singleConnection = isTrue(value, hasValue);
    } else if (ownGroup && name == "skip-single-connection") {
      settings_.singleConnection = !isTrue(value, hasValue);
    }
  }

  ClientOptionSettings settings_;
  bool ssl_ = false;
  bool sslRefused_ = false;
  bool cipherNamed_ = false;
  int filesRead_ = 0;
  std::string group_;  // the group being read
  // The library's own on/off options as it has read them so far (only
  // lines with a value), by its name for the option.
  std::map<std::string, bool> libraryOnOff_;
  // The files being read, the outermost first.
  std::vector<std::string> reading_;
};

}  // namespace

std::string controlCharacterEscape(const std::string& value) {
  for (size_t i = 0; i + 1 < value.size(); ++i) {
    if (value[i] != '\\') continue;
    const char next = value[i + 1];
    if (next == 'n' || next == 't' || next == 'r' || next == 'b') {
      return value.substr(i, 2);
    }
    ++i;  // "\\" is one backslash; what follows it starts afresh
  }
  return "";
}

const OptionValue* ClientOptionSettings::value(const std::string& name) const {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

std::optional<bool> ClientOptionSettings::isOn(const std::string& name) const {
  const auto found = onOff.find(name);
  if (found == onOff.end()) return std::nullopt;
  return found->second.first;
}

std::vector<std::pair<const SettingEntry*, OptionSource>>
ClientOptionSettings::weakened() const {
  std::vector<std::pair<const SettingEntry*, OptionSource>> found;
  for (const SettingEntry& entry : kSettings) {
    if (entry.weakenedBy == nullptr) continue;
    const auto set = onOff.find(entry.name);
    if (set == onOff.end()) continue;
    const bool weakensWhenOn = std::string(entry.weakenedBy) == "1";
    if (set->second.first == weakensWhenOn) {
      found.emplace_back(&entry, set->second.second);
    }
  }
  return found;
}

bool libraryMustReadOptionFiles(const ClientOptionSettings& settings) {
  for (const std::string& name : settings.names) {
    const bool decidedElsewhere =
        name == "host" || name == "user" || name == "password" ||
        name == "database" || name == "ssl" || name == "enable-ssl" ||
        name == "skip-ssl" || name == "disable-ssl" || name == "ssl-enforce" ||
        name == "ssl-verify-server-cert" || name == "single-connection" ||
        name == "skip-single-connection" || name == "run-lock-wait" ||
        startsWith(name, "publish-") ||
        name == "socket" || name == "port";
    if (!decidedElsewhere) return true;
  }
  return false;
}

ClientOptionSettings readClientOptionSettings(
    const std::vector<std::string>& files) {
  OptionFileReader reader;
  for (const std::string& file : files) {
    if (!reader.readFile(file, 0, {})) break;
  }
  return reader.settings();
}

const ClientOptionSettings& clientOptionSettings() {
  static const ClientOptionSettings settings =
      readClientOptionSettings(clientOptionFiles());
  return settings;
}
