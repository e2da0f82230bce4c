// A page's target on a rented web space: an sftp:// or ftp:// URL where a
// file or folder of this machine is otherwise given. What the URL says, and
// why one cannot be used, before anything is sent.
#ifndef ZELKOR_MAPPAGE_WEB_SPACE_H_
#define ZELKOR_MAPPAGE_WEB_SPACE_H_

#include <string>

#include "base/outcome.h"

struct WebSpaceTarget {
  enum class Protocol { kSftp, kFtp };
  Protocol protocol = Protocol::kSftp;
  std::string user;  // as the server knows it (escapes undone)
  // The host as written: a name, an IPv4 address or an IPv6 address in
  // brackets.
  std::string host;
  int port = 0;  // 0: the protocol's own (22, 21)
  // The folder, escapes undone, from the URL's first '/' and ending in '/':
  // for SFTP a path on the server ("/~/" is the login's home), for FTP a
  // path from the folder the login starts in.
  std::string folder;
  std::string fileName;  // "webmap.html" where the URL names a folder
  std::string written;   // the URL as given, for the lines that name it

  // The URL of a file in the target's folder, for the transfer library:
  // every byte but letters, digits, "-._~" and the folder's '/' escaped.
  std::string urlOf(const std::string& name) const;
  // The URL as the lines show it: the page's file named in full.
  std::string shown() const;
};

struct WebSpaceTargetFault {
  enum class Kind {
    kUnknownProtocol,  // "https://...": detail is the protocol
    kPasswordInUrl,    // "user:secret@host"
    kNoUser,           // "sftp://host/..."
    kNoHost,
    kBadPort,          // not 1 to 65535
    kNoPath,           // "sftp://user@host" with no '/' after it
    kBadEscape,        // '%' not followed by two hex digits
    kControlCharacter,  // a line end, a tab or another control character
    kNotAFileName,     // the page's name is "." or ".."
  } kind;
  std::string detail;
};

// Whether a target is a URL ("letters://..."), to be read by
// readWebSpaceTarget, rather than a path of this machine. A drive letter
// ("C://www") is a path.
bool isUrlTarget(const std::string& target);

Outcome<WebSpaceTarget, WebSpaceTargetFault> readWebSpaceTarget(
    const std::string& url);

// A target as every line may show it: a password written in a URL
// ("USER:PASSWORD@HOST") shown as "USER:***@HOST", whatever it holds ('@'
// and '/' included); anything else as given.
std::string withoutPassword(const std::string& target);

// What is wrong with a target, in words that say what to write instead.
std::string webSpaceTargetFaultWords(const WebSpaceTargetFault& fault);

#endif  // ZELKOR_MAPPAGE_WEB_SPACE_H_
