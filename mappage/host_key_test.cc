// A host key's fingerprint and known_hosts line as OpenSSH writes them:
// the expected texts are ssh-keygen's and sha256sum's own.
#include "mappage/host_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An ed25519 host key in its wire form; ssh-keygen -lf shows it as
// SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64.
const std::string kEd25519(
    "\x00\x00\x00\x0b\x73\x73\x68\x2d\x65\x64\x32\x35\x35\x31\x39\x00\x00\x00"
    "\x20\xda\x2f\x98\xf9\xa3\x35\xda\xbf\xde\x20\x8f\xb3\xf4\xe0\x4c\x3a\x7b"
    "\xf8\xc7\x77\x52\xaf\x35\x20\x52\x88\x4b\x5f\x7f\xc2\x77\x1b",
    51);

std::string hex(const std::array<uint8_t, 32>& digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

TEST(HostKeyTest, Sha256AndBase64OfKnownTexts) {
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
            hex(sha256("")));
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
            hex(sha256("abc")));
  // Two blocks: 56 bytes leave no room for the length in the first.
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
            hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")));
  EXPECT_EQ("", base64(""));
  EXPECT_EQ("Zg==", base64("f"));
  EXPECT_EQ("Zm8=", base64("fo"));
  EXPECT_EQ("Zm9v", base64("foo"));
  EXPECT_EQ("Zm9vYg", base64("foob", false));
}

TEST(HostKeyTest, FingerprintAndKnownHostsLineAsOpenSshWritesThem) {
  EXPECT_EQ("ssh-ed25519", hostKeyType(kEd25519));
  EXPECT_EQ("SHA256:QqfPWOuvYUNjgT/yijSR/WaEF+57T1P5IB1DNqpiE64",
            hostKeyFingerprint(kEd25519));
  const std::string key =
      " ssh-ed25519 "
      "AAAAC3NzaC1lZDI1NTE5AAAAINovmPmjNdq/3iCPs/TgTDp7+Md3Uq81IFKIS19/wncb";
  EXPECT_EQ("ssh.example.net" + key,
            knownHostsLine("ssh.example.net", 0, kEd25519));
  EXPECT_EQ("ssh.example.net" + key,
            knownHostsLine("ssh.example.net", 22, kEd25519));
  EXPECT_EQ("[10.0.0.2]:2222" + key, knownHostsLine("10.0.0.2", 2222, kEd25519));
  EXPECT_EQ("fd00::2" + key, knownHostsLine("[fd00::2]", 22, kEd25519));
  EXPECT_EQ("[fd00::2]:2222" + key, knownHostsLine("[fd00::2]", 2222, kEd25519));
  EXPECT_EQ("", hostKeyType(std::string("\x00\x00\x01\x00ssh", 7)));
}

}  // namespace
