// Publishing a page to a web space: the page it replaces read first (for
// its turns), the new one uploaded under a temporary name in the same
// folder and renamed over it, so that players are never served half a
// page. One connection carries a try; a connection lost is tried again
// within the patience a MySQL server gets. Facts only: the map page's main
// sequence says them.
#ifndef ZELKOR_MAPPAGE_WEB_SPACE_TRANSFER_H_
#define ZELKOR_MAPPAGE_WEB_SPACE_TRANSFER_H_

#include <chrono>
#include <functional>
#include <string>

#include "base/outcome.h"
#include "mappage/web_space.h"

// The files looked for in this user's home: the netrc file, and in .ssh
// the keys, in this order, as OpenSSH names them. On Windows the transfer
// library works through Windows' own cryptography, which has no ed25519.
#ifdef _WIN32
inline constexpr char kNetrcName[] = "_netrc";
inline constexpr const char* kSshKeyNames[] = {"id_ecdsa", "id_rsa"};
#else
inline constexpr char kNetrcName[] = ".netrc";
inline constexpr const char* kSshKeyNames[] = {"id_ed25519", "id_ecdsa", "id_rsa"};
#endif

// What the option files' own group says of web spaces, and where this
// user's files are.
struct WebSpaceSettings {
  // publish-host-key: the SSH host key's fingerprint ("SHA256:..."), trusted
  // in place of the known_hosts file.
  std::string hostKeyFingerprint;
  // publish-key-file: the SSH private key; otherwise the first of
  // id_ed25519 (not on Windows), id_ecdsa and id_rsa in the .ssh folder of
  // home.
  std::string keyFile;
  // publish-ca-file: the certificates an FTP server's is checked against,
  // in place of the system's.
  std::string caFile;
  // publish-check-certificate=0: an FTP server's certificate is not checked.
  bool checkCertificate = true;
  // publish-plain-ftp: FTP without TLS where the server offers none.
  bool plainFtp = false;
  // The user's home: .ssh/known_hosts, the .ssh keys and .netrc there
  // (on Windows %USERPROFILE%, with _netrc).
  std::string home;
  // How long a lost connection is tried again, and how often.
  std::chrono::milliseconds patience{30000};
  int tries = 3;
};

struct WebSpaceFailure {
  enum class Kind {
    kNotInThisBuild,     // built without the transfer library
    kUnreachable,        // no connection: a name that does not resolve, a
                         // port nobody listens on
    kLost,               // the connection ended or stalled, every try
    kHostKeyUnknown,     // SFTP: a key known_hosts does not hold
    kHostKeyChanged,     // SFTP: not the key known_hosts or the setting holds
    kNoCommonKeyExchange,  // SFTP: the server offers no key exchange or
                           // host key type that this build takes
    kNoTls,              // FTP: the server offers no TLS
    kCertificateRefused,  // FTP: its certificate is not trusted
    kLoginRefused,       // the user, key or password was turned away
    kNotWritten,         // the server refused the upload or the rename
  } kind = Kind::kLost;
  std::string detail;  // the transfer library's words
  // The host key seen (kHostKeyUnknown, kHostKeyChanged).
  std::string fingerprint;
  std::string knownHostsLine;
  std::string knownHostsFile;
  int tries = 1;
  // kNotWritten after the old page was deleted to make way: the new page
  // is left under this temporary name, and the old one may be gone.
  std::string newPageLeftAs;
  // FTP without TLS, as publish-plain-ftp allows: the login's password
  // went out unencrypted before the failure.
  bool unencrypted = false;
};

// The page that a publish replaces, as it was read.
enum class OldPageRead {
  kRead,
  kMissing,     // no page there yet
  kTooLarge,    // more than the limit
  kUnreadable,  // there, but the server would not give it
};

struct WebSpacePublished {
  OldPageRead oldPage = OldPageRead::kMissing;
  // The server would not rename over the old page: it was deleted and the
  // new one renamed in its place.
  bool replacedByDeleting = false;
  // FTP without TLS (publish-plain-ftp, a server that offers none): the
  // password and the page went unencrypted.
  bool unencrypted = false;
  int tries = 1;
};

// Whether this build carries the transfer library (a build without it
// refuses every web space target).
bool webSpacesInThisBuild();

// Publishes to the target: reads the page it replaces (up to largestPage
// bytes), makes the new one of it with draw, and puts that in its place.
// onLost is called before a try after a lost connection.
Outcome<WebSpacePublished, WebSpaceFailure> publishToWebSpace(
    const WebSpaceTarget& target, const WebSpaceSettings& settings,
    size_t largestPage,
    const std::function<std::string(const std::string& oldPage,
                                    OldPageRead read)>& draw,
    const std::function<void(const WebSpaceFailure& lost)>& onLost);

#endif  // ZELKOR_MAPPAGE_WEB_SPACE_TRANSFER_H_
