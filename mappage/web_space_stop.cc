#include "mappage/web_space_stop.h"

#include "config/exit_status.h"
#include "config/option_files.h"

namespace {

constexpr char kIndent[] = "        ";

std::string hostOf(const WebSpaceTarget& target) {
  return target.port == 0 ? target.host
                          : target.host + ":" + std::to_string(target.port);
}

std::string netrcLine(const WebSpaceTarget& target) {
  std::string bare = target.host;
  if (bare.size() > 2 && bare.front() == '[') bare = bare.substr(1, bare.size() - 2);
  return "machine " + bare + " login " + target.user + " password ...";
}

// A file of the user's home as the words name it.
std::string inUsersHome(const std::string& relative) {
#ifdef _WIN32
  std::string place = "%USERPROFILE%\\";
  for (char c : relative) place += c == '/' ? '\\' : c;
  return place;
#else
  return "~/" + relative;
#endif
}

// Where the keys are looked for: "~/.ssh (id_ed25519, id_ecdsa, id_rsa)".
std::string keyPlaces() {
  std::string names;
  for (const char* name : kSshKeyNames) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return inUsersHome(".ssh") + " (" + names + ")";
}

// A word of a command for the admin to run, quoted as the shell takes it:
// on Windows in double quotes, which Command Prompt and PowerShell both
// strip (single quotes are letters to Command Prompt), and a path there may
// hold blanks; elsewhere in single quotes where it holds more than letters,
// digits and / . _ - +.
std::string commandWord(const std::string& word) {
#ifdef _WIN32
  return "\"" + word + "\"";
#else
  if (word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                             "0123456789/._-+") == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

}  // namespace

std::string netrcPlace() { return inUsersHome(kNetrcName); }

Stop webSpaceStop(const WebSpaceTarget& target, const WebSpaceFailure& failure) {
  using Kind = WebSpaceFailure::Kind;
  const std::string host = hostOf(target);
  const bool sftp = target.protocol == WebSpaceTarget::Protocol::kSftp;
  const std::string group = std::string("[") + kOptionGroup + "]";
  Stop stop;
  stop.waitsForKey = false;
  std::string& text = stop.text;
  switch (failure.kind) {
    case Kind::kNotInThisBuild:
      stop.status = kExitUsage;
      text = "Fatal:  This build of zelkor-map-page cannot publish to sftp:// "
             "or ftp://.\n" + std::string(kIndent) +
             "Write the page to a file of this machine and upload it with a "
             "program of your own.\n";
      break;
    case Kind::kUnreachable:
      stop.status = kExitWebSpaceUnreachable;
      text = "Fatal:  Cannot reach the web space at " + host + ": " +
             failure.detail + ".\n" + kIndent +
             "Check the host and port in the URL against your hosting "
             "company's account page.\n";
      break;
    case Kind::kLost:
      stop.status = kExitWebSpaceUnreachable;
      text = "Fatal:  The connection to the web space at " + host +
             " was lost (" + failure.detail + "), " +
             (failure.tries == 1 ? std::string("and there was no time left "
                                               "to try again")
                                 : std::to_string(failure.tries) +
                                       " tries in all") +
             ".\n" + kIndent + "The page at " + target.shown() +
             " is as it was; the next run publishes this turn.\n";
      break;
    case Kind::kHostKeyUnknown:
      stop.status = kExitWebSpaceNotTrusted;
      text = "Fatal:  The web space at " + host +
             " is not known to this machine; nothing was sent.\n" + kIndent +
             "Its host key's fingerprint is " + failure.fingerprint + ".\n" +
             kIndent +
             "Compare it with the one your hosting company shows for its SFTP "
             "server. Only if they\n" + kIndent +
             "are the same, trust the key by adding this line to " +
             failure.knownHostsFile + ":\n" + failure.knownHostsLine + "\n" +
             kIndent + "(or write publish-host-key=" + failure.fingerprint +
             " in the " + group + " group of an option file).\n";
      break;
    case Kind::kHostKeyChanged: {
      // The host as known_hosts and ssh-keygen -R name it.
      const std::string entry = failure.knownHostsLine.substr(
          0, failure.knownHostsLine.find(' '));
      stop.status = kExitWebSpaceNotTrusted;
      text = "Fatal:  The web space at " + host +
             " showed a host key other than the one trusted for it; nothing "
             "was sent.\n" + kIndent +
             "This may be an attack: someone between this machine and the web "
             "space, reading\n" + kIndent +
             "what is sent. Or the hosting company changed its key. The key "
             "shown has the fingerprint\n" + kIndent + failure.fingerprint +
             "\n" + kIndent +
             "Ask your hosting company for its fingerprint. Only if it is the "
             "same, take the old key\n" + kIndent + "out of " +
             failure.knownHostsFile + " with\n" + kIndent + "ssh-keygen -R " +
             commandWord(entry) + " -f " +
             commandWord(failure.knownHostsFile) + "\n" + kIndent +
             "(or publish-host-key out of your option file) and run again.\n";
      break;
    }
    case Kind::kNoCommonKeyExchange:
      stop.status = kExitWebSpaceNotTrusted;
      text = "Fatal:  The SFTP server at " + host +
             " and this program have no way to set up encryption in common (" +
             failure.detail + "); nothing was sent.\n" + kIndent +
#ifdef _WIN32
             "On Windows this program takes a server's RSA or ECDSA host key, "
             "not an ed25519 key alone.\n" + kIndent +
#endif
             "Ask your hosting company which key exchanges and host keys its "
             "SSH server offers, or use\n" + kIndent +
             "FTP with TLS where the web space offers it.\n";
      break;
    case Kind::kNoTls:
      stop.status = kExitWebSpaceNotTrusted;
      text = "Fatal:  The FTP server at " + host +
             " offers no TLS: the password would go unencrypted, so nothing "
             "was sent.\n" + kIndent +
             "Use SFTP where your web space offers it. Plain FTP is used only "
             "when publish-plain-ftp\n" + kIndent + "stands in the " + group +
             " group of an option file.\n";
      break;
    case Kind::kCertificateRefused:
      stop.status = kExitWebSpaceNotTrusted;
      text = "Fatal:  The FTP server at " + host +
             " has a certificate that is not trusted (" + failure.detail +
             "); nothing was sent.\n" + kIndent +
             "Check that the URL names the host the certificate is for. A "
             "certificate of your own\n" + kIndent +
             "authority is trusted with publish-ca-file=FILE in the " + group +
             " group of an option file.\n";
      break;
    case Kind::kLoginRefused:
      stop.status = kExitWebSpaceLoginRefused;
      text = "Fatal:  The web space at " + host + " refused the login of " +
             target.user + " (" + failure.detail + ").\n" + kIndent +
             (sftp ? "A key is taken from " + keyPlaces() +
                         " or publish-key-file, a password from " +
                         netrcPlace() + ":\n"
                   : "The password is taken from " + netrcPlace() + ":\n") +
             kIndent + netrcLine(target) + "\n";
      break;
    case Kind::kNotWritten:
      stop.status = kExitPageNotWritten;
      text = "Fatal:  The page could not be written to " + target.shown() +
             " (" + failure.detail + ").\n" + kIndent +
             (failure.newPageLeftAs.empty()
                  ? "The page there is as it was. Check that the folder is "
                    "there and that " + target.user + " may write in it.\n"
                  : "The old page may be gone: the new one stands as " +
                        failure.newPageLeftAs + " in that folder; rename it "
                        "to " + target.fileName + ".\n");
      break;
  }
  return stop;
}
