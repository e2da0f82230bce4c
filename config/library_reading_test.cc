// The option-file reader against the MySQL client library's own reading of
// the same file, at a real connect to the suite's server (which offers no
// TLS): where the reader takes a file, the library keeps the certificate
// check as the reader reads it (the tool asks for the check, then the
// library reads the file, and a connect that checks fails for want of TLS);
// where the reader refuses one, the library would have turned the check
// off behind the tool's back.
#include <gtest/gtest.h>
#include <mysql.h>

#include <cstdlib>
#include <string>

#include "config/option_files.h"
#include "test_support/temp_dir.h"

namespace {

// Whether the library, asked to check the server's certificate as the tool
// asks, still checks it once it has read file: then the connect to a
// server without TLS is refused.
bool libraryKeepsTheCheck(const std::string& file, bool askedFor) {
  const char* socket = std::getenv("MYSQL_UNIX_PORT");
  MYSQL* mysql = mysql_init(nullptr);
  const my_bool check = askedFor ? 1 : 0;
  mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &check);
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_FILE, file.c_str());
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_GROUP, kOptionGroup);
  const bool connected = mysql_real_connect(mysql, "localhost", "root", nullptr,
                                            nullptr, 0, socket, 0) != nullptr;
  const std::string error = mysql_error(mysql);
  mysql_close(mysql);
  EXPECT_TRUE(connected || error.find("SSL") != std::string::npos) << error;
  return !connected;
}

TEST(LibraryReadingTest, TheLibraryChecksTheCertificateAsTheReaderReadsIt) {
  ASSERT_NE(nullptr, std::getenv("MYSQL_UNIX_PORT"))
      << "run under scripts/with-mariadb";
  const struct {
    const char* name;
    const char* file;
  } kCases[] = {
      {"nothing", "[client]\nport=3306\n"},
      {"1", "[client]\nssl-verify-server-cert=1\n"},
      {"1 and a comment", "[client]\nssl-verify-server-cert=1   # always\n"},
      {"the name alone", "[client]\nssl-verify-server-cert\n"},
      {"the name alone, after 1", "[client]\ntls-verify-peer=1\nssl-verify-server-cert\n"},
      {"0", "[client]\nssl-verify-server-cert=0\n"},
      {"quoted 0", "[zelkor-generator]\nssl-verify-server-cert=\"0\"\n"},
      // Refused by the reader: each would turn the check off.
      {"True", "[client]\nssl-verify-server-cert=True\n"},
      {"on", "[client]\ntls-verify-peer=on\n"},
      {"the name alone on a last line without its end",
       "[client]\nssl-verify-server-cert"},
      {"0, then the name alone",
       "[client]\nssl-verify-server-cert=0\nssl-verify-server-cert\n"},
  };
  for (const auto& c : kCases) {
    ScopedTempDir dir;
    const std::string file = dir.write("my.cnf", c.file);
    const ClientOptionSettings read = readClientOptionSettings({file});
    if (read.fault) {
      // The tool would have asked for the check, as the words mean on.
      EXPECT_FALSE(libraryKeepsTheCheck(file, true))
          << c.name << ": refused, but the library keeps the check";
    } else {
      EXPECT_EQ(read.verifyServerCert,
                libraryKeepsTheCheck(file, read.verifyServerCert))
          << c.name;
    }
  }
}

}  // namespace
