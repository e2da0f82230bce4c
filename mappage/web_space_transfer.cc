#include "mappage/web_space_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "mappage/host_key.h"
#include "platform/file_facts.h"

namespace {

using Kind = WebSpaceFailure::Kind;

// A connection that moves not a byte a second for this long is taken for
// lost, as a cut whose end never arrives.
constexpr long kStalledSeconds = 30;
constexpr long kConnectSeconds = 20;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string inHome(const std::string& home, const std::string& relative) {
  std::string path = home;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
    path += kSeparator;
  }
  for (char c : relative) path += c == '/' ? kSeparator : c;
  return path;
}

// "SHA256:abc=" and "abc" name the same key.
std::string bareFingerprint(std::string fingerprint) {
  if (fingerprint.compare(0, 7, "SHA256:") == 0) fingerprint.erase(0, 7);
  while (!fingerprint.empty() && fingerprint.back() == '=') fingerprint.pop_back();
  return fingerprint;
}

// A path in a command of the SFTP subsystem, quoted as the transfer
// library reads it. The library takes "/~/" for the home folder only in an
// unquoted path; the server takes a relative path from there.
std::string sftpPath(const std::string& folder, const std::string& name) {
  std::string path = folder + name;
  if (path.compare(0, 3, "/~/") == 0) path.erase(0, 3);
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

struct HostKeyCheck {
  std::string expected;  // a fingerprint from the settings, bare
  std::string file;      // the known_hosts file read
  std::string host;
  int port = 0;
  // What was seen, when the key was turned away.
  std::optional<Kind> refused;
  std::string fingerprint;
  std::string line;
};

int checkHostKey(CURL*, const curl_khkey*, const curl_khkey* found,
                 curl_khmatch match, void* data) {
  auto* check = static_cast<HostKeyCheck*>(data);
  const std::string blob = found->len > 0
                               ? std::string(found->key, found->len)
                               : std::string(found->key);
  const std::string fingerprint = hostKeyFingerprint(blob);
  Kind refused = Kind::kHostKeyUnknown;
  if (!check->expected.empty()) {
    if (bareFingerprint(fingerprint) == check->expected) return CURLKHSTAT_FINE;
    refused = Kind::kHostKeyChanged;
  } else if (match == CURLKHMATCH_OK) {
    return CURLKHSTAT_FINE;
  } else if (match == CURLKHMATCH_MISMATCH) {
    refused = Kind::kHostKeyChanged;
  }
  check->refused = refused;
  check->fingerprint = fingerprint;
  check->line = knownHostsLine(check->host, check->port, blob);
  return CURLKHSTAT_REJECT;
}

struct Download {
  std::string* into;
  size_t limit;
  bool tooLarge = false;
};

size_t keepDownload(char* data, size_t size, size_t count, void* target) {
  auto* download = static_cast<Download*>(target);
  const size_t bytes = size * count;
  if (download->into->size() + bytes > download->limit) {
    download->tooLarge = true;
    return 0;
  }
  download->into->append(data, bytes);
  return bytes;
}

struct Upload {
  const std::string* from;
  size_t at = 0;
};

size_t giveUpload(char* buffer, size_t size, size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  const size_t bytes =
      std::min(size * count, upload->from->size() - upload->at);
  std::memcpy(buffer, upload->from->data() + upload->at, bytes);
  upload->at += bytes;
  return bytes;
}

// The name the page is uploaded under beside the target before it is
// renamed over it: new and unforeseeable at every upload (128 random bits),
// so that nothing another account placed under it, a link least of all, is
// ever written through.
std::string uploadName(const std::string& page) {
  std::random_device random;
  static const char kHex[] = "0123456789abcdef";
  std::string name = page + ".";
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = random();
    for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(bits >> shift) & 15];
  }
  return name + ".upload";
}

size_t dropOutput(char*, size_t size, size_t count, void*) {
  return size * count;
}

// Whether an FTP server took AUTH TLS (its answer to the command is 234),
// and whether the login's password was sent.
struct TlsWatch {
  bool asked = false;
  bool taken = false;
  bool passwordSent = false;
};

int watchFtpCommands(CURL*, curl_infotype type, char* data, size_t size,
                     void* target) {
  auto* watch = static_cast<TlsWatch*>(target);
  const std::string line(data, size);
  if (type == CURLINFO_HEADER_OUT) {
    watch->asked = line.compare(0, 5, "AUTH ") == 0;
    if (line.compare(0, 5, "PASS ") == 0) watch->passwordSent = true;
  } else if (type == CURLINFO_HEADER_IN && watch->asked) {
    if (line.compare(0, 4, "234 ") == 0) watch->taken = true;
    watch->asked = false;
  }
  return 0;
}

class CommandList {
 public:
  explicit CommandList(const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
      list_ = curl_slist_append(list_, command.c_str());
    }
  }
  ~CommandList() { curl_slist_free_all(list_); }
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// One try: one connection, kept by the handle from request to request.
class Session {
 public:
  // reachedBefore: an earlier try of the run reached the web space.
  Session(const WebSpaceTarget& target, const WebSpaceSettings& settings,
          bool reachedBefore)
      : target_(target),
        settings_(settings),
        curl_(curl_easy_init()),
        reached_(reachedBefore) {
    sftp_ = target.protocol == WebSpaceTarget::Protocol::kSftp;
    check_.expected = bareFingerprint(settings.hostKeyFingerprint);
    check_.file = inHome(settings.home, ".ssh/known_hosts");
    check_.host = target.host;
    check_.port = target.port;
    netrc_ = inHome(settings.home, kNetrcName);
    if (sftp_) {
      keyFile_ = settings.keyFile;
      if (keyFile_.empty()) {
        for (const char* name : kSshKeyNames) {
          const std::string path = inHome(settings.home, std::string(".ssh/") + name);
          if (pathKind(path) == PathKind::kFile) {
            keyFile_ = path;
            break;
          }
        }
      }
    }
  }
  ~Session() { curl_easy_cleanup(curl_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool reached() const { return reached_; }
  bool unencrypted() const { return unencrypted_; }

  // The page at the target, or what stopped its reading.
  Outcome<OldPageRead, WebSpaceFailure> fetch(std::string& page, size_t limit) {
    page.clear();
    Download download{&page, limit};
    prepare(target_.urlOf(target_.fileName));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, keepDownload);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &download);
    const CURLcode code = perform();
    if (code == CURLE_OK) return OldPageRead::kRead;
    page.clear();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND) return OldPageRead::kMissing;
    if (code == CURLE_WRITE_ERROR && download.tooLarge) {
      return OldPageRead::kTooLarge;
    }
    if (code == CURLE_REMOTE_ACCESS_DENIED) return OldPageRead::kUnreadable;
    return Outcome<OldPageRead, WebSpaceFailure>::failed(failure(code));
  }

  // The page uploaded beside the target and renamed over it.
  Outcome<bool, WebSpaceFailure> put(const std::string& html) {
    const std::string temporary = uploadName(target_.fileName);
    Upload upload{&html};
    prepare(target_.urlOf(temporary));
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, giveUpload);
    curl_easy_setopt(curl_, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(html.size()));
    const CommandList rename(renameCommands(temporary, false));
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, rename.get());
    CURLcode code = perform();
    if (code == CURLE_OK) return false;
    if (code != CURLE_QUOTE_ERROR) {
      const WebSpaceFailure failed = failure(code);
      // A lost connection's upload is taken away by the next try, over a
      // connection that works.
      if (failed.kind == Kind::kLost) {
        leftover_ = temporary;
      } else {
        removeQuietly(temporary);
      }
      return Outcome<bool, WebSpaceFailure>::failed(failed);
    }
    // The upload is whole; the server would not rename over the page (as
    // an SFTP server of protocol version 3 will not).
    const std::string refusedRename = error_;
    code = inFolder(renameCommands(temporary, true));
    if (code == CURLE_OK) return true;
    WebSpaceFailure failed = failure(code);
    if (failed.kind == Kind::kNotWritten) {
      // The old page may be gone already: the new one is kept where it is,
      // for the admin to rename by hand.
      failed.detail = refusedRename + "; " + failed.detail;
      failed.newPageLeftAs = temporary;
    }
    return Outcome<bool, WebSpaceFailure>::failed(failed);
  }

 private:
  void prepare(const std::string& url) {
    curl_easy_reset(curl_);
    error_[0] = '\0';
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curl_easy_setopt(curl_, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(curl_, CURLOPT_NETRC_FILE, netrc_.c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, dropOutput);
    if (sftp_) {
      curl_easy_setopt(curl_, CURLOPT_SSH_AUTH_TYPES,
                       static_cast<long>(CURLSSH_AUTH_PUBLICKEY |
                                         CURLSSH_AUTH_PASSWORD |
                                         CURLSSH_AUTH_KEYBOARD));
      if (!keyFile_.empty()) {
        curl_easy_setopt(curl_, CURLOPT_SSH_PRIVATE_KEYFILE, keyFile_.c_str());
        // The public half is worked out from the private key.
        curl_easy_setopt(curl_, CURLOPT_SSH_PUBLIC_KEYFILE, "");
      }
      curl_easy_setopt(curl_, CURLOPT_SSH_KNOWNHOSTS, check_.file.c_str());
      curl_easy_setopt(curl_, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
      curl_easy_setopt(curl_, CURLOPT_SSH_KEYDATA, &check_);
      curl_easy_setopt(curl_, CURLOPT_NEW_FILE_PERMS, 0644L);
    } else {
      curl_easy_setopt(curl_, CURLOPT_USE_SSL,
                       static_cast<long>(settings_.plainFtp ? CURLUSESSL_TRY
                                                            : CURLUSESSL_ALL));
      if (!settings_.caFile.empty()) {
        curl_easy_setopt(curl_, CURLOPT_CAINFO, settings_.caFile.c_str());
      }
      if (settings_.plainFtp) {
        // Whether TLS was used is known from the server's answers alone.
        curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, watchFtpCommands);
        curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, &tls_);
        curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
      }
      if (!settings_.checkCertificate) {
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 0L);
      }
    }
  }

  CURLcode perform() {
    const CURLcode code = curl_easy_perform(curl_);
    curl_off_t connected = 0;
    if (curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME_T, &connected) ==
            CURLE_OK &&
        connected > 0) {
      reached_ = true;
    }
    if (code == CURLE_OK) reached_ = true;
    // A connection kept from an earlier request was encrypted then or not;
    // a login refused had sent its password all the same.
    if (!sftp_ && settings_.plainFtp && !tls_.taken &&
        (code == CURLE_OK || tls_.passwordSent)) {
      unencrypted_ = true;
    }
    return code;
  }

  // Commands run in the target's folder, with no transfer.
  CURLcode inFolder(const std::vector<std::string>& commands) {
    prepare(target_.urlOf(""));
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    const CommandList list(commands);
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, list.get());
    return perform();
  }


 public:
  // The upload a lost connection left behind, if any.
  const std::string& leftover() const { return leftover_; }

  void removeQuietly(const std::string& temporary) {
    // '*': a failure of the command is no failure of the request.
    (void)inFolder({sftp_ ? "*rm " + sftpPath(target_.folder, temporary)
                          : "*DELE " + temporary});
  }

  // Each of names removed, and the list emptied.
  void removeAll(std::vector<std::string>& names) {
    for (const std::string& name : names) removeQuietly(name);
    names.clear();
  }

 private:

  std::vector<std::string> renameCommands(const std::string& temporary,
                                          bool deleteFirst) const {
    std::vector<std::string> commands;
    if (sftp_) {
      const std::string page = sftpPath(target_.folder, target_.fileName);
      if (deleteFirst) commands.push_back("*rm " + page);
      commands.push_back("rename " + sftpPath(target_.folder, temporary) + " " +
                         page);
    } else {
      // FTP commands run in the folder, and take the rest of the line as
      // the name.
      if (deleteFirst) commands.push_back("*DELE " + target_.fileName);
      commands.push_back("RNFR " + temporary);
      commands.push_back("RNTO " + target_.fileName);
    }
    return commands;
  }

  WebSpaceFailure failure(CURLcode code) const {
    WebSpaceFailure failed;
    failed.detail = error_[0] != '\0' ? std::string(error_)
                                      : std::string(curl_easy_strerror(code));
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        failed.kind = Kind::kUnreachable;
        break;
      case CURLE_COULDNT_CONNECT:
        // A refused connect before the run reached the web space is a
        // wrong host or port; after, a server gone for a moment.
        failed.kind = reached_ ? Kind::kLost : Kind::kUnreachable;
        break;
      case CURLE_LOGIN_DENIED:
      case CURLE_AUTH_ERROR:
        failed.kind = Kind::kLoginRefused;
        break;
      case CURLE_USE_SSL_FAILED:
        failed.kind = Kind::kNoTls;
        break;
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_ISSUER_ERROR:
        failed.kind = Kind::kCertificateRefused;
        break;
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_QUOTE_ERROR:
      case CURLE_UPLOAD_FAILED:
      case CURLE_REMOTE_DISK_FULL:
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_REMOTE_FILE_EXISTS:
      case CURLE_FILE_COULDNT_READ_FILE:
        failed.kind = Kind::kNotWritten;
        break;
      default:
        break;
    }
    // "Failure establishing ssh session: -5, ...": the SSH library's own
    // number -5, the two sides offered no key exchange or host key type in
    // common (whatever code the transfer library gives it). A connection
    // cut in the key exchange gives another number, and is tried again.
    if (sftp_ && failed.detail.find("ssh session: -5,") != std::string::npos) {
      failed.kind = Kind::kNoCommonKeyExchange;
    }
    if (check_.refused) {
      failed.kind = *check_.refused;
      failed.fingerprint = check_.fingerprint;
      failed.knownHostsLine = check_.line;
      failed.knownHostsFile = check_.file;
    }
    return failed;
  }

  const WebSpaceTarget& target_;
  const WebSpaceSettings& settings_;
  CURL* curl_;
  bool sftp_ = false;
  HostKeyCheck check_;
  std::string netrc_;
  std::string keyFile_;
  char error_[CURL_ERROR_SIZE] = {};
  bool reached_;
  bool unencrypted_ = false;
  TlsWatch tls_;
  std::string leftover_;
};

void startTransferLibrary() {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)started;  // a failed start shows in the first transfer's failure
}

}  // namespace

bool webSpacesInThisBuild() { return true; }

Outcome<WebSpacePublished, WebSpaceFailure> publishToWebSpace(
    const WebSpaceTarget& target, const WebSpaceSettings& settings,
    size_t largestPage,
    const std::function<std::string(const std::string&, OldPageRead)>& draw,
    const std::function<void(const WebSpaceFailure&)>& onLost) {
  startTransferLibrary();
  const auto start = std::chrono::steady_clock::now();
  bool reached = false;
  bool unencrypted = false;
  std::vector<std::string> leftovers;
  for (int tries = 1;; ++tries) {
    Session session(target, settings, reached);
    std::string oldPage;
    const Outcome<OldPageRead, WebSpaceFailure> fetched =
        session.fetch(oldPage, largestPage);
    Outcome<bool, WebSpaceFailure> put =
        Outcome<bool, WebSpaceFailure>::failed(WebSpaceFailure());
    if (fetched.ok()) {
      // A try cut short left its upload behind, under a name only this run
      // knows: taken away over this connection, which works.
      session.removeAll(leftovers);
      const std::string page = draw(oldPage, fetched.value());
      put = session.put(page);
      if (put.ok()) {
        WebSpacePublished published;
        published.oldPage = fetched.value();
        published.replacedByDeleting = put.value();
        published.unencrypted = unencrypted || session.unencrypted();
        published.tries = tries;
        return published;
      }
    }
    reached = session.reached();
    if (!session.leftover().empty()) leftovers.push_back(session.leftover());
    WebSpaceFailure failed = fetched.ok() ? put.failure() : fetched.failure();
    failed.tries = tries;
    unencrypted = unencrypted || session.unencrypted();
    failed.unencrypted = unencrypted;
    const auto spent = std::chrono::steady_clock::now() - start;
    if (failed.kind != Kind::kLost || tries >= settings.tries ||
        spent >= settings.patience) {
      // The last try's upload, once more over a connection of its own.
      if (!leftovers.empty() && failed.kind == Kind::kLost) {
        Session(target, settings, reached).removeAll(leftovers);
      }
      return Outcome<WebSpacePublished, WebSpaceFailure>::failed(failed);
    }
    onLost(failed);
    std::this_thread::sleep_for(std::chrono::milliseconds(250 * tries));
  }
}
