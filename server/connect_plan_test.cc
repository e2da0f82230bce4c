#include "server/connect_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/temp_dir.h"

namespace {

ClientOptionSettings settingsOf(const std::string& file) {
  ScopedTempDir dir;
  return readClientOptionSettings({dir.write("my.cnf", file)});
}

// config.txt's words for a server at host, with a password.
WebmapConnectionValues at(const std::string& host,
                          const std::string& password = "secret") {
  return WebmapConnectionValues{host, "webadmin", password, "webmap"};
}

// Where the server is decides how it is reached, unless the option files
// say otherwise: this machine's as the tool always reached it, another
// machine's over one connection, encrypted when it offers TLS.
TEST(ConnectPlanTest, ServerElsewhereGetsOneConnectionAndTls) {
  const struct {
    const char* host;
    const char* file;
    bool thisMachine;
    bool singleConnection;
    bool tls;
    bool tlsUnasked;
    bool certificateChecked;
  } kCases[] = {
      // This machine: a socket, localhost (a socket on Linux, TCP on
      // Windows), the loopback addresses, with or without a port.
      {"localhost", "", true, false, false, false, false},
      {"/run/mysqld/mysqld.sock", "", true, false, false, false, false},
      {"127.0.0.1", "", true, false, false, false, false},
      {"127.0.0.2:3307", "", true, false, false, false, false},
      {"localhost:3307", "", true, false, false, false, false},
      {"::1", "", true, false, false, false, false},
      {"[::1]:3307", "", true, false, false, false, false},
      {"::ffff:127.0.0.1", "", true, false, false, false, false},
      // Another machine.
      {"198.18.0.1", "", false, true, true, true, false},
      {"198.18.0.1:3307", "", false, true, true, true, false},
      {"[2001:db8::5]:3307", "", false, true, true, true, false},
      {"::ffff:198.18.0.1", "", false, true, true, true, false},
      // The option files have the last word.
      {"198.18.0.1", "[zelkor-generator]\nskip-single-connection\n", false,
       false, true, true, false},
      {"198.18.0.1", "[zelkor-generator]\nsingle-connection=0\n", false, false,
       true, true, false},
      {"198.18.0.1", "[client]\nskip-ssl\n", false, true, false, false, false},
      {"198.18.0.1", "[client]\nssl=0\n", false, true, false, false, false},
      {"198.18.0.1", "[client]\nssl-ca=/etc/ca.pem\n", false, true, true,
       false, true},
      {"198.18.0.1", "[client]\nssl\nssl-verify-server-cert\n", false, true,
       true, false, true},
      {"127.0.0.1", "[zelkor-generator]\nsingle-connection\n", true, true,
       false, false, false},
      {"127.0.0.1", "[client]\nssl\n", true, false, true, false, false},
  };
  for (const auto& c : kCases) {
    const std::string name = std::string(c.host) + " with '" + c.file + "'";
    const auto planned = planConnection(at(c.host), settingsOf(c.file));
    ASSERT_TRUE(planned.ok()) << name;
    const ConnectPlan& plan = planned.value();
    EXPECT_EQ(c.thisMachine, plan.thisMachine) << name;
    EXPECT_EQ(c.singleConnection, plan.singleConnection) << name;
    EXPECT_EQ(c.tls, plan.tls) << name;
    EXPECT_EQ(c.tlsUnasked, plan.tlsUnasked) << name;
    EXPECT_EQ(c.certificateChecked, plan.certificateChecked) << name;
  }
}

// Before any connect: a host word that cannot be read, and an option file
// that the library must not read, are the plan's failures.
TEST(ConnectPlanTest, NoPlanWithoutAHostOrWithARefusedFile) {
  const auto badHost = planConnection(at("db.example.org:0"), settingsOf(""));
  ASSERT_FALSE(badHost.ok());
  EXPECT_EQ(ConnectFailure::kFinal, badHost.failure().failure);
  EXPECT_TRUE(badHost.failure().hostWord.has_value());
  EXPECT_EQ("db.example.org:0", badHost.failure().host);

  const auto badFile =
      planConnection(at("198.18.0.1"), settingsOf("[client]\n!includedir\n"));
  ASSERT_FALSE(badFile.ok());
  EXPECT_EQ(ConnectFailure::kOptionFile, badFile.failure().failure);
}

// The password is config.txt's, unless its word is "&" and the option
// files hold one: then the library takes the files' (where it stands is
// kept for the words of a refused login).
TEST(ConnectPlanTest, AmpersandTakesThePasswordOfTheOptionFiles) {
  const struct {
    const char* password;  // "" is config.txt's "&"
    const char* file;
    int line;  // where the password taken stands; 0: config.txt's
  } kCases[] = {
      {"secret", "", 0},
      {"secret", "[client]\npassword=other\n", 0},
      {"", "", 0},
      {"", "[mysql]\npassword=other\n", 0},
      {"", "[client]\npassword=other\n", 2},
      {"", "[client]\nuser=me\n[zelkor-generator]\npassword=other\n", 4},
  };
  for (const auto& c : kCases) {
    const std::string name =
        std::string("'") + c.password + "' with '" + c.file + "'";
    const auto planned =
        planConnection(at("198.18.0.1", c.password), settingsOf(c.file));
    ASSERT_TRUE(planned.ok()) << name;
    const ConnectPlan& plan = planned.value();
    if (c.line == 0) {
      EXPECT_FALSE(plan.passwordFromOptionFile.has_value()) << name;
    } else {
      ASSERT_TRUE(plan.passwordFromOptionFile.has_value()) << name;
      EXPECT_EQ(c.line, plan.passwordFromOptionFile->line) << name;
    }
  }
}

}  // namespace
