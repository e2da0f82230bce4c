// Web spaces of a test's own, as hosting companies give them: OpenSSH's
// sshd serving SFTP, and vsftpd serving FTP with or without TLS, each on a
// free 127.0.0.1 port, with a folder for the pages. Both need root (sshd
// and vsftpd log users in); each stops what it started.
#ifndef ZELKOR_TEST_SUPPORT_WEB_SPACE_SERVERS_H_
#define ZELKOR_TEST_SUPPORT_WEB_SPACE_SERVERS_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "test_support/temp_dir.h"

// Files of the user's own folder, where the programs under test look for
// them: in HOME (home) for the Linux programs; for the Windows ones in
// Wine's folder of this user in WINEPREFIX, which Wine gives every program
// as %USERPROFILE% whatever the environment says. What was written there is
// removed again; tests that write there run one at a time.
class UserFiles {
 public:
  explicit UserFiles(std::string home) : home_(std::move(home)) {}
  ~UserFiles();
  UserFiles(const UserFiles&) = delete;
  UserFiles& operator=(const UserFiles&) = delete;

  // relative: with '/', such as ".ssh/known_hosts".
  void write(const std::string& relative, const std::string& content);
  // The netrc file as curl looks for it: .netrc, or _netrc on Windows.
  void netrc(const std::string& content);
  // Where a file of write's is on this machine.
  std::string path(const std::string& relative) const;

 private:
  std::string folder() const;
  std::string home_;
  std::vector<std::string> written_;
};

// An SSH key pair made with ssh-keygen in dir: kind "ed25519" or "rsa".
struct SshKey {
  std::string privateFile;
  std::string publicLine;  // "ssh-ed25519 AAAA... comment"
};
SshKey makeSshKey(const ScopedTempDir& dir, const std::string& name,
                  const std::string& kind);

// A throwaway system account with a password and a home of its own (with
// a www folder in it), removed again with its processes: the servers log
// in system accounts only.
class SystemAccount {
 public:
  SystemAccount();
  ~SystemAccount();
  SystemAccount(const SystemAccount&) = delete;
  SystemAccount& operator=(const SystemAccount&) = delete;

  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  std::string home() const { return dir_.file("home"); }

 private:
  ScopedTempDir dir_;
  std::string user_;
  std::string password_ = "Web space 1 pass";
};

class SftpServer {
 public:
  // Logs root in with the keys authorized (authorize()), and other
  // accounts with their keys or passwords. more: lines added to its
  // sshd_config.
  explicit SftpServer(const std::string& more = "");
  ~SftpServer();
  SftpServer(const SftpServer&) = delete;
  SftpServer& operator=(const SftpServer&) = delete;

  int port() const { return port_; }
  void authorize(const std::string& publicLine);
  // The folder the pages go to ("/.../www/"), empty at the start.
  std::string folder() const { return dir_.file("www") + "/"; }
  // The host key, as "ssh-ed25519 AAAA..." ("ecdsa-sha2-nistp256 AAAA..."
  // for the Windows programs), and its fingerprint as ssh-keygen -l gives
  // it.
  const std::string& hostKey() const { return hostKey_; }
  const std::string& fingerprint() const { return fingerprint_; }

 private:
  ScopedTempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string hostKey_;
  std::string fingerprint_;
};

class FtpServer {
 public:
  // tls: the server offers AUTH TLS with a certificate for 127.0.0.1 signed
  // by authority() (its key and certificate made in the server's folder).
  // One throwaway system account logs in with password().
  explicit FtpServer(bool tls);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  int port() const { return port_; }
  const std::string& user() const { return account_.user(); }
  const std::string& password() const { return account_.password(); }
  const std::string& authority() const { return authority_; }
  // An authority that did not sign the server's certificate.
  const std::string& otherAuthority() const { return otherAuthority_; }
  // The login's home, where the URL's path starts; its www folder is where
  // the pages go.
  std::string home() const { return account_.home(); }

 private:
  SystemAccount account_;
  ScopedTempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string authority_;
  std::string otherAuthority_;
};

#endif  // ZELKOR_TEST_SUPPORT_WEB_SPACE_SERVERS_H_
