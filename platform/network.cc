/*
 * Decides whether a host names this machine by resolving it and requiring every address found to
 * be a loopback one. The empty name and "localhost" need no lookup; any other name needs the
 * network started first. One address outside loopback, or no address at all, makes the answer
 * false.
 */
#include "platform/network.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <cstring>

namespace {

// Whether a resolved address is a loopback one.
bool isLoopback(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&v4->sin_addr);
    return bytes[0] == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&v6->sin6_addr);
    static const uint8_t kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 1};
    static const uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0,    0,
                                              0, 0, 0, 0, 0xff, 0xff};
    // Either ::1, or a 127.x IPv4 address carried in the last four bytes of an IPv6 one.
    return std::memcmp(bytes, kLoopback, 16) == 0 ||
           (std::memcmp(bytes, kMappedPrefix, 12) == 0 && bytes[12] == 127);
  }
  return false;
}

}  // namespace

bool namesThisMachine(const std::string& host) {
  if (host.empty() || host == "localhost") return true;
  if (!startNetwork()) return false;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
  // Starts true only when something resolved, so an empty list answers false.
  bool loopback = found != nullptr;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    loopback = loopback && isLoopback(a->ai_addr);
  }
  freeaddrinfo(found);
  return loopback;
}
