// The far network of bench/far_server_benchmark: the tests' relay
// (test_support/tcp_proxy.h) as a program of its own. It listens on
// LISTEN-ADDRESS:LISTEN-PORT (an IPv4 address; 127.0.0.1 when only a port is
// given) and relays each connection to 127.0.0.1:SERVER-PORT, holding every
// chunk DELAY milliseconds in each direction (so a round trip costs twice
// DELAY more, and a TCP connect once more). With COUNT-FILE it writes there
// the round trips that clients waited for, the total so far, as each
// connection ends. Runs until killed.
// Usage: latency_relay [LISTEN-ADDRESS:]LISTEN-PORT SERVER-PORT DELAY-MS
//                      [COUNT-FILE]
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "test_support/tcp_proxy.h"

namespace {

std::atomic<const TcpProxy*> gProxy{nullptr};
const char* gCountFile = nullptr;
std::mutex gCountFileMutex;

void writeRoundTrips() {
  if (gCountFile == nullptr) return;
  const TcpProxy* proxy = gProxy;
  std::lock_guard<std::mutex> lock(gCountFileMutex);
  if (FILE* f = std::fopen(gCountFile, "w")) {
    std::fprintf(f, "%ld\n", proxy != nullptr ? proxy->roundTrips() : 0L);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr,
                 "usage: %s [LISTEN-ADDRESS:]LISTEN-PORT SERVER-PORT DELAY-MS "
                 "[COUNT-FILE]\n",
                 argv[0]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string where = argv[1];
  const size_t colon = where.rfind(':');
  TcpProxyOptions options;
  if (colon != std::string::npos) options.listenAddress = where.substr(0, colon);
  options.listenPort = std::atoi(where.c_str() + (colon == std::string::npos ? 0 : colon + 1));
  options.serverPort = std::atoi(argv[2]);
  options.delay = std::chrono::milliseconds(std::atoi(argv[3]));
  options.closed = writeRoundTrips;
  if (argc == 5) gCountFile = argv[4];
  try {
    TcpProxy proxy(options);
    gProxy = &proxy;
    writeRoundTrips();
    for (;;) pause();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "latency_relay: %s\n", e.what());
    return 1;
  }
}
