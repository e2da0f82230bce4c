/*
 * Computes what an SSH host key shows to the people who must trust it. sha256 hashes the key's
 * wire-form blob, and base64 encodes that digest unpadded for hostKeyFingerprint and the whole
 * blob padded for knownHostsLine. hostKeyType reads the key's kind from the blob's first
 * length-prefixed field. knownHostsLine joins the host entry, that kind and the blob's base64 with
 * single blanks. The functions share no state and need no order of calls.
 */
#include "mappage/host_key.h"

namespace {

// The 64 round constants the compression loop adds, one per round, indexed by the round number.
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
    0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass n only from 2 to 25, so neither shift is by 32 or more.
uint32_t rotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

std::array<uint8_t, 32> sha256(const std::string& bytes) {
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Padding adds one 0x80 byte, then zeros until the size is 8 short of a multiple of 64, so the
  // 8-byte length ends a block: "abc" pads to 64 bytes (one block), and 56 bytes pad to 120 and
  // then 128 (two blocks).
  std::string padded = bytes;
  padded += static_cast<char>(0x80);
  while (padded.size() % 64 != 56) padded += '\0';
  // The message length in bits, appended big-endian.
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  for (int i = 7; i >= 0; --i) padded += static_cast<char>((bits >> (i * 8)) & 0xFF);
  for (size_t block = 0; block < padded.size(); block += 64) {
    uint32_t w[64];
    // The block's 64 bytes, read as 16 big-endian words.
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int k = 0; k < 4; ++k) {
        w[i] = (w[i] << 8) |
               static_cast<uint8_t>(padded[block + static_cast<size_t>(i) * 4 + k]);
      }
    }
    // Widens the 16 words to the 64 the rounds read, each made from four earlier words.
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^
                          (w[i - 15] >> 3);
      const uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^
                          (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Here k is the eighth working value, fed back into h[7].
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5],
             g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
      const uint32_t choice = (e & f) ^ (~e & g);
      const uint32_t t1 = k + s1 + choice + kRoundConstants[i] + w[i];
      const uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
      const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const uint32_t t2 = s0 + majority;
      // Each round shifts the eight values down one place; only e (d plus t1) and a (t1 plus t2)
      // are new.
      k = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // Adds this block's result into the running state, modulo 2^32, so each block depends on all
    // those before it.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
    h[4] += e; h[5] += f; h[6] += g; h[7] += k;
  }
  std::array<uint8_t, 32> digest{};
  // The eight state words, each written big-endian, make the 32-byte digest.
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 4; ++k) {
      digest[static_cast<size_t>(i * 4 + k)] =
          static_cast<uint8_t>((h[i] >> (24 - 8 * k)) & 0xFF);
    }
  }
  return digest;
}

std::string base64(const std::string& bytes, bool padded) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Each whole group of 3 bytes becomes 4 characters; the test i + 2 < size leaves a tail of 1 or
  // 2 bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) |
                       (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // A 1-byte tail gives 2 characters and a 2-byte tail gives 3 ("f" gives "Zg", "fo" gives "Zm8");
  // padding fills each out to 4.
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    if (rest == 2) out += kAlphabet[(n >> 6) & 63];
    if (padded) out += rest == 2 ? "=" : "==";
  }
  return out;
}

std::string hostKeyType(const std::string& blob) {
  if (blob.size() < 4) return "";
  const uint32_t length = (static_cast<uint8_t>(blob[0]) << 24) |
                          (static_cast<uint8_t>(blob[1]) << 16) |
                          (static_cast<uint8_t>(blob[2]) << 8) |
                          static_cast<uint8_t>(blob[3]);
  // A length of zero, over 64, or past the blob's end gives "". Widening to size_t keeps 4 +
  // length from wrapping.
  if (length == 0 || length > 64 || blob.size() < 4 + static_cast<size_t>(length)) {
    return "";
  }
  const std::string type = blob.substr(4, length);
  for (const char c : type) {
    // Whether char is signed or not, any byte of 0x80 or above fails one of these two tests, as do
    // blanks and control bytes.
    if (c <= ' ' || c > '~') return "";
  }
  return type;
}

std::string hostKeyFingerprint(const std::string& blob) {
  const std::array<uint8_t, 32> digest = sha256(blob);
  return "SHA256:" +
         base64(std::string(digest.begin(), digest.end()), false);
}

std::string knownHostsLine(const std::string& host, int port,
                           const std::string& blob) {
  // An IPv6 address stands without its brackets at port 22, as OpenSSH
  // writes it.
  std::string bare = host;
  // The brackets are stripped only when something lies between them, so "[]" stays as given.
  if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') {
    bare = bare.substr(1, bare.size() - 2);
  }
  const std::string entry = port == 0 || port == 22
                                ? bare
                                : "[" + bare + "]:" + std::to_string(port);
  // A blob whose type cannot be read leaves two blanks between the host and the key's base64.
  return entry + " " + hostKeyType(blob) + " " + base64(blob);
}
