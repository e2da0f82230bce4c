// A web space's URL as admins write it, from their control panels' account
// pages, and the ones that must be refused before anything is sent.
#include "mappage/web_space.h"

#include <gtest/gtest.h>

#include "mappage/web_space_stop.h"

#include <string>

namespace {

TEST(WebSpaceTest, UrlsAreTargetsAndPathsAreNot) {
  struct Case {
    const char* target;
    bool url;
  } const cases[] = {
      {"sftp://web@example.net/~/www/", true},
      {"FTP://web@example.net/www/", true},
      {"https://example.net/", true},
      {"webmap.html", false},
      {"/var/www/html/", false},
      {"C://www/webmap.html", false},  // a drive letter
      {"C:\\www\\", false},
      {"my maps://x", false},
      {"://x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.url, isUrlTarget(c.target)) << c.target;
  }
}

TEST(WebSpaceTest, WhatAUrlNames) {
  struct Case {
    const char* url;
    WebSpaceTarget::Protocol protocol;
    const char* user;
    const char* host;
    int port;
    const char* folder;
    const char* fileName;
    const char* urlOfTemporary;  // urlOf(".new")
  } const cases[] = {
      {"sftp://web@example.net/~/www/", WebSpaceTarget::Protocol::kSftp, "web",
       "example.net", 0, "/~/www/", "webmap.html",
       "sftp://web@example.net/~/www/.new"},
      {"SFTP://u123@ssh.example.net:2222/var/www/map.html",
       WebSpaceTarget::Protocol::kSftp, "u123", "ssh.example.net", 2222,
       "/var/www/", "map.html", "sftp://u123@ssh.example.net:2222/var/www/.new"},
      {"ftp://web%40example.net@ftp.example.net/", WebSpaceTarget::Protocol::kFtp,
       "web@example.net", "ftp.example.net", 0, "/", "webmap.html",
       "ftp://web%40example.net@ftp.example.net/.new"},
      {"ftp://a@b@10.0.0.2:21/public_html/Karte%20M%C3%A4rz.html",
       WebSpaceTarget::Protocol::kFtp, "a@b", "10.0.0.2", 21, "/public_html/",
       "Karte M\xC3\xA4rz.html", "ftp://a%40b@10.0.0.2:21/public_html/.new"},
      {"sftp://web@[fd00::2]:22/my www/", WebSpaceTarget::Protocol::kSftp, "web",
       "[fd00::2]", 22, "/my www/", "webmap.html",
       "sftp://web@[fd00::2]:22/my%20www/.new"},
  };
  for (const Case& c : cases) {
    const auto read = readWebSpaceTarget(c.url);
    ASSERT_TRUE(read.ok()) << c.url;
    const WebSpaceTarget& t = read.value();
    EXPECT_EQ(c.protocol, t.protocol) << c.url;
    EXPECT_EQ(c.user, t.user) << c.url;
    EXPECT_EQ(c.host, t.host) << c.url;
    EXPECT_EQ(c.port, t.port) << c.url;
    EXPECT_EQ(c.folder, t.folder) << c.url;
    EXPECT_EQ(c.fileName, t.fileName) << c.url;
    EXPECT_EQ(c.urlOfTemporary, t.urlOf(".new")) << c.url;
    EXPECT_EQ(c.url, t.written);
  }
  EXPECT_EQ("sftp://web@example.net/~/www/webmap.html",
            readWebSpaceTarget("sftp://web@example.net/~/www/").value().shown());
}

TEST(WebSpaceTest, UrlsThatCannotBeUsedAreRefusedWithWhatToWrite) {
  using Kind = WebSpaceTargetFault::Kind;
  struct Case {
    const char* url;
    Kind kind;
    const char* wordsHold;
  } const cases[] = {
      {"https://example.net/webmap.html", Kind::kUnknownProtocol, "not https://"},
      {"sftp://web:secret@example.net/www/", Kind::kPasswordInUrl, "~/.netrc"},
      {"ftp://web:@example.net/www/", Kind::kPasswordInUrl, "_netrc"},
      {"sftp://example.net/www/", Kind::kNoUser, "USER@HOST"},
      {"sftp://web@/www/", Kind::kNoHost, "HOST"},
      {"sftp://web@[fd00::2/www/", Kind::kNoHost, "HOST"},
      {"sftp://web@exa mple.net/www/", Kind::kNoHost, "HOST"},
      {"sftp://web@example.net:0/www/", Kind::kBadPort, "'0'"},
      {"sftp://web@example.net:65536/www/", Kind::kBadPort, "'65536'"},
      {"sftp://web@example.net:22a/www/", Kind::kBadPort, "'22a'"},
      {"sftp://web@example.net:/www/", Kind::kBadPort, "1 to 65535"},
      {"sftp://web@example.net", Kind::kNoPath, "/~/www/"},
      {"sftp://web@example.net/www/100%.html", Kind::kBadEscape, "%25"},
      {"sftp://web@example.net/www/%4", Kind::kBadEscape, "%25"},
      {"sftp://web@example.net/www/a%0Ab.html", Kind::kControlCharacter,
       "line end"},
      {"ftp://web@example.net/www/a\rb.html", Kind::kControlCharacter,
       "line end"},
      {"sftp://web@example.net/www/..", Kind::kNotAFileName, "'..'"},
  };
  for (const Case& c : cases) {
    const auto read = readWebSpaceTarget(c.url);
    ASSERT_FALSE(read.ok()) << c.url;
    EXPECT_EQ(c.kind, read.failure().kind) << c.url;
    EXPECT_NE(std::string::npos,
              webSpaceTargetFaultWords(read.failure()).find(c.wordsHold))
        << c.url << ": " << webSpaceTargetFaultWords(read.failure());
  }
}

// A changed host key's stop gives the command that takes the old key out:
// it must run as written in the admin's shell, a port's brackets and a
// home with blanks included (Command Prompt takes double quotes, not
// single ones).
// A password written in a URL is never shown, whatever it holds: every
// line that names the URL shows "USER:***@HOST".
TEST(WebSpaceTest, APasswordInAUrlIsNeverShown) {
  const struct {
    const char* given;
    const char* shown;
  } kCases[] = {
      {"sftp://web:PASSWORD@host/~/www/", "sftp://web:***@host/~/www/"},
      {"ftp://web:p@ss@host:21/a@b/", "ftp://web:***@host:21/a@b/"},
      {"sftp://web:pa/ss@host/x", "sftp://web:***@host/x"},
      {"SFTP://web:secret@host", "SFTP://web:***@host"},
      {"ftp://web:@host/www/", "ftp://web:***@host/www/"},
      // Nothing to hide.
      {"sftp://web@host:2222/~/www/", "sftp://web@host:2222/~/www/"},
      {"sftp://web@host/a:b@c/", "sftp://web@host/a:b@c/"},
      {"/var/www/html/webmap.html", "/var/www/html/webmap.html"},
      {"C:\\www\\a:b@c", "C:\\www\\a:b@c"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.shown, withoutPassword(c.given)) << c.given;
  }
}

TEST(WebSpaceStopTest, ChangedHostKeyCommandRunsAsWritten) {
  struct Case {
    const char* entry;  // the host as known_hosts names it
    const char* file;
    const char* command;
  } const cases[] = {
#ifdef _WIN32
      {"[203.0.113.5]:2222", "C:\\Users\\Ann Lee\\.ssh\\known_hosts",
       "ssh-keygen -R \"[203.0.113.5]:2222\" -f "
       "\"C:\\Users\\Ann Lee\\.ssh\\known_hosts\"\n"},
      {"sftp.example.net", "C:\\Users\\ann\\.ssh\\known_hosts",
       "ssh-keygen -R \"sftp.example.net\" -f "
       "\"C:\\Users\\ann\\.ssh\\known_hosts\"\n"},
#else
      {"[203.0.113.5]:2222", "/home/ann/.ssh/known_hosts",
       "ssh-keygen -R '[203.0.113.5]:2222' -f /home/ann/.ssh/known_hosts\n"},
      {"sftp.example.net", "/home/ann lee/.ssh/known_hosts",
       "ssh-keygen -R sftp.example.net -f '/home/ann lee/.ssh/known_hosts'\n"},
      {"sftp.example.net", "/srv/o'neil/.ssh/known_hosts",
       "ssh-keygen -R sftp.example.net -f '/srv/o'\\''neil/.ssh/known_hosts'\n"},
#endif
  };
  for (const Case& c : cases) {
    WebSpaceTarget target;
    target.user = "ann";
    target.host = "sftp.example.net";
    target.written = "sftp://ann@sftp.example.net/www/";
    WebSpaceFailure failure;
    failure.kind = WebSpaceFailure::Kind::kHostKeyChanged;
    failure.fingerprint = "SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64";
    failure.knownHostsLine = std::string(c.entry) + " ssh-ed25519 AAAAC3Nza";
    failure.knownHostsFile = c.file;
    const std::string text = webSpaceStop(target, failure).text;
    EXPECT_NE(std::string::npos, text.find("\n        " + std::string(c.command)))
        << c.entry << " in " << c.file << ":\n" << text;
  }
}

}  // namespace
