/*
 * Starts throwaway SFTP (sshd) and FTP (vsftpd) servers on free loopback ports for tests, and
 * makes the SSH keys, system accounts and user-folder files those tests need. Each server
 * constructor writes its config into its own temporary folder, spawns the daemon with its output
 * going to a log file, and then blocks in waitForPort until the port accepts connections; if the
 * daemon exits or ten seconds pass first, it throws with the log's contents. Each destructor sends
 * SIGTERM and reaps the process. UserFiles resolves paths against HOME, or against Wine's user
 * folder when Windows programs are tested. SystemAccount adds a Unix user with useradd and
 * chpasswd, and removes it again together with its processes.
 */
#include "test_support/web_space_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "test_support/private_network.h"
#include "test_support/private_server.h"
#include "test_support/test_certificates.h"
#include "test_support/tool_runner.h"

namespace {

// Waits up to 10 s until something listens at 127.0.0.1:port.
void waitForPort(int port, pid_t pid, const std::string& log) {
  // There are 200 tries with a 50 ms sleep between them, which gives the 10 s; each try uses a new
  // socket.
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up =
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (up) return;
    // With WNOHANG, waitpid returns pid only once the child has ended, for example on a bad
    // config, so waiting stops early instead of using up the 10 s.
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Reached after 200 refused tries, or once the process has exited; the log is the only clue to
  // why.
  throw std::runtime_error("the server did not start; its log: " +
                           readWholeFile(log));
}

// pid_ starts at -1 when nothing was spawned; the guard keeps kill(-1, ...) from signalling every
// process the caller may signal.
void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Blocks until the daemon has exited, so it is gone before the destructor's members, including
  // the temporary folder, are destroyed.
  waitpid(pid, nullptr, 0);
}

}  // namespace

SshKey makeSshKey(const ScopedTempDir& dir, const std::string& name,
                  const std::string& kind) {
  SshKey key;
  key.privateFile = dir.file(name);
  // -N '' gives a key with no passphrase; ssh-keygen writes the public half next to it as
  // privateFile + ".pub".
  shell("ssh-keygen -q -t " + kind + " -N '' -C test -f '" +
                key.privateFile + "'");
  key.publicLine = readWholeFile(key.privateFile + ".pub");
  // Trailing newlines are removed so publicLine is one bare line; authorize() adds its own "\n"
  // when appending it.
  while (!key.publicLine.empty() && key.publicLine.back() == '\n') {
    key.publicLine.pop_back();
  }
  return key;
}

UserFiles::~UserFiles() {
  // Files are deleted only in the Windows case; on Linux, written_ is still filled but nothing is
  // removed here.
  if (!testingWindowsPrograms()) return;
  for (const std::string& file : written_) std::remove(file.c_str());
}

std::string UserFiles::folder() const {
  if (!testingWindowsPrograms()) return home_;
  // The result is WINEPREFIX/drive_c/users/<login name>; with WINEPREFIX=/w and login tester, that
  // gives /w/drive_c/users/tester.
  const char* prefix = std::getenv("WINEPREFIX");
  const passwd* account = getpwuid(getuid());
  if (prefix == nullptr || account == nullptr) {
    throw std::runtime_error("the Windows programs' user folder: no WINEPREFIX");
  }
  return std::string(prefix) + "/drive_c/users/" + account->pw_name;
}

std::string UserFiles::path(const std::string& relative) const {
  return folder() + "/" + relative;
}

void UserFiles::write(const std::string& relative, const std::string& content) {
  const std::string file = path(relative);
  // path() always joins with "/", so a slash is always found; for ".ssh/known_hosts" the folder
  // ".../.ssh" is created first.
  const size_t slash = file.rfind('/');
  std::filesystem::create_directories(file.substr(0, slash));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  // Writing the same file twice records it twice; the second remove simply fails without effect.
  written_.push_back(file);
}

void UserFiles::netrc(const std::string& content) {
  write(testingWindowsPrograms() ? "_netrc" : ".netrc", content);
}

SftpServer::SftpServer(const std::string& more) {
  // The mkdir results are ignored, so folders that already exist are fine.
  mkdir("/run/sshd", 0755);  // sshd's own empty folder for its unprivileged part
  mkdir(dir_.file("www").c_str(), 0755);
  // The Windows programs' SSH library takes no ed25519 host key: their
  // server has an ECDSA one, as most hosting companies' servers also do.
  shell(std::string("ssh-keygen -q -t ") +
        (testingWindowsPrograms() ? "ecdsa" : "ed25519") + " -N '' -C host -f '" +
                dir_.file("host_key") + "'");
  hostKey_ = readWholeFile(dir_.file("host_key.pub"));
  // A .pub line reads "type key host\n"; cutting at the last space removes both the comment and
  // the newline.
  hostKey_ = hostKey_.substr(0, hostKey_.rfind(' '));
  const std::string listing =
      shell("ssh-keygen -l -f '" + dir_.file("host_key.pub") + "'");
  // ssh-keygen -l prints "bits fingerprint comment (type)", so the text between the first and
  // second spaces is the fingerprint: "256 SHA256:x host (ED25519)" gives "SHA256:x".
  fingerprint_ = listing.substr(listing.find(' ') + 1);
  fingerprint_ = fingerprint_.substr(0, fingerprint_.find(' '));
  // The file starts out empty; authorize() appends lines to it later.
  dir_.write("authorized_keys", "");
  port_ = freeLoopbackPort();
  // more is appended last; because sshd uses the first value it reads for most keywords, extra
  // lines can add settings but not override the ones above.
  dir_.write("sshd_config",
             "Port " + std::to_string(port_) +
                 "\n"
                 "ListenAddress 127.0.0.1\n"
                 "HostKey " + dir_.file("host_key") + "\n"
                 "AuthorizedKeysFile " + dir_.file("authorized_keys") + "\n"
                 "PidFile none\n"
                 "StrictModes no\n"
                 "UsePAM no\n"
                 "PasswordAuthentication yes\n"
                 "KbdInteractiveAuthentication no\n"
                 "PermitRootLogin prohibit-password\n"
                 "Subsystem sftp internal-sftp\n" + more);
  // -D keeps sshd in the foreground, so pid_ is the daemon that stop() signals; -e sends its log
  // to stderr instead of syslog.
  pid_ = spawnLogged({"/usr/sbin/sshd", "-D", "-e", "-f", dir_.file("sshd_config")},
                     dir_.file("sshd.log"));
  waitForPort(port_, pid_, dir_.file("sshd.log"));
}

SftpServer::~SftpServer() { stop(pid_); }

void SftpServer::authorize(const std::string& publicLine) {
  // The file is rewritten with the new line appended; sshd reads it at each login, so the server
  // does not need a restart.
  dir_.write("authorized_keys",
             readWholeFile(dir_.file("authorized_keys")) + publicLine + "\n");
}

SystemAccount::SystemAccount() {
  // The home, and the folders above it, must be open to the account, as
  // the servers work as that user.
  chmod(dir_.path().c_str(), 0755);
  mkdir(home().c_str(), 0755);
  // made counts the accounts made in this process; with the pid, it makes names distinct, e.g. pid
  // 123456 and the second account give "zelkor23456x2".
  static int made = 0;
  user_ = "zelkor" + std::to_string(getpid() % 100000) + "x" +
          std::to_string(++made);
  // A leftover user with the same name is deleted first; the && chain stops at the first failing
  // step, and useradd -M leaves creating the home to the mkdir above.
  shell("userdel " + user_ + " >/dev/null 2>&1; useradd -M -d '" +
                home() + "' -s /bin/sh " + user_ + " && echo '" + user_ + ":" +
                password_ + "' | chpasswd && chown " + user_ + " '" + home() +
                "' && mkdir '" + home() + "/www' && chown " + user_ + " '" +
                home() + "/www'");
}

SystemAccount::~SystemAccount() {
  // Its sessions (a process each) end with their connections.
  std::system(("pkill -u " + user_ + " >/dev/null 2>&1; userdel " + user_ +
               " >/dev/null 2>&1")
                  .c_str());
}

FtpServer::FtpServer(bool tls) {
  // These are the folders vsftpd expects to find; their mkdir results are ignored.
  mkdir("/var/run/vsftpd", 0755);
  mkdir("/var/run/vsftpd/empty", 0755);
  port_ = freeLoopbackPort();
  std::string config = "listen=YES\n"
                       "listen_address=127.0.0.1\n"
                       "listen_port=" + std::to_string(port_) +
                       "\n"
                       "background=NO\n"
                       "local_enable=YES\n"
                       "write_enable=YES\n"
                       "local_umask=022\n"
                       "anonymous_enable=NO\n"
                       "seccomp_sandbox=NO\n"
                       "pam_service_name=vsftpd\n"
                       "xferlog_enable=NO\n";
  // With TLS, the force_*_ssl=NO lines still let clients log in and transfer without it.
  if (tls) {
    const TestCertificates certificates = makeTestCertificates(dir_);
    authority_ = certificates.authority;
    otherAuthority_ = certificates.otherAuthority;
    config += "ssl_enable=YES\n"
              "rsa_cert_file=" + certificates.serverCertificate + "\n"
              "rsa_private_key_file=" + certificates.serverKey + "\n"
              "force_local_logins_ssl=NO\n"
              "force_local_data_ssl=NO\n"
              "require_ssl_reuse=NO\n";
  }
  dir_.write("vsftpd.conf", config);
  // vsftpd 3.0.3 ends some TLS 1.3 data connections with a 426: the server
  // is held to TLS 1.2, as many hosting companies' are.
  dir_.write("openssl.cnf",
             "openssl_conf = init\n[init]\nssl_conf = ssl\n[ssl]\n"
             "system_default = tls\n[tls]\nMaxProtocol = TLSv1.2\n");
  // The variable is set only for the spawn and unset right after, so vsftpd inherits it but
  // processes started later by the test do not.
  setenv("OPENSSL_CONF", dir_.file("openssl.cnf").c_str(), 1);
  pid_ = spawnLogged({"/usr/sbin/vsftpd", dir_.file("vsftpd.conf")},
                     dir_.file("vsftpd.log"));
  unsetenv("OPENSSL_CONF");
  waitForPort(port_, pid_, dir_.file("vsftpd.log"));
}

FtpServer::~FtpServer() { stop(pid_); }
