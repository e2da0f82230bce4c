// zelkor-map-page publishing to web spaces as hosting companies give them:
// OpenSSH's sshd (SFTP) and vsftpd (FTP with TLS, and without), started by
// the test on 127.0.0.1, with the MySQL server of the suite. The first run
// by hand that trusts the host key, the turns carried from the page
// replaced, a connection cut once and every time, and every refusal.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "mappage/turn_history.h"
#include "test_support/private_network.h"
#include "test_support/private_server.h"
#include "test_support/tcp_proxy.h"
#include "test_support/web_space_servers.h"
#include "test_support/webmap_run_fixture.h"

namespace {

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// A run's lines without the one that vsftpd now and then causes with the
// Windows programs: it ends a TLS data connection without TLS's own closing
// message, which Windows' TLS takes for a connection cut short; the run
// tries again, as it should, and publishes.
std::string withoutCutDataConnection(std::string out) {
  const std::string line =
      "Info:   The connection to the web space at 127.0.0.1 was lost "
      "(schannel: server closed abruptly (missing close_notify)): tried "
      "again on a new one.\n";
  if (!testingWindowsPrograms()) return out;
  for (size_t at; (at = out.find(line)) != std::string::npos;) {
    out.erase(at, line.size());
  }
  return out;
}

size_t turnsIn(const std::string& html) {
  const auto read = readTurnHistory(html);
  return read.ok() && read.value() ? read.value()->turns.size() : 0;
}

class WebSpaceTest : public WebmapRunTest {
 protected:
  void SetUp() override {
    WebmapRunTest::SetUp();
    home_ = home.path();
    mkdir((home_ + "/.ssh").c_str(), 0700);
  }

  // A turn of the 20 x 12 map; moved: seven hexes change hands.
  void playTurn(bool moved) {
    writeGameDb(gameDbWithMap(12, 20, [moved](int i) {
      HexValues f = plainHex(i, 20);
      if (moved && i >= 40 && i < 47) {
        f.politicalControl = static_cast<uint8_t>((i + 1) % 9);
      }
      return f;
    }));
    ASSERT_EQ(0, run().exitCode);
  }

  // The home holds the option files too (the Windows programs read my.cnf
  // in MYSQL_HOME).
  ToolRun publish(const std::string& url) {
    ToolOptions options = toolOptions(env_, {"--output", url});
    options.program = mapPagePath();
    for (const std::string& entry : optionHome(home_, {})) {
      options.env.push_back(entry);
    }
    return runTool(dir_.path(), options);
  }

  // The password for 127.0.0.1 in the user's netrc file, quoted as curl
  // reads it.
  void netrc(const std::string& user, const std::string& password) {
    userFiles_.netrc("machine 127.0.0.1 login " + user + " password \"" +
                     password + "\"\n");
  }

  // Settings in the tool's own group of the user's option file.
  void settings(const std::string& lines) {
    home.write(userOptionFile(), "[zelkor-generator]\n" + lines);
  }

  // Who logs in to server, and where the page goes: root with its key
  // (ed25519); for the Windows programs (under Wine, whose cryptography
  // takes no SSH private key) an account of its own with its password from
  // the netrc file, into its home's www.
  struct SftpLogin {
    std::string user;
    std::string path;    // in the URL
    std::string folder;  // on this machine, where the page lands
  };
  SftpLogin sftpLogin(SftpServer& server) {
    if (!testingWindowsPrograms()) {
      server.authorize(makeSshKey(home, ".ssh/id_ed25519", "ed25519").publicLine);
      return {"root", server.folder(), server.folder()};
    }
    account_ = std::make_unique<SystemAccount>();
    netrc(account_->user(), account_->password());
    return {account_->user(), "/~/www/", account_->home() + "/www/"};
  }

  ScopedTempDir home;
  std::string home_;
  UserFiles userFiles_{home.path()};
  std::unique_ptr<SystemAccount> account_;
};

// The line of a stop that trusts the host key: the one after "this line
// to ...:".
std::string trustLine(const std::string& out) {
  const size_t colon = out.find("known_hosts:\n");
  if (colon == std::string::npos) return "";
  const size_t start = colon + 13;
  return out.substr(start, out.find('\n', start) - start);
}

TEST_F(WebSpaceTest, SftpFirstRunTrustsTheHostKeyThenTurnsGoOn) {
  SftpServer server;
  const std::string port = std::to_string(server.port());
  const SftpLogin login = sftpLogin(server);
  const std::string url = "sftp://" + login.user + "@127.0.0.1:" + port + login.path;
  const std::string& folder = login.folder;
  playTurn(false);

  // Unknown: nothing sent, the fingerprint and the line that trusts it.
  const ToolRun unknown = publish(url);
  EXPECT_EQ(248, unknown.exitCode);
  EXPECT_EQ(0u, unknown.out.find("Fatal:  The web space at 127.0.0.1:" + port +
                                 " is not known to this machine; nothing was "
                                 "sent.\n"
                                 "        Its host key's fingerprint is " +
                                 server.fingerprint() + ".\n"))
      << unknown.out;
  EXPECT_EQ("[127.0.0.1]:" + port + " " + server.hostKey(), trustLine(unknown.out));
  EXPECT_NE(std::string::npos,
            unknown.out.find("publish-host-key=" + server.fingerprint()));
  EXPECT_TRUE(filesIn(folder).empty());

  // Trusted as the stop says: the page goes up whole.
  userFiles_.write(".ssh/known_hosts", trustLine(unknown.out) + "\n");
  const ToolRun first = publish(url);
  EXPECT_EQ(0, first.exitCode) << first.out;
  EXPECT_EQ("Info:   Wrote " + url + "webmap.html: 240 hexes drawn.\n", first.out);
  EXPECT_EQ(std::vector<std::string>{"webmap.html"}, filesIn(folder));
  EXPECT_EQ(1u, turnsIn(readWholeFile(folder + "webmap.html")));

  // The next turn: carried from the page replaced, which OpenSSH will not
  // rename over (SFTP version 3), so it is deleted first, said in a line.
  playTurn(true);
  const ToolRun second = publish(url + "webmap.html");
  EXPECT_EQ(0, second.exitCode) << second.out;
  EXPECT_EQ(
      "Info:   The web space would not rename the new page over the old one: "
      "the old page was deleted and the new one renamed in its place.\n"
      "Info:   Wrote " + url + "webmap.html: 240 hexes drawn.\n",
      second.out);
  EXPECT_EQ(std::vector<std::string>{"webmap.html"}, filesIn(folder));
  const std::string page = readWholeFile(folder + "webmap.html");
  EXPECT_EQ(2u, turnsIn(page));
}

TEST_F(WebSpaceTest, SftpHostKeyChangedOrGivenInTheSettings) {
  SftpServer server;
  const SftpLogin login = sftpLogin(server);
  const std::string port = std::to_string(server.port());
  const std::string url = "sftp://" + login.user + "@127.0.0.1:" + port + login.path;
  playTurn(false);

  // known_hosts holds another key of the same kind for this host and port:
  // an attack, maybe. (A key of another kind is not a change, as OpenSSH
  // has it: the Windows programs' server has an ECDSA key.)
  userFiles_.write(
      ".ssh/known_hosts",
      "[127.0.0.1]:" + port +
          (testingWindowsPrograms()
               ? " ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbml"
                 "zdHAyNTYAAABBBPFNCNUcisJVHrzRvBF5mYva7xXgFZhpuUqkN7fW/W8Zs5S"
                 "flCi62yHrjaxg5epDby5M+oXt/bYoKEwn5aksLV0=\n"
               : " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAINovmPmjNdq/3iCPs/TgTDp"
                 "7+Md3Uq81IFKIS19/wncb\n"));
  const ToolRun changed = publish(url);
  EXPECT_EQ(248, changed.exitCode);
  EXPECT_EQ(0u, changed.out.find("Fatal:  The web space at 127.0.0.1:" + port +
                                 " showed a host key other than the one "
                                 "trusted for it; nothing was sent.\n"
                                 "        This may be an attack"))
      << changed.out;
  EXPECT_NE(std::string::npos, changed.out.find(server.fingerprint()));
  EXPECT_TRUE(filesIn(login.folder).empty());
  // The command it gives takes the old key out as written in the system's
  // shell (Command Prompt's: double quotes); the key is then unknown.
  const std::string start = testingWindowsPrograms()
                                ? "        ssh-keygen -R \"[127.0.0.1]:" + port + "\" -f \""
                                : "        ssh-keygen -R '[127.0.0.1]:" + port + "' -f ";
  const std::string file = testingWindowsPrograms()
                               ? "\\.ssh\\known_hosts\"\n"
                               : home_ + "/.ssh/known_hosts\n";
  const size_t at = changed.out.find(start);
  ASSERT_NE(std::string::npos, at) << changed.out;
  const std::string command = changed.out.substr(at, changed.out.find('\n', at) + 1 - at);
  ASSERT_GE(command.size(), start.size() + file.size());
  EXPECT_EQ(file, command.substr(command.size() - file.size())) << command;
  shell(testingWindowsPrograms()
            ? "ssh-keygen -R '[127.0.0.1]:" + port + "' -f '" +
                  userFiles_.path(".ssh/known_hosts") + "'"
            : command.substr(8, command.size() - 9));
  EXPECT_EQ(0u, publish(url).out.find("Fatal:  The web space at 127.0.0.1:" +
                                      port + " is not known to this machine"));

  // A fingerprint in the settings is trusted in place of known_hosts; a
  // wrong one is not.
  settings("publish-host-key=SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64\n");
  EXPECT_EQ(248, publish(url).exitCode);
  EXPECT_TRUE(filesIn(login.folder).empty());
  settings("publish-host-key=" + server.fingerprint() + "\n");
  const ToolRun given = publish(url);
  EXPECT_EQ(0, given.exitCode) << given.out;
  EXPECT_EQ(std::vector<std::string>{"webmap.html"}, filesIn(login.folder));
}

TEST_F(WebSpaceTest, SftpLoginsTurnedAway) {
  SftpServer server;
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::string url = "sftp://root@" + host + server.folder();
  settings("publish-host-key=" + server.fingerprint() + "\n");
  playTurn(false);
  const auto expectRefused = [&](const ToolRun& r, const std::string& user,
                                 const std::string& what) {
    EXPECT_EQ(247, r.exitCode) << what << ": " << r.out;
    EXPECT_EQ(0u, r.out.find("Fatal:  The web space at " + host +
                             " refused the login of " + user + " ("))
        << what << ": " << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find(testingWindowsPrograms()
                             ? "A key is taken from %USERPROFILE%\\.ssh "
                               "(id_ecdsa, id_rsa) or publish-key-file, a "
                               "password from %USERPROFILE%\\_netrc:\n"
                             : "A key is taken from ~/.ssh (id_ed25519, "
                               "id_ecdsa, id_rsa) or publish-key-file, a "
                               "password from ~/.netrc:\n"))
        << what << ": " << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find("        machine 127.0.0.1 login " + user +
                         " password ...\n"))
        << what;
  };

  // A wrong password in the netrc file.
  SystemAccount account;
  netrc(account.user(), "not " + account.password());
  expectRefused(publish("sftp://" + account.user() + "@" + host + "/~/www/"),
                account.user(), "a wrong password");
  EXPECT_TRUE(filesIn(account.home() + "/www").empty());

  // Keys. (Under Wine, whose cryptography takes no SSH private key, the
  // Windows programs log in by password alone.)
  if (testingWindowsPrograms()) return;
  struct Case {
    const char* what;
    const char* keyKind;  // nullptr: no key at all
    bool authorized;
  } const cases[] = {
      {"no key", nullptr, false},
      {"a key the server does not know", "ed25519", false},
      // The transfer library signs with ssh-rsa (SHA-1), which OpenSSH 8.8
      // and later turn away.
      {"an RSA key", "rsa", true},
  };
  for (const Case& c : cases) {
    ScopedTempDir keys;
    if (c.keyKind != nullptr) {
      const SshKey key = makeSshKey(keys, "id", c.keyKind);
      if (c.authorized) server.authorize(key.publicLine);
      settings("publish-host-key=" + server.fingerprint() +
               "\npublish-key-file=" + key.privateFile + "\n");
    }
    expectRefused(publish(url), "root", c.what);
    EXPECT_TRUE(filesIn(server.folder()).empty()) << c.what;
  }
}

// An account of its own logs in with its password from ~/.netrc, and its
// URL names the folder from its home ("/~/www/"), as control panels give
// it.
TEST_F(WebSpaceTest, SftpPasswordFromNetrcIntoTheHomeFolder) {
  SftpServer server;
  SystemAccount account;
  const std::string url = "sftp://" + account.user() + "@127.0.0.1:" +
                          std::to_string(server.port()) + "/~/www/";
  settings("publish-host-key=" + server.fingerprint() + "\n");
  netrc(account.user(), account.password());
  playTurn(false);
  const ToolRun first = publish(url);
  EXPECT_EQ(0, first.exitCode) << first.out;
  EXPECT_EQ("Info:   Wrote " + url + "webmap.html: 240 hexes drawn.\n", first.out);
  playTurn(true);
  const ToolRun second = publish(url);
  EXPECT_EQ(0, second.exitCode) << second.out;
  EXPECT_EQ(std::vector<std::string>{"webmap.html"},
            filesIn(account.home() + "/www"));
  EXPECT_EQ(2u, turnsIn(readWholeFile(account.home() + "/www/webmap.html")));
}

// A folder stands where the page goes: the new page cannot take its place
// even once the server was asked to delete it, and is left beside it under
// its temporary name, as the stop says.
TEST_F(WebSpaceTest, FolderWhereThePageGoes) {
  FtpServer server(true);
  const std::string www = server.home() + "/www/";
  const std::string url = "ftp://" + server.user() +
                          "@127.0.0.1:" + std::to_string(server.port()) +
                          "/www/";
  netrc(server.user(), server.password());
  settings("publish-ca-file=" + pathAsShown(server.authority()) + "\n");
  mkdir((www + "webmap.html").c_str(), 0755);
  playTurn(false);
  const ToolRun r = publish(url);
  EXPECT_EQ(250, r.exitCode) << r.out;
  EXPECT_EQ(0u, withoutCutDataConnection(r.out).find(
                    "Fatal:  The page could not be written to " + url +
                    "webmap.html ("))
      << r.out;
  // The upload's name is new at every run: 32 hex digits between the
  // page's name and ".upload".
  const std::regex leftAs(
      "        The old page may be gone: the new one stands as "
      "(webmap\\.html\\.[0-9a-f]{32}\\.upload) in that folder; rename it to "
      "webmap\\.html\\.\n");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(r.out, found, leftAs)) << r.out;
  const std::string upload = found[1];
  EXPECT_EQ((std::vector<std::string>{"webmap.html", upload}), filesIn(www));
  EXPECT_EQ(1u, turnsIn(readWholeFile(www + upload)));
}

// Another account of the web space cannot foresee the name the page is
// uploaded under: links it planted under the names it might guess are not
// written through, and the page is published whole in its place.
TEST_F(WebSpaceTest, LinksPlantedBesideThePageAreNotFollowed) {
  SftpServer server;
  const SftpLogin login = sftpLogin(server);
  const std::string url = "sftp://" + login.user + "@127.0.0.1:" +
                          std::to_string(server.port()) + login.path;
  settings("publish-host-key=" + server.fingerprint() + "\n");
  ScopedTempDir elsewhere;
  const std::string victim = elsewhere.write("victim", "kept\n");
  chmod(elsewhere.path().c_str(), 0777);
  chmod(victim.c_str(), 0666);
  for (const char* name : {"webmap.html.upload", ".webmap.html.upload",
                           "webmap.html.tmp", "webmap.html.0.upload"}) {
    ASSERT_EQ(0, symlink(victim.c_str(), (login.folder + name).c_str()));
  }
  playTurn(false);
  const ToolRun r = publish(url);
  EXPECT_EQ(0, r.exitCode) << r.out;
  EXPECT_TRUE(readWholeFile(victim) == "kept\n") << "written through a link";
  struct stat page {};
  ASSERT_EQ(0, lstat((login.folder + "webmap.html").c_str(), &page));
  EXPECT_TRUE(S_ISREG(page.st_mode));
  EXPECT_EQ(1u, turnsIn(readWholeFile(login.folder + "webmap.html")));
  EXPECT_EQ((std::vector<std::string>{".webmap.html.upload", "webmap.html",
                                      "webmap.html.0.upload",
                                      "webmap.html.tmp",
                                      "webmap.html.upload"}),
            filesIn(login.folder));
}

// A relay in front of sshd cuts the connection in the middle of the upload:
// once, and the page goes up on a new connection; every time, and the old
// page is still served, whole.
TEST_F(WebSpaceTest, SftpConnectionCutOnceOrEveryTime) {
  SftpServer server;
  const SftpLogin login = sftpLogin(server);
  const std::string& folder = login.folder;
  TcpProxy relay(server.port());
  const std::string host = "127.0.0.1:" + std::to_string(relay.port());
  const std::string url = "sftp://" + login.user + "@" + host + login.path;
  settings("publish-host-key=" + server.fingerprint() + "\n");
  playTurn(false);
  ASSERT_EQ(0, publish(url).exitCode);
  playTurn(true);

  int cuts = 0;
  for (const CutSide side : {CutSide::kClient, CutSide::kServer}) {
    // Past the handshake, the login and the old page's reading: in the
    // upload of the new one, which is some 40 KB.
    relay.cutAfter(side == CutSide::kClient ? 20000 : 60000, 1, side);
    const ToolRun once = publish(url);
    EXPECT_EQ(0, once.exitCode) << once.out;
    EXPECT_EQ(++cuts, relay.cuts());
    EXPECT_EQ(0u, once.out.find("Info:   The connection to the web space at "
                                "127.0.0.1 was lost ("))
        << once.out;
    EXPECT_NE(std::string::npos, once.out.find("): tried again on a new one.\n"));
    EXPECT_EQ(2u, turnsIn(readWholeFile(folder + "webmap.html")));
    ASSERT_TRUE(relay.waitUntilIdle());
    relay.cutAfter(0, 0);
  }

  const std::string served = readWholeFile(folder + "webmap.html");
  playTurn(false);
  relay.cutAfter(20000, -1);
  const ToolRun every = publish(url);
  EXPECT_EQ(249, every.exitCode) << every.out;
  EXPECT_EQ(cuts + 3, relay.cuts());
  EXPECT_NE(std::string::npos,
            every.out.find("Fatal:  The connection to the web space at " + host +
                           " was lost ("))
      << every.out;
  EXPECT_NE(std::string::npos,
            every.out.find("), 3 tries in all.\n        The page at " + url +
                           "webmap.html is as it was; the next run publishes "
                           "this turn.\n"));
  EXPECT_EQ(served, readWholeFile(folder + "webmap.html"));
  // No try's upload is left behind.
  EXPECT_EQ(std::vector<std::string>{"webmap.html"}, filesIn(folder));
}

TEST_F(WebSpaceTest, FtpWithTlsAndAPasswordFromNetrc) {
  FtpServer server(true);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::string url = "ftp://" + server.user() + "@" + host + "/www/";
  netrc(server.user(), server.password());
  playTurn(false);
  // A certificate refused: nothing sent, and the stop says so.
  const auto expectCertificateRefused = [&](const ToolRun& r) {
    EXPECT_EQ(248, r.exitCode);
    EXPECT_EQ(0u, withoutCutDataConnection(r.out).find(
                      "Fatal:  The FTP server at " + host +
                      " has a certificate that is not trusted ("))
        << r.out;
    EXPECT_EQ(std::vector<std::string>{}, filesIn(server.home() + "/www"));
  };

  // Not a certificate the system trusts: nothing is sent. (The Windows
  // programs leave this check to Windows' own TLS, as curl does there;
  // Wine's takes any certificate, so under Wine only a certificate
  // checked against publish-ca-file's can be shown.)
  if (!testingWindowsPrograms()) {
    const ToolRun untrusted = publish(url);
    expectCertificateRefused(untrusted);
    EXPECT_NE(std::string::npos, untrusted.out.find("publish-ca-file=FILE"));
  }
  // Nor one that the authority named in the settings did not sign; nor
  // with the check turned on by any word that means on.
  settings("publish-ca-file=" + pathAsShown(server.otherAuthority()) + "\n");
  expectCertificateRefused(publish(url));
  for (const char* on : {"True", "ON", "Yes", "\"1\"", "1  # keep checking"}) {
    settings("publish-ca-file=" + pathAsShown(server.otherAuthority()) +
             "\npublish-check-certificate=" + on + "\n");
    SCOPED_TRACE(on);
    expectCertificateRefused(publish(url));
  }
  // A value that means neither stops the run before anything is sent.
  settings("publish-check-certificate=maybe\n");
  const ToolRun maybe = publish(url);
  EXPECT_EQ(254, maybe.exitCode) << maybe.out;
  EXPECT_NE(std::string::npos,
            maybe.out.find(", line 2, has publish-check-certificate=maybe, "
                           "which is neither on nor off: write 1, 0, on, off, "
                           "true, false, yes or no.\n"))
      << maybe.out;
  EXPECT_EQ(std::vector<std::string>{}, filesIn(server.home() + "/www"));

  settings("publish-ca-file=" + pathAsShown(server.authority()) + "\n");
  const ToolRun first = publish(url);
  EXPECT_EQ(0, first.exitCode) << first.out;
  EXPECT_EQ("Info:   Wrote " + url + "webmap.html: 240 hexes drawn.\n",
            withoutCutDataConnection(first.out));
  playTurn(true);
  // vsftpd renames over the old page: no line for it.
  const ToolRun second = publish(url);
  EXPECT_EQ("Info:   Wrote " + url + "webmap.html: 240 hexes drawn.\n",
            withoutCutDataConnection(second.out));
  EXPECT_EQ(std::vector<std::string>{"webmap.html"},
            filesIn(server.home() + "/www"));
  EXPECT_EQ(2u, turnsIn(readWholeFile(server.home() + "/www/webmap.html")));

  // A wrong password; a folder that is not there.
  netrc(server.user(), "wrong");
  const ToolRun refused = publish(url);
  EXPECT_EQ(247, refused.exitCode);
  EXPECT_EQ(0u, withoutCutDataConnection(refused.out)
                    .find("Fatal:  The web space at " + host +
                          " refused the login of " + server.user()))
      << refused.out;
  EXPECT_NE(std::string::npos,
            refused.out.find(testingWindowsPrograms() ? "%USERPROFILE%\\_netrc"
                                                      : "~/.netrc"));
  netrc(server.user(), server.password());
  const ToolRun noFolder =
      publish("ftp://" + server.user() + "@" + host + "/wwww/");
  EXPECT_EQ(250, noFolder.exitCode);
  EXPECT_EQ(0u, withoutCutDataConnection(noFolder.out)
                    .find("Fatal:  The page could not be written to ftp://" +
                          server.user() + "@" + host + "/wwww/webmap.html ("))
      << noFolder.out;
}

TEST_F(WebSpaceTest, PlainFtpOnlyWhenTheSettingsAllowIt) {
  FtpServer server(false);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::string url = "ftp://" + server.user() + "@" + host + "/www/map.html";
  netrc(server.user(), server.password());
  playTurn(false);
  const ToolRun refused = publish(url);
  EXPECT_EQ(248, refused.exitCode);
  EXPECT_EQ("Fatal:  The FTP server at " + host +
                " offers no TLS: the password would go unencrypted, so nothing "
                "was sent.\n"
                "        Use SFTP where your web space offers it. Plain FTP is "
                "used only when publish-plain-ftp\n"
                "        stands in the [zelkor-generator] group of an option "
                "file.\n",
            refused.out);
  EXPECT_EQ(std::vector<std::string>{}, filesIn(server.home() + "/www"));

  // Allowed, every run says so first, naming the setting's file and line.
  settings("publish-plain-ftp = Yes  # the club's old host\n");
  const std::string allowed =
      " (line 2): FTP without TLS is allowed: where the server offers none, "
      "the password goes out in clear.\n";
  const ToolRun plain = publish(url);
  EXPECT_EQ(0, plain.exitCode) << plain.out;
  EXPECT_EQ(0u, plain.out.find("Warning: publish-plain-ftp in ")) << plain.out;
  EXPECT_EQ(allowed +
                "Warning: The password and the page went to 127.0.0.1 "
                "unencrypted: the FTP server offers no TLS, and "
                "publish-plain-ftp allows that.\n"
                "Info:   Wrote " + url + ": 240 hexes drawn.\n",
            plain.out.substr(plain.out.find(" (line 2)")));
  EXPECT_EQ(std::vector<std::string>{"map.html"}, filesIn(server.home() + "/www"));

  // A refused login had sent its password in clear all the same.
  netrc(server.user(), "wrong");
  const ToolRun refusedLogin = publish(url);
  EXPECT_EQ(247, refusedLogin.exitCode) << refusedLogin.out;
  EXPECT_NE(std::string::npos,
            refusedLogin.out.find(
                allowed +
                "Warning: The password went to 127.0.0.1 unencrypted: the FTP "
                "server offers no TLS, and publish-plain-ftp allows that.\n"
                "Fatal:  The web space at " + host + " refused the login of " +
                server.user()))
      << refusedLogin.out;
}

// A server whose only key exchange the transfer library does not know:
// nothing is sent, and no try is made again, as another try could not
// agree either.
TEST_F(WebSpaceTest, SftpServerWithNoKeyExchangeInCommon) {
  SftpServer server("KexAlgorithms sntrup761x25519-sha512@openssh.com\n");
  const std::string port = std::to_string(server.port());
  playTurn(false);
  const ToolRun r = publish("sftp://root@127.0.0.1:" + port + server.folder());
  EXPECT_EQ(248, r.exitCode);
  EXPECT_EQ(0u, r.out.find("Fatal:  The SFTP server at 127.0.0.1:" + port +
                           " and this program have no way to set up "
                           "encryption in common ("))
      << r.out;
  EXPECT_NE(std::string::npos,
            r.out.find("); nothing was sent.\n        " +
                       std::string(testingWindowsPrograms()
                                       ? "On Windows this program takes a "
                                         "server's RSA or ECDSA host key"
                                       : "Ask your hosting company which key "
                                         "exchanges and host keys")))
      << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("tried again")) << r.out;
  EXPECT_EQ(std::vector<std::string>{}, filesIn(server.folder()));
}

TEST_F(WebSpaceTest, UrlsThatCannotBeUsedSendNothing) {
  playTurn(false);
  const ToolRun withPassword = publish("sftp://web:secret@127.0.0.1/www/");
  EXPECT_EQ(2, withPassword.exitCode);
  EXPECT_EQ("", withPassword.out);
  EXPECT_EQ(0u, withPassword.err.find(
                    "zelkor-map-page: sftp://web:***@127.0.0.1/www/: a "
                    "password is never written in the URL"))
      << withPassword.err;
  EXPECT_EQ(std::string::npos, withPassword.err.find("secret"));
  const ToolRun nobody = publish("sftp://web@127.0.0.1:" +
                                 std::to_string(freeLoopbackPort()) + "/www/");
  EXPECT_EQ(249, nobody.exitCode);
  EXPECT_EQ(0u, nobody.out.find("Fatal:  Cannot reach the web space at 127.0.0.1:"))
      << nobody.out;
}

}  // namespace
