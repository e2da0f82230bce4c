#include "mappage/web_space.h"

#include <cctype>

#include "base/lower_case.h"

namespace {

constexpr char kPageName[] = "webmap.html";

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

Outcome<WebSpaceTarget, WebSpaceTargetFault> fault(
    WebSpaceTargetFault::Kind kind, std::string detail = "") {
  return Outcome<WebSpaceTarget, WebSpaceTargetFault>::failed(
      WebSpaceTargetFault{kind, std::move(detail)});
}

// A part of the URL with its %XX escapes undone; false where an escape is
// not one, or where the text holds a control character (a line end would
// end the commands that name the file).
bool unescape(const std::string& text, std::string& out,
              WebSpaceTargetFault::Kind& why) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() + 0 || !isHexDigit(text[i + 1]) ||
          !isHexDigit(text[i + 2])) {
        why = WebSpaceTargetFault::Kind::kBadEscape;
        return false;
      }
      c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      why = WebSpaceTargetFault::Kind::kControlCharacter;
      return false;
    }
    out += c;
  }
  return true;
}

std::string escape(const std::string& text, bool keepSlash) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_' || c == '~' ||
        (keepSlash && c == '/')) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace

bool isUrlTarget(const std::string& target) {
  const size_t colon = target.find("://");
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(target[i]);
    if (std::isalpha(c) == 0 && !(i > 0 && (std::isdigit(c) != 0 || c == '+' ||
                                            c == '-' || c == '.'))) {
      return false;
    }
  }
  return true;
}

Outcome<WebSpaceTarget, WebSpaceTargetFault> readWebSpaceTarget(
    const std::string& url) {
  using Kind = WebSpaceTargetFault::Kind;
  WebSpaceTarget target;
  target.written = url;
  const size_t schemeEnd = url.find("://");
  const std::string scheme = lowerCase(url.substr(0, schemeEnd));
  if (scheme == "sftp") {
    target.protocol = WebSpaceTarget::Protocol::kSftp;
  } else if (scheme == "ftp") {
    target.protocol = WebSpaceTarget::Protocol::kFtp;
  } else {
    return fault(Kind::kUnknownProtocol, url.substr(0, schemeEnd));
  }
  const size_t authorityStart = schemeEnd + 3;
  const size_t pathStart = url.find('/', authorityStart);
  if (pathStart == std::string::npos) return fault(Kind::kNoPath);
  const std::string authority =
      url.substr(authorityStart, pathStart - authorityStart);
  const size_t at = authority.rfind('@');
  std::string hostPort = authority;
  if (at != std::string::npos) {
    const std::string userInfo = authority.substr(0, at);
    if (userInfo.find(':') != std::string::npos) {
      return fault(Kind::kPasswordInUrl);
    }
    Kind why = Kind::kBadEscape;
    if (!unescape(userInfo, target.user, why)) return fault(why);
    hostPort = authority.substr(at + 1);
  }
  // The host: an IPv6 address in brackets, or everything before a ':'.
  size_t hostEnd = std::string::npos;
  if (!hostPort.empty() && hostPort[0] == '[') {
    const size_t close = hostPort.find(']');
    if (close == std::string::npos) return fault(Kind::kNoHost);
    hostEnd = close + 1;
  } else {
    hostEnd = hostPort.find(':');
  }
  target.host = hostPort.substr(0, hostEnd);
  if (target.host.empty() || target.host == "[]") return fault(Kind::kNoHost);
  for (const char c : target.host) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '%' || c == '\\') {
      return fault(Kind::kNoHost);
    }
  }
  if (hostEnd != std::string::npos && hostEnd < hostPort.size()) {
    if (hostPort[hostEnd] != ':') return fault(Kind::kNoHost);
    const std::string port = hostPort.substr(hostEnd + 1);
    if (port.empty() || port.size() > 5) return fault(Kind::kBadPort, port);
    int value = 0;
    for (const char c : port) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
        return fault(Kind::kBadPort, port);
      }
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return fault(Kind::kBadPort, port);
    target.port = value;
  }
  if (target.user.empty()) return fault(Kind::kNoUser);

  std::string path;
  Kind why = Kind::kBadEscape;
  // A query or a fragment is no part of a file's name: written, they are
  // taken as the name's own characters, as a path of this machine would.
  if (!unescape(url.substr(pathStart), path, why)) return fault(why);
  const size_t lastSlash = path.rfind('/');
  target.folder = path.substr(0, lastSlash + 1);
  target.fileName = path.substr(lastSlash + 1);
  if (target.fileName.empty()) target.fileName = kPageName;
  if (target.fileName == "." || target.fileName == "..") {
    return fault(Kind::kNotAFileName, target.fileName);
  }
  return target;
}

std::string WebSpaceTarget::urlOf(const std::string& name) const {
  std::string url =
      protocol == Protocol::kSftp ? "sftp://" : "ftp://";
  url += escape(user, false) + "@" + host;
  if (port != 0) url += ":" + std::to_string(port);
  return url + escape(folder, true) + escape(name, false);
}

std::string WebSpaceTarget::shown() const {
  std::string url = protocol == Protocol::kSftp ? "sftp://" : "ftp://";
  url += user + "@" + host;
  if (port != 0) url += ":" + std::to_string(port);
  return url + folder + fileName;
}

std::string withoutPassword(const std::string& target) {
  const size_t schemeEnd = target.find("://");
  if (schemeEnd == std::string::npos) return target;
  const size_t userStart = schemeEnd + 3;
  const size_t firstAt = target.find('@', userStart);
  if (firstAt == std::string::npos) return target;
  // A ':' before the first '@' (and before any '/') starts a password; the
  // password ends at the last '@' before the path that follows it.
  const size_t colon = target.find(':', userStart);
  const size_t slash = target.find('/', userStart);
  if (colon == std::string::npos || colon > firstAt || colon > slash) {
    return target;
  }
  const size_t pathAfter = target.find('/', firstAt);
  const size_t lastAt = target.rfind('@', pathAfter == std::string::npos
                                              ? std::string::npos
                                              : pathAfter);
  return target.substr(0, colon + 1) + "***" + target.substr(lastAt);
}

std::string webSpaceTargetFaultWords(const WebSpaceTargetFault& fault) {
  using Kind = WebSpaceTargetFault::Kind;
  switch (fault.kind) {
    case Kind::kUnknownProtocol:
      return "a page goes to a web space over sftp:// or ftp:// only, not " +
             fault.detail + "://";
    case Kind::kPasswordInUrl:
      return "a password is never written in the URL, where every process "
             "list and log shows it: write sftp://USER@HOST/PATH and put the "
             "password in ~/.netrc (%USERPROFILE%\\_netrc on Windows), as "
             "docs/map-page.md shows";
    case Kind::kNoUser:
      return "the URL names no user: write sftp://USER@HOST/PATH or "
             "ftp://USER@HOST/PATH, with the user of the web space's account";
    case Kind::kNoHost:
      return "the URL names no host that can be read: write "
             "sftp://USER@HOST/PATH, with HOST a name or an address";
    case Kind::kBadPort:
      return "the port '" + fault.detail +
             "' is not a number from 1 to 65535";
    case Kind::kNoPath:
      return "the URL names no file or folder: end it with the path, such "
             "as /~/www/ (a folder, which gets webmap.html) or "
             "/~/www/map.html";
    case Kind::kBadEscape:
      return "a '%' in the URL is not followed by two hex digits (write a "
             "'%' itself as %25)";
    case Kind::kControlCharacter:
      return "the URL holds a line end, a tab or another control character";
    case Kind::kNotAFileName:
      return "'" + fault.detail +
             "' is not a page's name: end the URL with '/' for a folder or "
             "with the page's file name";
  }
  return "";
}
