// Every setting that either program reads from the MySQL option files, in
// one table: its name, the groups it is read from, its kind, its default and
// what it is for. The option-file reader checks each value against its
// entry, the docs' list of settings is held to it by a test, and a new
// setting is added here first.
#ifndef ZELKOR_CONFIG_SETTINGS_H_
#define ZELKOR_CONFIG_SETTINGS_H_

#include <optional>
#include <string>

enum class SettingKind {
  kOnOff,   // 1 0 on off true false yes no, in any case; no value is on
  kText,
  kPath,    // a file or a folder
  kNumber,  // digits
};

enum class SettingGroups {
  // [client], [client-server], [client-mariadb] and [zelkor-generator], as
  // every MySQL client reads them
  kClientGroups,
  // [zelkor-generator] alone: the mariadb client refuses a name it does not
  // know in [client]
  kOwnGroup,
};

struct SettingEntry {
  const char* name;
  SettingGroups groups;
  SettingKind kind;
  const char* byDefault;  // as the docs give it
  const char* purpose;    // as the docs give it
  // The MySQL client library reads this setting itself when it reads the
  // files for a connect, and a connection goes by its reading (not so for
  // the port, socket and database, which the connect gives itself): an
  // on/off value as a number (True is 0 to it), a text with a comment after
  // it as part of the text.
  bool libraryReadsIt;
  // Turned so, it weakens a check: every run then says so.
  const char* weakenedBy;  // the value that weakens ("0", "1"), or nullptr
  const char* warning;     // what is then weakened, for that run's line
};

inline constexpr SettingEntry kSettings[] = {
    {"ssl", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "TLS to the MySQL server when it offers it (a server on another "
     "machine gets it unasked)",
     false, nullptr, nullptr},
    {"enable-ssl", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "the same as ssl", false, nullptr, nullptr},
    {"skip-ssl", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "no TLS to the MySQL server, not even to one on another machine", false,
     "1", "the password and the webmap go to the MySQL server unencrypted"},
    {"disable-ssl", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "the same as skip-ssl", false, "1",
     "the password and the webmap go to the MySQL server unencrypted"},
    {"ssl-enforce", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "TLS to the MySQL server", true, nullptr, nullptr},
    {"ssl-verify-server-cert", SettingGroups::kClientGroups,
     SettingKind::kOnOff, "off",
     "check that the MySQL server's certificate names the host in config.txt",
     true, "0",
     "the MySQL server's certificate is not checked against the host's name"},
    {"tls-verify-peer", SettingGroups::kClientGroups, SettingKind::kOnOff,
     "off", "the same as ssl-verify-server-cert", true, "0",
     "the MySQL server's certificate is not checked against the host's name"},
    {"tls-enforce", SettingGroups::kClientGroups, SettingKind::kOnOff, "off",
     "the same as ssl-enforce", true, nullptr, nullptr},
    {"ssl-ca", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "the certificate authority that signed the MySQL server's certificate",
     true, nullptr, nullptr},
    {"ssl-capath", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "a folder of certificate authorities, in place of ssl-ca", true,
     nullptr, nullptr},
    {"ssl-cert", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "a client certificate", true, nullptr, nullptr},
    {"ssl-key", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "the client certificate's key", true, nullptr, nullptr},
    {"ssl-cipher", SettingGroups::kClientGroups, SettingKind::kText, "none",
     "the TLS ciphers allowed", true, nullptr, nullptr},
    {"ssl-crl", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "revoked certificates", true, nullptr, nullptr},
    {"ssl-crlpath", SettingGroups::kClientGroups, SettingKind::kPath, "none",
     "a folder of revoked certificates", true, nullptr, nullptr},
    {"tls-version", SettingGroups::kClientGroups, SettingKind::kText, "any",
     "the TLS versions allowed", true, nullptr, nullptr},
    {"port", SettingGroups::kClientGroups, SettingKind::kNumber, "3306",
     "the MySQL server's TCP port, where config.txt's host word names none",
     false, nullptr, nullptr},
    {"socket", SettingGroups::kClientGroups, SettingKind::kPath,
     "the client library's",
     "the local MySQL server's socket, where config.txt's host word names "
     "none",
     false, nullptr, nullptr},
    {"password", SettingGroups::kClientGroups, SettingKind::kText, "none",
     "the password, where config.txt's password word is &", true, nullptr, nullptr},
    {"database", SettingGroups::kClientGroups, SettingKind::kText, "none",
     "not used: the webmap database always comes from config.txt", false,
     nullptr, nullptr},
    {"single-connection", SettingGroups::kOwnGroup, SettingKind::kOnOff,
     "on for a server on another machine, off for this machine's",
     "one connection carries the run, the upload in one transaction", false,
     nullptr, nullptr},
    {"skip-single-connection", SettingGroups::kOwnGroup, SettingKind::kOnOff,
     "off", "a connection per statement", false, nullptr, nullptr},
    {"run-lock-wait", SettingGroups::kOwnGroup, SettingKind::kNumber, "900",
     "how many seconds a run waits for another run in the same folder "
     "before it stops",
     false, nullptr, nullptr},
    {"publish-host-key", SettingGroups::kOwnGroup, SettingKind::kText, "none",
     "trust the SFTP server whose host key has this fingerprint "
     "(SHA256:...), in place of known_hosts",
     false, nullptr, nullptr},
    {"publish-key-file", SettingGroups::kOwnGroup, SettingKind::kPath,
     "the first key found in .ssh", "the SSH key to log in with", false,
     nullptr, nullptr},
    {"publish-ca-file", SettingGroups::kOwnGroup, SettingKind::kPath,
     "the system's",
     "check the FTP server's certificate against these certificates (a PEM "
     "file)",
     false, nullptr, nullptr},
    {"publish-check-certificate", SettingGroups::kOwnGroup,
     SettingKind::kOnOff, "on",
     "check the FTP server's certificate (off: anyone between could read the "
     "password)",
     false, "0",
     "the FTP server's certificate is not checked: anyone between could read "
     "the password"},
    {"publish-plain-ftp", SettingGroups::kOwnGroup, SettingKind::kOnOff, "off",
     "allow FTP without TLS where the server offers none (the password goes "
     "out in clear)",
     false, "1",
     "FTP without TLS is allowed: where the server offers none, the password "
     "goes out in clear"},
};

// The entry of a setting, its name written with '-' and without "loose-";
// nullptr for a name the programs do not read.
const SettingEntry* findSetting(const std::string& name);

// An on/off value as the programs read it: quotes already taken off, any
// case; nullopt for a value that is none of the words (which stops a run,
// never read as off).
std::optional<bool> readOnOff(const std::string& value);

// The words an on/off setting accepts, for the stop that names them.
constexpr char kOnOffWords[] = "1, 0, on, off, true, false, yes or no";

// A run's line for a setting that weakens a check, set in the file and
// line given: "Warning: publish-plain-ftp in FILE (line N): ...".
std::string weakenedCheckLine(const SettingEntry& entry,
                              const std::string& file, int line);

#endif  // ZELKOR_CONFIG_SETTINGS_H_
