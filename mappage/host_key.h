// An SSH server's host key as OpenSSH shows it to the people who must
// decide whether to trust it: its SHA256 fingerprint and its known_hosts
// line.
#ifndef ZELKOR_MAPPAGE_HOST_KEY_H_
#define ZELKOR_MAPPAGE_HOST_KEY_H_

#include <array>
#include <cstdint>
#include <string>

std::array<uint8_t, 32> sha256(const std::string& bytes);
// Standard base64, with or without its '=' padding.
std::string base64(const std::string& bytes, bool padded = true);

// The key's kind as its wire form names it ("ssh-ed25519",
// "ecdsa-sha2-nistp256", "ssh-rsa"); "" when the blob does not begin with
// one.
std::string hostKeyType(const std::string& blob);
// "SHA256:" and the unpadded base64 of the key's SHA-256, as ssh-keygen -l
// and the ssh client print it.
std::string hostKeyFingerprint(const std::string& blob);
// The known_hosts line that trusts the key for a host at a port: the host
// alone at port 22, "[host]:port" elsewhere.
std::string knownHostsLine(const std::string& host, int port,
                           const std::string& blob);

#endif  // ZELKOR_MAPPAGE_HOST_KEY_H_
