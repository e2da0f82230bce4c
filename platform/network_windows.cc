/*
 * Windows answers: Winsock is started once before any lookup, and localhost goes over TCP.
 */
#include <winsock2.h>

#include <cstdint>

#include "platform/network.h"

bool startNetwork() {
  // Static, so WSAStartup runs once; later calls get the first answer.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

std::optional<unsigned> tcpServicePort(const std::string& name) {
  if (!startNetwork()) return std::nullopt;
  const servent* service = getservbyname(name.c_str(), "tcp");
  if (service == nullptr) return std::nullopt;
  return ntohs(static_cast<uint16_t>(service->s_port));
}

bool localhostMeansSocket() { return false; }
