/*
 * Checks the option-file reader against files written into a fresh temporary folder. Each test
 * writes one or more files and passes their paths to readClientOptionSettings in the order they
 * are to be read. It then inspects the ClientOptionSettings returned: derived flags, values with
 * the file and line they came from, the fault with its kind, file, line and detail, and the
 * settings read or weakened. libraryMustReadOptionFiles and weakenedCheckLine are checked on
 * results read the same way, and clientOptionFiles against environment variables. One test
 * compares the reader's listing with my_print_defaults.
 */
#include "config/option_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "test_support/temp_dir.h"

namespace {

// Expected flags for one file, compared by expectSettings with the same-named members of
// ClientOptionSettings; in aggregate order tls, verifyServerCert, trustNamed, namesDatabase, so
// {true, false, true, false} means TLS on and a certificate authority named.
struct Expected {
  bool tls;
  bool verifyServerCert;
  bool trustNamed;
  bool namesDatabase;
};

// Reports each flag separately, tagged with the case's name, so one wrong flag does not hide the
// others; EXPECT rather than ASSERT keeps the loop going over later cases.
void expectSettings(const Expected& expected, const ClientOptionSettings& read,
                    const char* name) {
  EXPECT_EQ(expected.tls, read.tls) << name;
  EXPECT_EQ(expected.verifyServerCert, read.verifyServerCert) << name;
  EXPECT_EQ(expected.trustNamed, read.trustNamed) << name;
  EXPECT_EQ(expected.namesDatabase, read.namesDatabase) << name;
}

// Each case is one file read alone. Between ssl and skip-ssl (or skip_ssl) the later wins; ssl=0
// and verify=0 leave TLS off; an empty ssl-ca names nothing; a named authority sets both tls and
// trustNamed, a client certificate only tls. The client groups and the tool's group count, while
// other programs' groups and commented lines do not.
TEST(OptionFilesTest, ReadsTheSettingsOfTheClientGroups) {
  const struct {
    const char* name;
    const char* file;
    Expected expected;
  } kCases[] = {
      {"nothing", "", {false, false, false, false}},
      {"Debian's own",
       "[client-server]\nsocket = /run/mysqld/mysqld.sock\n",
       {false, false, false, false}},
      {"bare ssl", "[client]\nssl\n", {true, false, false, false}},
      {"ssl=1", "[client]\nssl=1\n", {true, false, false, false}},
      {"ssl = ON, blanks",
       "[client]\n  ssl = ON  \n",
       {true, false, false, false}},
      {"ssl=0", "[client]\nssl=0\n", {false, false, false, false}},
      {"ssl then skip-ssl",
       "[client]\nssl\nskip-ssl\n",
       {false, false, false, false}},
      {"skip-ssl then ssl",
       "[client]\nskip_ssl\nssl\n",
       {true, false, false, false}},
      {"loose-ssl", "[client]\nloose-ssl\n", {true, false, false, false}},
      {"value-less ssl-enforce",
       "[client]\nssl-enforce\n",
       {true, false, false, false}},
      {"ssl-ca", "[client]\nssl-ca=/etc/ca.pem\n", {true, false, true, false}},
      {"ssl_capath, quoted",
       "[client]\nssl_capath=\"/etc/certs\"\n",
       {true, false, true, false}},
      {"empty ssl-ca", "[client]\nssl-ca=\n", {false, false, false, false}},
      {"client certificate",
       "[client]\nssl-cert=c.pem\nssl-key=k.pem\n",
       {true, false, false, false}},
      {"value-less verify",
       "[client]\nssl-verify-server-cert\n",
       {true, true, false, false}},
      {"verify off",
       "[client]\nssl-verify-server-cert=0\n",
       {false, false, false, false}},
      {"tool's group",
       "[zelkor-generator]\nssl\nssl-ca=ca.pem\n",
       {true, false, true, false}},
      {"client-mariadb",
       "[client-mariadb]\nssl\n",
       {true, false, false, false}},
      {"client-server", "[client-server]\nssl\n", {true, false, false, false}},
      {"other programs' groups",
       "[mysql]\nssl\n[mysqld]\nssl-ca=x\n"
       "[mysqldump]\ndatabase=d\n",
       {false, false, false, false}},
      {"back in a read group",
       "[mysql]\nssl\n[client]\n# ssl\n; ssl\n",
       {false, false, false, false}},
      {"database", "[client]\ndatabase=forum\n", {false, false, false, true}},
  };
  // A fresh ScopedTempDir per case, so each case reads only its own my.cnf; write returns the path
  // that is then read.
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string file = dir.write("my.cnf", c.file);
    expectSettings(c.expected, readClientOptionSettings({file}), c.name);
  }
}

// What a server on another machine gets unasked (TLS, one connection) is
// given up only by words that say no; words unsaid leave it be.
TEST(OptionFilesTest, SaysWhenTlsOrOneConnectionIsRefused) {
  // singleConnection stays nullopt when the file says nothing of it, so a caller can tell unsaid
  // from an explicit 0 or skip- form.
  const struct {
    const char* file;
    bool tlsRefused;
    std::optional<bool> singleConnection;
  } kCases[] = {
      {"", false, std::nullopt},
      {"[client]\nskip-ssl\n", true, std::nullopt},
      {"[client]\nssl=0\n", true, std::nullopt},
      {"[client]\ndisable-ssl\n", true, std::nullopt},
      {"[client]\nskip-ssl\nssl\n", false, std::nullopt},
      {"[client]\nssl\nskip-ssl\n", true, std::nullopt},
      // Not enforcing is not refusing.
      {"[client]\nssl-enforce=0\n", false, std::nullopt},
      // A certificate named asks for TLS whatever skip-ssl said.
      {"[client]\nskip-ssl\nssl-ca=/etc/ca.pem\n", false, std::nullopt},
      {"[mysql]\nskip-ssl\n", false, std::nullopt},
      {"[zelkor-generator]\nsingle-connection\n", false, true},
      {"[zelkor-generator]\nsingle-connection=1\n", false, true},
      {"[zelkor-generator]\nsingle-connection=0\n", false, false},
      {"[zelkor-generator]\nskip-single-connection\n", false, false},
      {"[zelkor-generator]\nsingle-connection\nskip-single-connection\n",
       false, false},
      // The tool's own setting, in its own group only (elsewhere it stops
      // the run: see HostileSettingsAreReadOneWayOrRefused).
      {"[client]\nsingle-connection=0\n", false, std::nullopt},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const ClientOptionSettings read =
        readClientOptionSettings({dir.write("my.cnf", c.file)});
    // tlsRefused is set only by words that turn TLS off: ssl-enforce=0 and skip-ssl under [mysql]
    // leave it false, and a later ssl or a named ssl-ca clears an earlier skip-ssl.
    EXPECT_EQ(c.tlsRefused, read.tlsRefused) << c.file;
    EXPECT_EQ(c.singleConnection, read.singleConnection) << c.file;
  }
}

// The web space's settings are the tool's own: read from its group only,
// the last one standing, quotes taken off as the library takes them, a
// boolean written bare kept as "".
TEST(OptionFilesTest, WebSpaceSettingsComeFromTheToolsOwnGroup) {
  ScopedTempDir dir;
  const ClientOptionSettings read = readClientOptionSettings({dir.write(
      "my.cnf",
      "[zelkor-generator]\n"
      "publish-host-key=SHA256:old\n"
      "publish_host_key = \"SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64\"\n"
      "publish-plain-ftp\n"
      "publish-key-file='/home/admin/.ssh/web key'\n"
      "[mysql]\npublish-check-certificate=0\n")});
  // Copied into a std::map so the comparison does not depend on the order publishing keeps, and
  // only the value text is compared; the source is checked on its own below.
  std::map<std::string, std::string> values;
  for (const auto& [name, value] : read.publishing) values[name] = value.value;
  EXPECT_EQ((std::map<std::string, std::string>{
                {"publish-host-key",
                 "SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64"},
                {"publish-key-file", "/home/admin/.ssh/web key"},
                {"publish-plain-ftp", ""}}),
            values);
  EXPECT_EQ(3, read.publishing.at("publish-host-key").source.line);
}

// The library reads the files again at every connect; it need not when the
// connect decides everything the files say: the connect names its socket or
// port, and the tool sets TLS itself.
TEST(OptionFilesTest, LibraryReadsTheFilesOnlyWhenTheyMatter) {
  // In these cases the files need reading only for ssl-ca and a character set; user, password,
  // host, database, port, socket and the TLS switches are settings the connect decides itself.
  const struct {
    const char* file;
    bool mustRead;
  } kCases[] = {
      {"", false},
      {"[mysql]\nssl-ca=x\n", false},
      {"[client]\nuser=u\npassword=p\nhost=h\ndatabase=d\n", false},
      {"[client]\nssl\nssl-verify-server-cert\n", false},
      {"[client]\nskip-ssl\n", false},
      {"[zelkor-generator]\nskip-single-connection\n", false},
      // Debian's.
      {"[client-server]\nsocket=/run/mysqld/mysqld.sock\n", false},
      {"[client]\nport=3307\n", false},
      {"[client]\nssl-ca=/etc/ca.pem\n", true},
      {"[client]\nloose-default-character-set=utf8mb4\n", true},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const ClientOptionSettings settings =
        readClientOptionSettings({dir.write("my.cnf", c.file)});
    EXPECT_EQ(c.mustRead, libraryMustReadOptionFiles(settings)) << c.file;
  }
}

// Files are read in the order given and a later file's setting replaces an earlier one's, so
// swapping the two arguments flips tls.
TEST(OptionFilesTest, LaterFilesGoBeforeEarlierOnes) {
  ScopedTempDir dir;
  const std::string system = dir.write("system.cnf", "[client]\nssl\n");
  const std::string user = dir.write("user.cnf", "[client]\nskip-ssl\n");
  EXPECT_FALSE(readClientOptionSettings({system, user}).tls);
  EXPECT_TRUE(readClientOptionSettings({user, system}).tls);
  // A path that does not exist is read as no settings, so tls stays false.
  EXPECT_FALSE(readClientOptionSettings({dir.file("missing.cnf")}).tls);
}

// As the client library reads them: !include a file, and !includedir a
// folder's my.cnf (other files in the folder are not read).
TEST(OptionFilesTest, IncludesAreFollowed) {
  ScopedTempDir dir;
  // The test stops here if the folder cannot be made, since the !includedir below would then name
  // nothing.
  ASSERT_EQ(0, mkdir(dir.file("conf.d").c_str(), 0700));
  dir.write("tls.cnf", "[client]\nssl\n");
  dir.write("conf.d/my.cnf", "[client]\nssl-ca=/etc/ca.pem\n");
  dir.write("conf.d/other.cnf", "[client]\ndatabase=forum\n");
  const std::string main =
      dir.write("my.cnf", "!include " + dir.file("tls.cnf") + "\n!includedir " +
                              dir.file("conf.d") + "\n");
  // tls comes from tls.cnf and trustNamed from conf.d/my.cnf; namesDatabase staying false is what
  // shows conf.d/other.cnf was not read.
  expectSettings({true, false, true, false}, readClientOptionSettings({main}),
                 "includes");
  EXPECT_FALSE(readClientOptionSettings({main}).fault);
}

// What the client library's reader does not read safely is refused, with
// the file and line, before the library could see it. The four-line file
// first sent the library round its own files without end.
TEST(OptionFilesTest, MalformedFilesAreRefusedWithTheirLine) {
  using Kind = OptionFileFault::Kind;
  // line is 1-based; 0 is expected where the whole file is refused before any line, as for a
  // byte-order mark or UTF-16. detail quotes the text back: a directive word, a setting's name, or
  // the whole setting with the blanks around '=' removed, as in socket="C:\new\s".
  const struct {
    const char* name;
    std::string text;
    Kind kind;
    int line;
    std::string detail;
  } kCases[] = {
      {"the looping four lines", "[client]\n!includedir \n!include \n=x\n",
       Kind::kIncludeNamesNothing, 2, "!includedir"},
      {"!include without a path", "[client]\n!include\n",
       Kind::kIncludeNamesNothing, 2, "!include"},
      {"!include with blanks only", "!include   \t \n",
       Kind::kIncludeNamesNothing, 1, "!include"},
      {"!include with a tab", "!include\t/etc/x.cnf\n",
       Kind::kUnknownDirective, 1, "!include\t/etc/x.cnf"},
      {"unknown directive", "[client]\n!source /etc/x.cnf\n",
       Kind::kUnknownDirective, 2, "!source"},
      {"a line that starts with =", "[client]\nssl\n  = value\n",
       Kind::kNoOptionName, 3, ""},
      {"an odd name", "[client]\nssl ca=/x\n", Kind::kNoOptionName, 2,
       "ssl ca"},
      {"setting before any group", "ssl\n[client]\n",
       Kind::kOptionBeforeGroup, 1, "ssl"},
      {"group not closed", "[client\nssl\n", Kind::kGroupNotClosed, 1,
       "[client"},
      {"empty group", "[]\nssl\n", Kind::kGroupNotClosed, 1, "[]"},
      {"CR line ends", "[client]\rssl\r", Kind::kLoneCarriageReturn, 1, ""},
      {"NUL byte", std::string("[client]\nss\0l\n", 14), Kind::kNulByte, 2,
       ""},
      {"line too long", "[client]\n# " + std::string(4093, 'x') + "\n",
       Kind::kLineTooLong, 2, ""},
      {"quote line", "[client]\n\"ssl\"\n", Kind::kStartsWithQuote, 2, ""},
      // Settings the library's reader crashes on.
      {"disable-local-infile", "[client]\nssl\ndisable-local-infile=1\n",
       Kind::kDisableLocalInfile, 3, "disable-local-infile"},
      {"disable_local_infile bare, last",
       "[client-mariadb]\ndisable_local_infile", Kind::kDisableLocalInfile, 2,
       "disable_local_infile"},
      {"disable-local-infile in the tool's group",
       "[zelkor-generator]\n  disable-local-infile = 0\n",
       Kind::kDisableLocalInfile, 2, "disable-local-infile"},
      {"init-command empty", "[client]\ninit-command=\n",
       Kind::kInitCommandEmpty, 2, "init-command"},
      {"init_command bare", "[client-server]\ninit_command\n",
       Kind::kInitCommandEmpty, 2, "init_command"},
      {"init-command of two quotes", "[client]\ninit-command = ''  \n",
       Kind::kInitCommandEmpty, 2, "init-command"},
      {"init-command of one quote", "[client]\ninit-command=\"\n",
       Kind::kInitCommandEmpty, 2, "init-command"},
      // What Notepad writes and the library reads as something else.
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[zelkor-generator]\nssl\n",
       Kind::kByteOrderMark, 0, ""},
      {"UTF-16 LE with its mark",
       std::string("\xFF\xFE[\0c\0]\0\r\0\n\0", 12), Kind::kUtf16, 0, ""},
      {"UTF-16 BE with its mark", std::string("\xFE\xFF\0[\0c\0]\0\n", 10),
       Kind::kUtf16, 0, ""},
      {"UTF-16 LE without a mark", std::string("[\0c\0]\0\n\0", 8),
       Kind::kUtf16, 0, ""},
      {"a Windows path with \\t", "[client]\nssl-ca=C:\\tmp\\certs\\ca.pem\n",
       Kind::kEscapedControlCharacter, 2, "ssl-ca=C:\\tmp\\certs\\ca.pem"},
      {"\\n in a quoted socket path", "[client]\nsocket = \"C:\\new\\s\"\n",
       Kind::kEscapedControlCharacter, 2, "socket=\"C:\\new\\s\""},
      {"\\b after loose-", "[zelkor-generator]\nloose-ssl-key=D:\\b.key\n",
       Kind::kEscapedControlCharacter, 2, "loose-ssl-key=D:\\b.key"},
      {"connection bare", "[client]\nconnection", Kind::kConnectionUnsafe, 2,
       "connection"},
      {"connection naming disable_local_infile",
       "[client]\nconnection=host=db;disable_local_infile\n",
       Kind::kConnectionUnsafe, 2, "connection"},
      {"connection naming init-command",
       "[client]\nconnection=user=x;init-command={}\n", Kind::kConnectionUnsafe,
       2, "connection"},
  };
  // ASSERT_TRUE ends the test at the first case read without a fault, since the lines after it
  // dereference the fault. The cases built as std::string(text, length) pass their byte counts
  // (14, 12, 10, 8) so their NUL bytes stay in the string; a plain literal would be cut at the
  // first NUL.
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string file = dir.write("my.cnf", c.text);
    const ClientOptionSettings read = readClientOptionSettings({file});
    ASSERT_TRUE(read.fault) << c.name;
    EXPECT_EQ(c.kind, read.fault->kind) << c.name;
    EXPECT_EQ(file, read.fault->where.file) << c.name;
    EXPECT_EQ(c.line, read.fault->where.line) << c.name;
    EXPECT_EQ(c.detail, read.fault->detail) << c.name;
  }
}

// Well-formed files as users and Debian write them are not refused.
TEST(OptionFilesTest, WellFormedFilesAreRead) {
  // Each text must read without a fault. These include comments only, CR LF ends, no final line
  // end, a comment after a group header, and quoted values holding '=' or '#'. Also accepted:
  // !includedir of a missing folder, init-command with a blank, the loose- prefix, other capitals,
  // and disable-local-infile or a bare connection under [mysql], which is not read.
  const char* const kFiles[] = {
      "",
      "# comment\n; comment\n\n",
      "[client-server]\nsocket = /run/mysqld/mysqld.sock\n"
      "!includedir /nonexistent/conf.d/\n",
      "[client]\r\nssl\r\nssl-ca=/etc/ca.pem\r\n",
      "[client]\nssl",  // no line end at the end
      "[client] # the client's\nloose_ssl_ca = '/etc/ca.pem'\n",
      "[mysqld]\ndatadir=/var/lib/mysql\n[client]\npassword=\"a=b\"\n",
      "[client]\n# " ,
      // As the library reads them, these do not crash it.
      "[client]\nlocal-infile=0\ninit-command=SET NAMES utf8mb4\n",
      "[client]\ninit-command=' '\nloose-disable-local-infile\n",
      "[client]\nDisable-Local-Infile=1\nconnection=host=db;port=3307\n",
      "[mysql]\ndisable-local-infile\ninit-command=\nconnection\n",
      // Windows paths that no escape changes, or with the backslashes
      // doubled; and an escape in a setting that names no path.
      "[client]\nssl-ca=C:\\certs\\ca.pem\nssl-key=C:/tmp/client.key\n",
      "[client]\nssl-ca=C:\\\\tmp\\\\certs\\\\ca.pem\n",
      "[mysql]\nssl-ca=C:\\tmp\\ca.pem\n[client]\npassword=a\\tb\n",
  };
  for (const char* text : kFiles) {
    ScopedTempDir dir;
    const ClientOptionSettings read =
        readClientOptionSettings({dir.write("my.cnf", text)});
    EXPECT_FALSE(read.fault) << text;
  }
  // The length limit lies between the two tested lengths: '#' plus 4093 x's is 4094 characters and
  // is read here, while '# ' plus 4093 (4095 characters) is refused as kLineTooLong above.
  ScopedTempDir dir;
  const std::string longest =
      dir.write("my.cnf", "[client]\n#" + std::string(4093, 'x') + "\n");
  EXPECT_FALSE(readClientOptionSettings({longest}).fault);
}

// Includes that loop, nest too deep, fan out or name a pipe or device would
// keep the library reading without end.
TEST(OptionFilesTest, IncludesThatNeverEndAreRefused) {
  using Kind = OptionFileFault::Kind;
  // All files share one ScopedTempDir so includes can name each other by absolute path.
  ScopedTempDir dir;
  const std::string self =
      dir.write("self.cnf", "[client]\n!include " + dir.file("self.cnf") + "\n");
  dir.write("a.cnf", "!include " + dir.file("b.cnf") + "\n");
  dir.write("b.cnf", "# b\n!include " + dir.file("a.cnf") + "\n");
  // Ten files, each including the next.
  for (int i = 0; i < 10; ++i) {
    dir.write("deep" + std::to_string(i) + ".cnf",
              "!include " + dir.file("deep" + std::to_string(i + 1) + ".cnf") +
                  "\n");
  }
  // Each level includes the next one twice: 127 files, the 65th at the
  // second include of the first.
  for (int i = 0; i < 7; ++i) {
    const std::string next = dir.file("fan" + std::to_string(i + 1) + ".cnf");
    dir.write("fan" + std::to_string(i) + ".cnf",
              "!include " + next + "\n!include " + next + "\n");
  }
  const std::string device = dir.write("device.cnf", "!include /dev/zero\n");
  std::string huge = "[client]\n";
  while (huge.size() <= (1 << 20)) huge += "# " + std::string(100, 'x') + "\n";
  dir.write("huge.cnf", huge);
  const std::string urlInclude = dir.write(
      "url.cnf", "[client]\n!include https://example.org/my.cnf\n");
  ASSERT_EQ(0, mkdir(dir.file("x:").c_str(), 0700));
  const std::string urlFolder =
      dir.write("urldir.cnf", "!includedir " + dir.file("x://") + "\n");
  dir.write("x:/my.cnf", "[client]\nssl\n");
  const std::string includesHuge =
      dir.write("big.cnf", "[client]\nssl\n!include " + dir.file("huge.cnf") + "\n");
  // Opening a FIFO for reading waits for a writer, so the test would hang if the reader opened it
  // instead of refusing it.
  ASSERT_EQ(0, mkfifo(dir.file("fifo.cnf").c_str(), 0600));
  const struct {
    const char* name;
    std::string file;
    Kind kind;
    std::string where;
    int line;
  } kCases[] = {
      {"itself", self, Kind::kIncludeLoop, self, 2},
      {"each other", dir.file("a.cnf"), Kind::kIncludeLoop, dir.file("b.cnf"),
       2},
      {"too deep", dir.file("deep0.cnf"), Kind::kIncludesTooDeep,
       dir.file("deep8.cnf"), 1},
      {"fanning out", dir.file("fan0.cnf"), Kind::kTooManyFiles,
       dir.file("fan0.cnf"), 2},
      {"a device", device, Kind::kNotAFile, device, 1},
      {"a pipe", dir.file("fifo.cnf"), Kind::kNotAFile, dir.file("fifo.cnf"),
       0},
      {"a folder", dir.path(), Kind::kNotAFile, dir.path(), 0},
      {"larger than 1 MiB", includesHuge, Kind::kTooLarge, includesHuge, 3},
      // The client library crashes on it (and would fetch it with its
      // remote-file plugin installed).
      {"an address", urlInclude, Kind::kUrlPath, urlInclude, 2},
      {"a folder of an address", urlFolder, Kind::kUrlPath, urlFolder, 1},
      {"a file of the library's with an address", dir.file("x://y.cnf"),
       Kind::kUrlPath, dir.file("x://y.cnf"), 0},
  };
  // No fresh folder per case: every case reads files written above, and none of them writes.
  for (const auto& c : kCases) {
    const ClientOptionSettings read = readClientOptionSettings({c.file});
    ASSERT_TRUE(read.fault) << c.name;
    EXPECT_EQ(c.kind, read.fault->kind) << c.name;
    EXPECT_EQ(c.where, read.fault->where.file) << c.name;
    EXPECT_EQ(c.line, read.fault->where.line) << c.name;
  }
}

// Where the settings that explain a failed connect were set: the last
// value read wins, and an empty one unsets it.
TEST(OptionFilesTest, KeepsWhereEachAddressAndTlsSettingStands) {
  // user.cnf lines: [mysql] 1, port=1 2 (another program's, not read), [client] 3, blank 4, port =
  // 34999 5, ssl-ca= 6, [zelkor-generator] 7, socket 8. Read after system.cnf, port 34999 replaces
  // 3307, the empty ssl-ca removes /etc/ca.pem so value returns nullptr, and the socket's quotes
  // are taken off.
  ScopedTempDir dir;
  const std::string system =
      dir.write("system.cnf", "[client]\nport=3307\nssl-ca=/etc/ca.pem\n");
  const std::string user = dir.write(
      "user.cnf",
      "[mysql]\nport=1\n[client]\n\nport = 34999\nssl-ca=\n"
      "[zelkor-generator]\nsocket='/tmp/my sock'\n");
  const ClientOptionSettings read = readClientOptionSettings({system, user});
  ASSERT_NE(nullptr, read.value("port"));
  EXPECT_EQ("34999", read.value("port")->value);
  EXPECT_EQ(user, read.value("port")->source.file);
  EXPECT_EQ(5, read.value("port")->source.line);
  EXPECT_EQ(nullptr, read.value("ssl-ca"));
  ASSERT_NE(nullptr, read.value("socket"));
  EXPECT_EQ("/tmp/my sock", read.value("socket")->value);
  EXPECT_EQ(8, read.value("socket")->source.line);
  EXPECT_FALSE(read.password.has_value());
}

// Where the password that "&" in config.txt lets the library take stands:
// the last one in the groups read, also an empty one; never another
// program's.
TEST(OptionFilesTest, KeepsWhereThePasswordStands) {
  const struct {
    const char* file;
    int line;  // 0: no password
  } kCases[] = {
      {"", 0},
      {"[mysql]\npassword=a\n[mysqldump]\npassword=b\n", 0},
      {"[client]\nuser=u\npassword = a\n", 3},
      {"[client]\npassword=a\n[zelkor-generator]\n\npassword=b\n", 5},
      {"[zelkor-generator]\npassword=b\n[client]\nloose_password=a\n", 4},
      {"[client-server]\npassword=\n", 2},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string file = dir.write("my.cnf", c.file);
    const ClientOptionSettings read = readClientOptionSettings({file});
    // The continue skips the location checks, which would dereference an empty optional.
    if (c.line == 0) {
      EXPECT_FALSE(read.password.has_value()) << c.file;
      continue;
    }
    ASSERT_TRUE(read.password.has_value()) << c.file;
    EXPECT_EQ(file, read.password->file) << c.file;
    EXPECT_EQ(c.line, read.password->line) << c.file;
  }
}

// Puts an environment variable back as it was when the test ends.
class SavedVariable {
 public:
  // Records the value and whether the variable existed, so the destructor can tell an unset
  // variable from one set to the empty string.
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
    set_ = value != nullptr;
  }
  // Overwrites with the saved value, or removes the variable if it had none.
  ~SavedVariable() {
    if (set_) {
      setenv(name_, value_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as the pointer given, not copied, so the name must outlive the object, as the string
  // literals below do.
  const char* name_;
  std::string value_;
  bool set_;
};

TEST(OptionFilesTest, FilesAreTheClientLibrarys) {
  const SavedVariable home("HOME"), mysqlHome("MYSQL_HOME"),
      mariadbHome("MARIADB_HOME");
  setenv("HOME", "/home/admin", 1);
  setenv("MYSQL_HOME", "/srv/mysql", 1);
  unsetenv("MARIADB_HOME");
  EXPECT_EQ(
      (std::vector<std::string>{"/etc/my.cnf", "/etc/mysql/my.cnf",
                                "/srv/mysql/my.cnf", "/home/admin/.my.cnf"}),
      clientOptionFiles());
  setenv("MARIADB_HOME", "/srv/mariadb", 1);
  EXPECT_EQ(
      (std::vector<std::string>{"/etc/my.cnf", "/etc/mysql/my.cnf",
                                "/srv/mariadb/my.cnf", "/home/admin/.my.cnf"}),
      clientOptionFiles());
  unsetenv("MARIADB_HOME");
}

}  // namespace

// Settings as admins write them, and as a hostile or careless hand does:
// each is read one way wherever it is used, or stops the run with its file
// and line; a value that cannot be read is never taken as off.
TEST(OptionFilesTest, HostileSettingsAreReadOneWayOrRefused) {
  using Kind = OptionFileFault::Kind;
  // line defaults to 2, the line after the group header; only the two-setting case sets 3. on is
  // what isOn must report when no fault is expected; nullopt there means the setting is not taken,
  // as for the one under [mysql]. Otherwise refused, detail and line describe the fault.
  const struct {
    const char* name;
    std::string text;
    const char* setting;          // the on/off setting looked at
    std::optional<bool> on;       // as read, when the file is taken
    std::optional<Kind> refused;  // else why, on line
    const char* detail;
    int line = 2;
  } kCases[] = {
      {"True", "[zelkor-generator]\npublish-check-certificate=True\n",
       "publish-check-certificate", true, std::nullopt, ""},
      {"ON", "[zelkor-generator]\npublish-check-certificate=ON\n",
       "publish-check-certificate", true, std::nullopt, ""},
      {"Yes", "[zelkor-generator]\npublish-check-certificate=Yes\n",
       "publish-check-certificate", true, std::nullopt, ""},
      {"quoted 1", "[zelkor-generator]\npublish-check-certificate=\"1\"\n",
       "publish-check-certificate", true, std::nullopt, ""},
      {"1 and a comment",
       "[zelkor-generator]\npublish-check-certificate=1  # keep checking\n",
       "publish-check-certificate", true, std::nullopt, ""},
      {"FALSE", "[zelkor-generator]\npublish-check-certificate=FALSE\n",
       "publish-check-certificate", false, std::nullopt, ""},
      {"'no' in single quotes",
       "[zelkor-generator]\npublish-check-certificate='no'\n",
       "publish-check-certificate", false, std::nullopt, ""},
      {"maybe", "[zelkor-generator]\npublish-check-certificate=maybe\n",
       "publish-check-certificate", std::nullopt, Kind::kNotOnOff,
       "publish-check-certificate=maybe"},
      {"empty", "[zelkor-generator]\npublish-plain-ftp=\n",
       "publish-plain-ftp", std::nullopt, Kind::kNotOnOff,
       "publish-plain-ftp="},
      {"2", "[client]\nssl-verify-server-cert=2\n", "ssl-verify-server-cert",
       std::nullopt, Kind::kNotOnOff, "ssl-verify-server-cert=2"},
      {"YES where one connection is read",
       "[zelkor-generator]\nsingle-connection=YES\n", "single-connection",
       true, std::nullopt, ""},
      {"YES where plain FTP is read",
       "[zelkor-generator]\npublish-plain-ftp=YES\n", "publish-plain-ftp",
       true, std::nullopt, ""},
      {"a bare setting is on", "[zelkor-generator]\npublish-plain-ftp\n",
       "publish-plain-ftp", true, std::nullopt, ""},
      {"a comment after a bare setting",
       "[zelkor-generator]\npublish-plain-ftp # for the old host\n",
       "publish-plain-ftp", true, std::nullopt, ""},
      // The client library reads its own on/off settings as numbers: a
      // word is 0 to it, and it would turn the check off behind the tool.
      {"True where the library reads a number",
       "[client]\nssl-verify-server-cert=True\n", "ssl-verify-server-cert",
       std::nullopt, Kind::kLibraryReadsAsNumber,
       "ssl-verify-server-cert=True"},
      {"on, the library's alias", "[client]\ntls-verify-peer=on\n",
       "tls-verify-peer", std::nullopt, Kind::kLibraryReadsAsNumber,
       "tls-verify-peer=on"},
      {"off, then the name alone, which the library skips",
       "[client]\nssl-verify-server-cert=0\nssl-verify-server-cert\n",
       "ssl-verify-server-cert", std::nullopt, Kind::kLibraryReadsAsNumber,
       "ssl-verify-server-cert", 3},
      {"the name alone on a last line with no line end",
       "[client]\nssl-verify-server-cert", "ssl-verify-server-cert",
       std::nullopt, Kind::kBareOnLastLine, "ssl-verify-server-cert"},
      {"the name alone on a last line, with its line end",
       "[client]\nssl-verify-server-cert\n", "ssl-verify-server-cert", true,
       std::nullopt, ""},
      {"on, then the name alone",
       "[client]\ntls-verify-peer=1\nssl-verify-server-cert\n",
       "ssl-verify-server-cert", true, std::nullopt, ""},
      {"1 and a comment, where the library reads a number",
       "[client]\nssl-verify-server-cert=1   # always\n",
       "ssl-verify-server-cert", true, std::nullopt, ""},
      {"ssl=True, which only the tool reads", "[client]\nssl=True\n", "ssl",
       true, std::nullopt, ""},
      // A '#' that the library would keep in a path.
      {"a comment after a path", "[client]\nssl-ca=/etc/ca.pem # provider\n",
       "ssl", std::nullopt, Kind::kCommentInValue, "ssl-ca"},
      // Where the connect gives its own (socket, port, database), the
      // library's reading is never used: a comment there is no harm.
      {"a comment after the database and the socket",
       "[client]\ndatabase=forum # for the forum's tools\n"
       "socket=/run/mysqld/mysqld.sock # Debian's\nport=3306 # default\nssl\n",
       "ssl", true, std::nullopt, ""},
      {"a quoted '#' is no comment",
       "[client]\nssl-ca=\"/etc/ca#1.pem\"\nssl\n", "ssl", true, std::nullopt,
       ""},
      {"a value with '=' inside", "[zelkor-generator]\npublish-key-file=/k=1\nssl=1\n",
       "ssl", true, std::nullopt, ""},
      {"CR LF line ends", "[zelkor-generator]\r\npublish-plain-ftp=0\r\n",
       "publish-plain-ftp", false, std::nullopt, ""},
      {"the last of two wins",
       "[zelkor-generator]\npublish-check-certificate=0\n"
       "publish-check-certificate=on\n",
       "publish-check-certificate", true, std::nullopt, ""},
      // The tool's own settings, written where only MySQL's clients look.
      {"a setting in the wrong group",
       "[client]\npublish-check-certificate=0\n", "publish-check-certificate",
       std::nullopt, Kind::kOwnSettingInClientGroup,
       "publish-check-certificate\nclient"},
      {"another program's group is not read",
       "[mysql]\npublish-check-certificate=0\n", "publish-check-certificate",
       std::nullopt, std::nullopt, ""},
      {"a number", "[zelkor-generator]\nrun-lock-wait=ten\n", "ssl",
       std::nullopt, Kind::kNotANumber, "run-lock-wait=ten"},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string file = dir.write("my.cnf", c.text);
    const ClientOptionSettings read = readClientOptionSettings({file});
    // For kOwnSettingInClientGroup the detail joins the setting's name and its group with a
    // newline.
    if (c.refused) {
      ASSERT_TRUE(read.fault) << c.name;
      EXPECT_EQ(*c.refused, read.fault->kind) << c.name;
      EXPECT_EQ(c.line, read.fault->where.line) << c.name;
      EXPECT_EQ(file, read.fault->where.file) << c.name;
      EXPECT_EQ(c.detail, read.fault->detail) << c.name;
      continue;
    }
    EXPECT_FALSE(read.fault) << c.name;
    // The isOn result must match exactly, nullopt included.
    EXPECT_EQ(c.on, read.isOn(c.setting)) << c.name;
  }
}

// The settings that weaken a check, as the run's warning lines name them.
TEST(OptionFilesTest, SaysWhichSettingsWeakenAcheck) {
  ScopedTempDir dir;
  const std::string file = dir.write(
      "my.cnf",
      "[client]\nssl-verify-server-cert=0\nskip-ssl\n"
      "[zelkor-generator]\npublish-check-certificate=1\n"
      "publish-check-certificate=off\npublish-plain-ftp=no\n");
  std::vector<std::string> lines;
  // weakenedCheckLine is given F as the file's name and the line from weakened; each line it
  // returns ends in a newline.
  for (const auto& [entry, where] : readClientOptionSettings({file}).weakened()) {
    lines.push_back(weakenedCheckLine(*entry, "F", where.line));
  }
  EXPECT_EQ((std::vector<std::string>{
                "Warning: skip-ssl in F (line 3): the password and the webmap "
                "go to the MySQL server unencrypted.\n",
                "Warning: ssl-verify-server-cert=0 in F (line 2): the MySQL "
                "server's certificate is not checked against the host's "
                "name.\n",
                "Warning: publish-check-certificate=0 in F (line 6): the FTP "
                "server's certificate is not checked: anyone between could "
                "read the password.\n"}),
            lines);
}

// Where the server's own tools and this reader could read a file apart
// (comments, quotes, blanks, '=' in a value, CR LF, repeated settings, the
// groups read), they read it alike: my_print_defaults prints what it takes
// from the groups the tool reads.
TEST(OptionFilesTest, ReadsFilesAsTheServersToolsDo) {
  // Every line ends in CR LF. ssl=0 under [mysqld] lies outside the groups asked for and is left
  // out. Both ssl lines of [client-mariadb] are printed, since repeats are not merged. Quotes are
  // taken off while a '#' inside them stays, the comments after 1 and no are dropped, and
  // host=db=1 splits at the first '='.
  const std::string file =
      "[client]\r\n"
      "ssl-verify-server-cert=1   # always\r\n"
      "ssl-ca = \"/etc/ssl/a b.pem\"\r\n"
      "password=\"x#y\"\r\n"
      "user = 'it#s'\r\n"
      "host=db=1\r\n"
      "; a comment\r\n"
      "  # another\r\n"
      "ssl\r\n"
      "[mysqld]\r\n"
      "ssl=0\r\n"
      "[zelkor-generator]\r\n"
      "single-connection = \"1\"\r\n"
      "publish-plain-ftp = no # not on this host\r\n"
      "publish-key-file=/home/a/.ssh/id_ecdsa\r\n"
      "[client-mariadb]\r\n"
      "ssl=0\r\n"
      "ssl=1\r\n";
  ScopedTempDir dir;
  const std::string path = dir.write("my.cnf", file);
  const ClientOptionSettings read = readClientOptionSettings({path});
  ASSERT_FALSE(read.fault);
  std::string ours;
  // hasValue keeps a bare ssl apart from ssl=, so it is printed as --ssl with no '='.
  for (const ClientOptionSettings::Read& setting : read.read) {
    ours += "--" + setting.name +
            (setting.hasValue ? "=" + setting.value : std::string()) + "\n";
  }
  // 2>&1 sends the tool's error text into theirs, so it is shown when pclose reports a nonzero
  // status, as when my_print_defaults cannot be found.
  const std::string command = "my_print_defaults --defaults-file=" + path +
                              " client client-server client-mariadb "
                              "zelkor-generator 2>&1";
  std::string theirs;
  FILE* printed = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, printed);
  // fgets takes at most 255 bytes per call; longer output lines arrive in pieces and are joined
  // whole in theirs.
  char buffer[256];
  while (fgets(buffer, sizeof buffer, printed) != nullptr) theirs += buffer;
  ASSERT_EQ(0, pclose(printed)) << theirs;
  EXPECT_EQ(
      "--ssl-verify-server-cert=1\n"
      "--ssl-ca=/etc/ssl/a b.pem\n"
      "--password=x#y\n"
      "--user=it#s\n"
      "--host=db=1\n"
      "--ssl\n"
      "--single-connection=1\n"
      "--publish-plain-ftp=no\n"
      "--publish-key-file=/home/a/.ssh/id_ecdsa\n"
      "--ssl=0\n"
      "--ssl=1\n",
      theirs);
  // The listing built from read.read must match the printed one line for line and in the same
  // order.
  EXPECT_EQ(theirs, ours);
}
