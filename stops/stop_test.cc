/*
 * Tests that pin down, character for character, the text and exit status of the stops that
 * serverUnreachableStop, configurationStop and runLockHeldStop build, and how continuationLines
 * and keptWhole break text into lines. Most tests are tables: each case builds a ConnectProblem,
 * OptionFileFault or ConfigurationFault, calls the stop function, and compares the whole text with
 * EXPECT_EQ, naming the case when one fails. The helper problem() gives every server case the same
 * host and error, so the head line kHead can be shared. Advice that names the option file depends
 * on kBuiltForWindows, so those cases either carry text for both systems or are skipped on
 * Windows.
 */
#include "stops/stop.h"

#include <gtest/gtest.h>

#include "test_support/built_for.h"

namespace {

// The head line for every ConnectProblem made by problem() whose host is left alone. The host and
// error in it must match what problem() sets, or every server case fails at its first line.
const char kHead[] =
    "Fatal:  Cannot connect to the MySQL server on host 'db.example.org': "
    "the error\n";

// Fills in only the failure kind, the fixed host and error, and the error number a case passes in
// (0 when none is given). Each case then sets the fields that should change its advice.
ConnectProblem problem(ConnectFailure failure, unsigned errorNumber = 0) {
  ConnectProblem p;
  p.failure = failure;
  p.host = "db.example.org";
  p.error = "the error";
  p.errorNumber = errorNumber;
  return p;
}

// Pairs a setting's value with the option file and line it came from. The stop prints these as
// "value in file (line N)".
OptionValue at(const std::string& value, const std::string& file, int line) {
  return OptionValue{value, OptionSource{file, line}};
}

// All three hourly problems are copies of one problem and differ only in hourlyLimit. With
// RunConnections {600, 14, true}, a run needs 600 + 14 = 614 connections. 900 / 614 lets one run
// fit, and 2000 / 614 lets 3 fit (3 × 614 = 1842). 500 < 614 gives "not even one", and the "Run
// again in the next hour" sentence is left out.
TEST(StopTest, ServerUnreachableSaysWhatTheFailureMeans) {
  ConnectProblem hourly900 = problem(ConnectFailure::kHourlyLimit);
  hourly900.hourlyLimit = 900;
  ConnectProblem hourly2000 = hourly900;
  hourly2000.hourlyLimit = 2000;
  ConnectProblem hourly500 = hourly900;
  hourly500.hourlyLimit = 500;

  ConnectProblem portFromFile = problem(ConnectFailure::kFinal, 2002);
  portFromFile.tried =
      ConnectTarget{true, "127.0.0.1", 34999, "", AddressSource::kOptionFile,
                    "", OptionSource{"/home/admin/.my.cnf", 2}};
  // With an environment source, the variable's name is what the text cites ("from the variable
  // MYSQL_TCP_PORT"); the OptionSource stays empty.
  ConnectProblem portFromVariable = problem(ConnectFailure::kServerAway, 2002);
  portFromVariable.tried = ConnectTarget{
      true, "127.0.0.1", 3307, "", AddressSource::kEnvironment,
      "MYSQL_TCP_PORT", {}};
  ConnectProblem portFromConfig = problem(ConnectFailure::kFinal, 2002);
  portFromConfig.tried = ConnectTarget{
      true, "10.0.0.5", 3310, "", AddressSource::kConfigurationFile, "", {}};
  // A socket target from the library default: the text names the socket path and tells the user to
  // name the server's socket in config.txt.
  ConnectProblem defaultSocket = problem(ConnectFailure::kFinal, 2002);
  defaultSocket.tried =
      ConnectTarget{false, "", 0, "/run/mysqld/mysqld.sock",
                    AddressSource::kLibraryDefault, "", {}};

  // A TLS file fault holds the setting's name, its value with where it was written, and a kind.
  // The copy below changes only the kind, which turns "names no file" into "names a file that
  // holds no certificate". The rest of the advice stays the same.
  ConnectProblem missingCa = problem(ConnectFailure::kTlsStep, 2026);
  missingCa.tlsFile = TlsFileFault{
      "ssl-ca", at("/etc/ssl/provider-ca.pem", "/home/admin/.my.cnf", 3),
      TlsFileFault::Kind::kMissing};
  ConnectProblem notACertificate = missingCa;
  notACertificate.tlsFile->kind = TlsFileFault::Kind::kNoCertificate;

  ConnectProblem wrongName = problem(ConnectFailure::kTlsStep, 2026);
  wrongName.host = "127.0.0.1:3307";
  wrongName.hostWordPort = 3307;
  wrongName.certificate = ServerCertificate{{"db.example.test"}, true, false};
  ConnectProblem untrusted = problem(ConnectFailure::kTlsStep, 2026);
  untrusted.certificate =
      ServerCertificate{{"db.example.org", "10.0.0.5"}, false, true};
  untrusted.trustSetting = "ssl-ca";
  untrusted.trust = at("other.pem", "/etc/mysql/my.cnf", 12);
  // Clearing serverOffersTls swaps the generic TLS-step advice for the "offers no TLS" text, with
  // its ssl-verify-server-cert hint.
  ConnectProblem noTls = problem(ConnectFailure::kTlsStep, 2026);
  noTls.serverOffersTls = false;
  // config.txt's password word is "&": the option file's was sent.
  ConnectProblem filePassword = problem(ConnectFailure::kFinal, 1045);
  // Setting passwordFrom sends the reader to the option file's password line instead of
  // config.txt's. Switching the copy to kRefusedWithoutTls adds the sentence about the account
  // requiring TLS. The same split shows between the "login refused" and "login refused over TLS"
  // cases.
  filePassword.passwordFrom = OptionSource{"/home/admin/.my.cnf", 4};
  ConnectProblem filePasswordNoTls = filePassword;
  filePasswordNoTls.failure = ConnectFailure::kRefusedWithoutTls;

  // hexCount becomes RunConnections.hexes. lines holds only the continuation lines after the head,
  // and is empty where the head alone is expected ("final", "away", and the map page's hexes of
  // -1).
  const struct {
    const char* name;
    ConnectProblem problem;
    int32_t hexCount;
    const char* lines;
  } kCases[] = {
      {"final", problem(ConnectFailure::kFinal), 900, ""},
      {"away", problem(ConnectFailure::kServerAway), 900, ""},
      // An hourly limit that the server does not name, and a server that
      // requires TLS: in OptionFileAdviceNamesThisSystemsFile below.
      {"hourly limit, one run fits", hourly900, 600,
       "        The account may open 900 connections an hour, and this hour's "
       "are used\n"
       "        up. A run of this map opens up to 614 connections: one for each "
       "of its\n"
       "        600 hexes and up to 14 for its checks, so one run fits in an "
       "hour. Run\n"
       "        again in the next hour, or ask for a plan that allows 614 "
       "connections an\n"
       "        hour for each run within the hour. Or put single-connection "
       "under\n"
       "        [zelkor-generator] in ~/.my.cnf: a run then needs a handful of\n"
       "        connections.\n"},
      {"hourly limit, three runs fit", hourly2000, 600,
       "        The account may open 2000 connections an hour, and this hour's "
       "are used\n"
       "        up. A run of this map opens up to 614 connections: one for each "
       "of its\n"
       "        600 hexes and up to 14 for its checks, so 3 runs fit in an "
       "hour. Run\n"
       "        again in the next hour, or ask for a plan that allows 614 "
       "connections an\n"
       "        hour for each run within the hour. Or put single-connection "
       "under\n"
       "        [zelkor-generator] in ~/.my.cnf: a run then needs a handful of\n"
       "        connections.\n"},
      {"hourly limit, no run fits", hourly500, 600,
       "        The account may open 500 connections an hour, and this hour's "
       "are used\n"
       "        up. A run of this map opens up to 614 connections: one for each "
       "of its\n"
       "        600 hexes and up to 14 for its checks, so not even one run fits "
       "in an\n"
       "        hour. Ask for a plan that allows 614 connections an hour for "
       "each run\n"
       "        within the hour. Or put single-connection under "
       "[zelkor-generator] in\n"
       "        ~/.my.cnf: a run then needs a handful of connections.\n"},
      {"hourly limit, map page", hourly900, -1, ""},
      {"TLS step", problem(ConnectFailure::kTlsStep), 900,
       "        The connection failed in its TLS step: check ssl-ca and the "
       "server's\n"
       "        certificate, and that the server offers TLS.\n"},
      {"missing ssl-ca", missingCa, 900,
       "        ssl-ca=/etc/ssl/provider-ca.pem in /home/admin/.my.cnf (line 3) "
       "names no\n"
       "        file. Write the path of the right file there (for ssl-ca, the "
       "CA\n"
       "        certificate that the server's provider gives), or remove the "
       "line.\n"},
      {"ssl-ca that is no certificate", notACertificate, 900,
       "        ssl-ca=/etc/ssl/provider-ca.pem in /home/admin/.my.cnf (line 3) "
       "names a\n"
       "        file that holds no certificate. Write the path of the right "
       "file there\n"
       "        (for ssl-ca, the CA certificate that the server's provider "
       "gives), or\n"
       "        remove the line.\n"},
      {"certificate for another name", wrongName, 900,
       "        The server's certificate is made out for db.example.test, not "
       "for\n"
       "        127.0.0.1:3307 as config.txt names the server. Write\n"
       "        db.example.test:3307 as the host in config.txt.\n"},
      {"certificate nobody trusts", untrusted, 900,
       "        The server's certificate, made out for db.example.org and "
       "10.0.0.5, is\n"
       "        not signed by an authority in ssl-ca=other.pem in "
       "/etc/mysql/my.cnf\n"
       "        (line 12). Name the CA certificate file that the server's "
       "provider gives\n"
       "        in ssl-ca.\n"},
      {"server without TLS", noTls, 900,
       "        The server offers no TLS: ask its provider to turn TLS on, or "
       "remove\n"
       "        ssl-verify-server-cert from the option files to connect without "
       "it.\n"},
      {"login refused", problem(ConnectFailure::kRefusedWithoutTls, 1045), 900,
       "        The server refused the login: check the user and password in "
       "config.txt.\n"
       "        If they are right, the account may require TLS: add ssl and "
       "ssl-ca=FILE\n"
       "        under [zelkor-generator] in ~/.my.cnf.\n"},
      {"login refused over TLS", problem(ConnectFailure::kFinal, 1045), 900,
       "        The server refused the login: check the user and password in "
       "config.txt.\n"},
      {"login refused, the option file's password", filePassword, 900,
       "        The server refused the login: check the user in config.txt and "
       "the\n"
       "        password in /home/admin/.my.cnf (line 4), which the & in "
       "config.txt\n"
       "        leaves to the option files.\n"},
      {"login refused without TLS, the option file's password",
       filePasswordNoTls, 900,
       "        The server refused the login: check the user in config.txt and "
       "the\n"
       "        password in /home/admin/.my.cnf (line 4), which the & in "
       "config.txt\n"
       "        leaves to the option files. If they are right, the account may "
       "require\n"
       "        TLS: add ssl and ssl-ca=FILE under [zelkor-generator] in "
       "~/.my.cnf.\n"},
      {"port from an option file", portFromFile, 900,
       "        Tried port 34999 on 127.0.0.1, from port=34999 in "
       "/home/admin/.my.cnf\n"
       "        (line 2).\n"},
      {"port from the environment", portFromVariable, 900,
       "        Tried port 3307 on 127.0.0.1, from the variable "
       "MYSQL_TCP_PORT.\n"},
      {"port from config.txt", portFromConfig, 900,
       "        Tried port 3310 on 10.0.0.5, as config.txt names it.\n"},
      {"library's socket", defaultSocket, 900,
       "        Tried the socket /run/mysqld/mysqld.sock, the client library's "
       "default\n"
       "        socket. Name the server's socket in config.txt.\n"},
  };
  for (const auto& c : kCases) {
    // Windows' words name another option file, and so break other lines:
    // OptionFileAdviceNamesThisSystemsFile below holds them.
    if (kBuiltForWindows &&
        std::string(c.lines).find("~/.my.cnf") != std::string::npos) {
      continue;
    }
    // Every case runs with 14 checks and perStatement true. This is why the hourly texts offer
    // single-connection, and why their sums are hexCount + 14.
    const Stop stop = serverUnreachableStop(c.problem, {c.hexCount, 14, true});
    const std::string head =
        c.problem.host == "db.example.org"
            ? kHead
            : "Fatal:  Cannot connect to the MySQL server on host '" +
                  c.problem.host + "': the error\n";
    EXPECT_EQ(head + c.lines, stop.text) << c.name;
    // Each server-unreachable stop in the table ends with status -2.
    EXPECT_EQ(-2, stop.status) << c.name;
  }
}

// The advice names the option file that this system's client library reads
// and a user writes: ~/.my.cnf on Linux, my.ini beside the program on
// Windows.
TEST(StopTest, OptionFileAdviceNamesThisSystemsFile) {
  // tlsUnasked turns the plain TLS-step advice (the "TLS step" case above) into advice to ask the
  // provider or put skip-ssl in the option file.
  ConnectProblem unasked = problem(ConnectFailure::kTlsStep, 2026);
  unasked.tlsUnasked = true;
  // The two texts break at different places because Windows names the longer "my.ini beside
  // zelkor-generator.exe". In the unasked case, that length pushes "to connect without TLS." onto
  // a fourth line.
  const struct {
    const char* name;
    ConnectProblem problem;
    const char* linuxLines;
    const char* windowsLines;
  } kCases[] = {
      {"TLS required (4058)", problem(ConnectFailure::kRefusedWithoutTls, 4058),
       "        The server requires TLS: add ssl and ssl-ca=FILE under\n"
       "        [zelkor-generator] in ~/.my.cnf.\n",
       "        The server requires TLS: add ssl and ssl-ca=FILE under\n"
       "        [zelkor-generator] in my.ini beside zelkor-generator.exe.\n"},
      // TLS that no setting asked for: how to do without it.
      {"TLS step of a server on another machine", unasked,
       "        The connection failed in its TLS step, which a server on "
       "another machine\n"
       "        gets unasked: ask the server's provider about its TLS set-up, "
       "or put\n"
       "        skip-ssl under [zelkor-generator] in ~/.my.cnf to connect "
       "without TLS.\n",
       "        The connection failed in its TLS step, which a server on "
       "another machine\n"
       "        gets unasked: ask the server's provider about its TLS set-up, "
       "or put\n"
       "        skip-ssl under [zelkor-generator] in my.ini beside "
       "zelkor-generator.exe\n"
       "        to connect without TLS.\n"},
      {"hourly limit not named", problem(ConnectFailure::kHourlyLimit),
       "        The account's connections for this hour are used up. A run of "
       "this map\n"
       "        opens up to 914 connections: one for each of its 900 hexes and "
       "up to 14\n"
       "        for its checks. Ask for a plan that allows 914 connections an "
       "hour for\n"
       "        each run within the hour. Or put single-connection under\n"
       "        [zelkor-generator] in ~/.my.cnf: a run then needs a handful "
       "of\n"
       "        connections.\n",
       "        The account's connections for this hour are used up. A run of "
       "this map\n"
       "        opens up to 914 connections: one for each of its 900 hexes and "
       "up to 14\n"
       "        for its checks. Ask for a plan that allows 914 connections an "
       "hour for\n"
       "        each run within the hour. Or put single-connection under\n"
       "        [zelkor-generator] in my.ini beside zelkor-generator.exe: a "
       "run then\n"
       "        needs a handful of connections.\n"},
  };
  // Here nothing is skipped: the expected text is chosen by the system the tests were built for.
  // 900 hexes and 14 checks give the 914 connections in the text for an unnamed limit, which has
  // no runs-fit count.
  for (const auto& c : kCases) {
    const Stop stop = serverUnreachableStop(c.problem, {900, 14, true});
    EXPECT_EQ(kHead + std::string(kBuiltForWindows ? c.windowsLines
                                                   : c.linuxLines),
              stop.text)
        << c.name;
  }
}

// On one connection a run needs a connection or two: a spent hourly
// allowance is not this map's doing.
TEST(StopTest, HourlyLimitWithSingleConnection) {
  // With perStatement false, the 1200 hexes are not counted and no plan or single-connection
  // advice is given. The text blames other programs on the account and says to run again in the
  // next hour.
  ConnectProblem hourly = problem(ConnectFailure::kHourlyLimit);
  hourly.hourlyLimit = 200;
  EXPECT_EQ(std::string(kHead) +
                "        The account may open 200 connections an hour, and "
                "this hour's are used\n"
                "        up. A run on one connection opens one connection "
                "(and one more after\n"
                "        each it loses): other programs on the account have "
                "used the rest. Run\n"
                "        again in the next hour.\n",
            serverUnreachableStop(hourly, {1200, 14, false}).text);
}

// For an unreadable host word, the head's error part becomes the host word's own message instead
// of the server's error, all on one line longer than 80 columns. The fault's second field holds
// the host to suggest, and only the URL case fills it: db.example.org:3306 is echoed at the end.
TEST(StopTest, UnreadableHostWordsSayHowToWriteThem) {
  ConnectProblem port = problem(ConnectFailure::kFinal);
  port.host = "db:65536";
  port.hostWord = HostWordFault{HostWordFault::Kind::kPort, ""};
  EXPECT_EQ(
      "Fatal:  Cannot connect to the MySQL server on host 'db:65536': "
      "Unreadable port in host 'db:65536': give a number from 1 to 65535 "
      "after the colon\n",
      serverUnreachableStop(port).text);
  ConnectProblem brackets = problem(ConnectFailure::kFinal);
  brackets.host = "[::1";
  brackets.hostWord = HostWordFault{HostWordFault::Kind::kIpv6Brackets, ""};
  EXPECT_EQ(
      "Fatal:  Cannot connect to the MySQL server on host '[::1': "
      "Unreadable host '[::1': write an IPv6 address as [address] or "
      "[address]:port\n",
      serverUnreachableStop(brackets).text);
  ConnectProblem url = problem(ConnectFailure::kFinal);
  url.host = "mysql://webadmin@db.example.org:3306/webmap";
  url.hostWord =
      HostWordFault{HostWordFault::Kind::kUrl, "db.example.org:3306"};
  EXPECT_EQ(
      "Fatal:  Cannot connect to the MySQL server on host "
      "'mysql://webadmin@db.example.org:3306/webmap': Unreadable host "
      "'mysql://webadmin@db.example.org:3306/webmap': that is a web address; "
      "write the MySQL server's name or address alone, with its port after a "
      "colon: db.example.org:3306\n",
      serverUnreachableStop(url).text);
}

// A refused option file, or a setting in one whose value would not mean
// what it says: named with its file, line and what to write, and the run
// stopped before any connection.
TEST(StopTest, RefusedOptionFileIsNamedWithItsLine) {
  using Kind = OptionFileFault::Kind;
  const struct {
    OptionFileFault fault;
    const char* first;
    // In kOwnSettingInClientGroup, the detail carries the setting and the group, split by a
    // newline. "publish-plain-ftp\nclient" becomes "publish-plain-ftp under [client]".
    bool misread = false;  // the setting's value, not the file's form
  } kCases[] = {
      {{{"/root/.my.cnf", 2}, Kind::kIncludeNamesNothing, "!includedir"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 2, has !includedir "
       "with no folder after it.\n"},
      {{{"/root/.my.cnf", 0}, Kind::kNotAFile, "/root/.my.cnf"},
       "Fatal:  The MySQL option file /root/.my.cnf is a folder, a pipe or a "
       "device, not a file.\n"},
      {{{"/etc/my.cnf", 7}, Kind::kNotAFile, "/dev/zero"},
       "Fatal:  The MySQL option file /etc/my.cnf, line 7, includes /dev/zero, "
       "which is a folder, a pipe or a device, not a file.\n"},
      {{{"/root/.my.cnf", 3}, Kind::kTooLarge, "/proc/kcore"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 3, includes "
       "/proc/kcore, which is larger than 1 MiB: no option file is.\n"},
      {{{"/root/.my.cnf", 5}, Kind::kUrlPath, "https://example.org/my.cnf"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 5, includes "
       "https://example.org/my.cnf, which has \"://\" in its path: the "
       "client library would take it for an address to fetch.\n"},
      {{{"/root/.my.cnf", 4}, Kind::kNoOptionName, ""},
       "Fatal:  The MySQL option file /root/.my.cnf, line 4, has a setting "
       "without a name.\n"},
      {{{"/root/.my.cnf", 1}, Kind::kOptionBeforeGroup, "ssl"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 1, has the setting "
       "'ssl' before any [group].\n"},
      {{{"/etc/mysql/my.cnf", 9},
        Kind::kDisableLocalInfile,
        "disable_local_infile"},
       "Fatal:  The MySQL option file /etc/mysql/my.cnf, line 9, has "
       "'disable_local_infile', which the client library crashes on: write "
       "local-infile=0, which says the same.\n"},
      {{{"/root/.my.cnf", 2}, Kind::kInitCommandEmpty, "init-command"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 2, has "
       "'init-command' with no statement, which the client library crashes "
       "on.\n"},
      {{{"C:\\zelkor\\my.ini", 0}, Kind::kByteOrderMark, ""},
       "Fatal:  The MySQL option file C:\\zelkor\\my.ini begins with a byte "
       "order mark (Notepad's \"UTF-8 with BOM\"), which the client library "
       "does not read: save it as \"UTF-8\" or \"ANSI\".\n"},
      {{{"C:\\zelkor\\my.ini", 0}, Kind::kUtf16, ""},
       "Fatal:  The MySQL option file C:\\zelkor\\my.ini is saved as UTF-16 "
       "(Notepad's \"Unicode\"), which the client library does not read: "
       "save it as \"UTF-8\" or \"ANSI\".\n"},
      {{{"C:\\zelkor\\my.ini", 4},
        Kind::kEscapedControlCharacter,
        "ssl-ca=C:\\tmp\\certs\\ca.pem"},
       "Fatal:  The MySQL option file C:\\zelkor\\my.ini, line 4, has "
       "ssl-ca=C:\\tmp\\certs\\ca.pem, in which the client library reads \\t as "
       "a tab (a backslash starts an escape in an option file): write "
       "C:/tmp/certs/ca.pem or C:\\\\tmp\\\\certs\\\\ca.pem.\n"},
      {{{"/root/.my.cnf", 6}, Kind::kConnectionUnsafe, "connection"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 6, has 'connection' "
       "with no value, or with init-command or disable-local-infile in it, "
       "which the client library crashes on: write the settings one per "
       "line.\n"},
      {{{"/root/.my.cnf", 4}, Kind::kNotOnOff, "publish-check-certificate=maybe"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 4, has "
       "publish-check-certificate=maybe, which is neither on nor off: write "
       "1, 0, on, off, true, false, yes or no.\n", true},
      {{{"/root/.my.cnf", 2}, Kind::kLibraryReadsAsNumber,
        "ssl-verify-server-cert=True"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 2, has "
       "ssl-verify-server-cert=True, which the MySQL client library reads as "
       "a number (a word is 0 to it, off): write ssl-verify-server-cert=1 or "
       "ssl-verify-server-cert=0.\n", true},
      {{{"/root/.my.cnf", 3}, Kind::kLibraryReadsAsNumber,
        "ssl-verify-server-cert"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 3, has "
       "ssl-verify-server-cert without a value, which the MySQL client library "
       "skips, keeping an earlier line's 0 (off): write "
       "ssl-verify-server-cert=1.\n", true},
      {{{"/etc/mysql/my.cnf", 3}, Kind::kOwnSettingInClientGroup,
        "publish-plain-ftp\nclient"},
       "Fatal:  The MySQL option file /etc/mysql/my.cnf, line 3, has "
       "publish-plain-ftp under [client], where it is not read: move it under "
       "[zelkor-generator].\n", true},
      {{{"/root/.my.cnf", 5}, Kind::kCommentInValue, "ssl-ca"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 5, has a # comment "
       "after the value of ssl-ca, which the MySQL client library takes as "
       "part of the value: put the comment on a line of its own.\n", true},
      {{{"/root/.my.cnf", 7}, Kind::kNotANumber, "run-lock-wait=ten"},
       "Fatal:  The MySQL option file /root/.my.cnf, line 7, has "
       "run-lock-wait=ten, which is not a whole number.\n", true},
  };
  for (const auto& c : kCases) {
    ConnectProblem p = problem(ConnectFailure::kOptionFile);
    p.optionFile = c.fault;
    // Only the fault decides the text: RunConnections is given, but nothing in these texts counts
    // connections.
    const Stop stop = serverUnreachableStop(p, {900, 14});
    EXPECT_EQ(std::string(c.first) +
                  (c.misread
                       ? "        The setting would not mean what it says, so "
                         "no connection was opened.\n"
                         "        Mend that line, then run again.\n"
                       : "        The MySQL client library would not read it "
                         "safely, so no connection was\n"
                         "        opened. Mend or remove that line (or file), "
                         "then run again.\n"),
              stop.text);
    EXPECT_EQ(-2, stop.status);
  }
}

// The wait in seconds shows up as is: 900 becomes "900 seconds". The second mention of the path
// does not fit after "hold" within 80 columns, so it starts the next continuation line whole.
TEST(StopTest, AHeldLockAndALargeConfigurationSayWhatToDo) {
  const Stop held =
      runLockHeldStop("/srv/quarrion/config.txt", std::chrono::seconds(900));
  EXPECT_EQ(-2, held.status);
  EXPECT_EQ(
      "Fatal:  Another run held /srv/quarrion/config.txt for 900 seconds, and "
      "this run stopped waiting for it.\n"
      "        The run before may hang, or another program may hold\n"
      "        /srv/quarrion/config.txt open: end it, then run again.\n"
      "        run-lock-wait=SECONDS under [zelkor-generator] in an option file "
      "sets\n"
      "        how long a run waits.\n",
      held.text);
  // Only why is set here, and the stop still carries the invalid head and status -99998. The 1 MiB
  // limit and the list of five words are spelled out in the text.
  ConfigurationFault large;
  large.why = ConfigurationFault::Why::kTooLarge;
  const Stop stop = configurationStop(large);
  EXPECT_EQ(-99998, stop.status);
  EXPECT_EQ(
      "Fatal:  Configuration file is invalid!\n"
      "        config.txt is larger than 1 MiB, so it is not read: it holds "
      "five words\n"
      "        (the game database's path, the MySQL host, user and password, "
      "and the\n"
      "        webmap database's name). Check that config.txt is the file you "
      "wrote,\n"
      "        not another file given its name.\n",
      stop.text);
}

// A continuation line is 8 blanks plus at most 72 columns of text, 80 in all. word72 fills a line
// exactly, so " a" goes to the next one. "a " + word70 is 8 + 1 + 1 + 70 = 80 and fits. One more x
// makes 81 and breaks after "a".
TEST(StopTest, ContinuationLinesBreakAtEightyColumns) {
  // Empty text gives an empty string, not a lone line of blanks.
  EXPECT_EQ("", continuationLines(""));
  EXPECT_EQ("        one two\n", continuationLines("one two"));
  const std::string word70(70, 'x');
  const std::string word72(72, 'y');
  EXPECT_EQ("        " + word72 + "\n        a\n",
            continuationLines(word72 + " a"));
  EXPECT_EQ("        a " + word70 + "\n", continuationLines("a " + word70));
  EXPECT_EQ("        a\n        " + word70 + "x\n",
            continuationLines("a " + word70 + "x"));
  // A word longer than a line stands alone on its line, whole.
  const std::string word90(90, 'z');
  // word90 is longer than 72 columns, so it gets a line of its own, unbroken, and the text goes on
  // with "b" on the next line.
  EXPECT_EQ("        a\n        " + word90 + "\n        b\n",
            continuationLines("a " + word90 + " b"));
}

// A path kept whole is never broken at its blanks: a long one stands on a
// line of its own, so that it can be copied out of a log; its blanks come
// out as blanks.
TEST(StopTest, PathsKeptWholeAreNeverBroken) {
  // The path and the comma that follows it come to 87 columns, more than a line holds, so they
  // stand alone. "Nothing is at" stays on the first line and the rest wraps after it.
  const std::string path =
      "C:\\Program Files (x86)\\Quarrion\\Saved Games\\"
      "The long campaign of the winter league\\quarrion.db";  // 86 columns
  EXPECT_EQ(
      "        Nothing is at\n"
      "        C:\\Program Files (x86)\\Quarrion\\Saved Games\\The long "
      "campaign of the winter league\\quarrion.db,\n"
      "        the path that config.txt names.\n",
      continuationLines("Nothing is at " + keptWhole(path) +
                        ", the path that config.txt names."));
  // A short path kept whole prints its blanks as plain blanks, and the line fits in 80 columns, so
  // nothing breaks.
  EXPECT_EQ("        in C:\\My saves\\a b.db here\n",
            continuationLines("in " + keptWhole("C:\\My saves\\a b.db") +
                              " here"));
}

// Not-found stops end with status -99999 and invalid ones with -99998. Each keeps the default
// prompt, kPressAnyKey followed by a newline.
TEST(StopTest, ConfigurationStopsSayWhyAndWhatToDo) {
  using Kind = ConfigurationFault::Kind;
  using Why = ConfigurationFault::Why;
  // folder is the directory named in the text. nameDoubled adds the config.txt.txt sentence, as
  // the second case shows.
  const auto notFound = [](Why why, bool doubled) {
    ConfigurationFault fault;
    fault.kind = Kind::kNotFound;
    fault.why = why;
    fault.folder = "C:\\Windows\\System32";
    fault.nameDoubled = doubled;
    return fault;
  };
  // words is the count the kTooFewWords text reports: 1 gives the singular "holds 1 word".
  const auto invalid = [](Why why, int words = 0) {
    ConfigurationFault fault;
    fault.kind = Kind::kInvalid;
    fault.why = why;
    fault.words = words;
    return fault;
  };
  const struct {
    ConfigurationFault fault;
    int status;
    const char* text;
  } kCases[] = {
      {notFound(Why::kMissing, false), -99999,
       "Fatal:  Configuration file not found!\n"
       "        No config.txt in C:\\Windows\\System32, the folder the tool was started\n"
       "        in. Start it in the folder that holds config.txt (for a shortcut or a\n"
       "        scheduled task, its \"Start in\" folder).\n"},
      {notFound(Why::kMissing, true), -99999,
       "Fatal:  Configuration file not found!\n"
       "        No config.txt in C:\\Windows\\System32, the folder the tool was started\n"
       "        in. Start it in the folder that holds config.txt (for a shortcut or a\n"
       "        scheduled task, its \"Start in\" folder). A config.txt.txt lies there:\n"
       "        Windows hides the ending .txt, so it was typed twice. Rename that file\n"
       "        to config.txt.\n"},
      {notFound(Why::kNotReadable, false), -99999,
       "Fatal:  Configuration file not found!\n"
       "        config.txt in C:\\Windows\\System32 is there, but this run may not read\n"
       "        it: let the account that runs the tool read it.\n"},
      {notFound(Why::kNotAFile, false), -99999,
       "Fatal:  Configuration file not found!\n"
       "        config.txt in C:\\Windows\\System32 is a folder or a device, not a file.\n"
       "        Write the settings in a file of that name.\n"},
      {invalid(Why::kNothingAfterFifthWord), -99998,
       "Fatal:  Configuration file is invalid!\n"
       "        config.txt ends right after its fifth word: press Enter after the last\n"
       "        line, then save it.\n"},
      {invalid(Why::kUtf16), -99998,
       "Fatal:  Configuration file is invalid!\n"
       "        config.txt is saved as UTF-16 (Notepad's \"Unicode\"), which the tool does\n"
       "        not read: save it as UTF-8 or ANSI (in Notepad: Save As, Encoding).\n"},
      {invalid(Why::kTooFewWords, 1), -99998,
       "Fatal:  Configuration file is invalid!\n"
       "        config.txt holds 1 word and needs five, apart by blanks or line ends:\n"
       "        the game database's path, the MySQL host, user and password (& for\n"
       "        none), and the webmap database's name.\n"},
      {invalid(Why::kNulByte), -99998,
       "Fatal:  Configuration file is invalid!\n"
       "        A word of config.txt holds a NUL byte: write the file again as plain\n"
       "        text.\n"},
  };
  // The same comparison applies to every case: text, status and prompt, so a prompt changed by any
  // stop would fail here.
  for (const auto& c : kCases) {
    const Stop stop = configurationStop(c.fault);
    EXPECT_EQ(c.text, stop.text);
    EXPECT_EQ(c.status, stop.status);
    EXPECT_EQ("Press any key to exit...\n", stop.prompt);
  }
}

}  // namespace
