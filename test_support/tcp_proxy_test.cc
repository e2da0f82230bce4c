// The tests' relay itself: what it passes on, the round trips it counts,
// the delay it adds (a floor, never a ceiling: the machines are shared),
// and a cut.
#include "test_support/tcp_proxy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// A server on a free 127.0.0.1 port that answers each chunk with the same
// bytes, for one connection.
class EchoServer {
 public:
  EchoServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(0, bind(listener_, reinterpret_cast<sockaddr*>(&address), length));
    EXPECT_EQ(0, listen(listener_, 4));
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int c = accept(listener_, nullptr, nullptr);
      char buffer[256];
      ssize_t got;
      while ((got = read(c, buffer, sizeof buffer)) > 0) {
        if (send(c, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got) break;
      }
      close(c);
    });
  }
  ~EchoServer() {
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

int connectTo(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
  return s;
}

// Sends text and reads the echo: what came back ("" when the connection
// ended).
std::string exchange(int s, const std::string& text) {
  if (send(s, text.data(), text.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(text.size())) {
    return "";
  }
  std::string back;
  char buffer[256];
  while (back.size() < text.size()) {
    const ssize_t got = read(s, buffer, sizeof buffer);
    if (got <= 0) break;
    back.append(buffer, static_cast<size_t>(got));
  }
  return back;
}

TEST(TcpProxyTest, AFarNetworkDelaysAndCountsRoundTrips) {
  EchoServer server;
  TcpProxyOptions options;
  options.serverPort = server.port();
  options.delay = std::chrono::milliseconds(15);
  std::atomic<int> closed{0};
  options.closed = [&closed] { ++closed; };
  TcpProxy proxy(options);
  const auto start = std::chrono::steady_clock::now();
  const int s = connectTo(proxy.port());
  EXPECT_EQ("first", exchange(s, "first"));
  EXPECT_EQ("second", exchange(s, "second"));
  EXPECT_EQ("third", exchange(s, "third"));
  const auto took = std::chrono::steady_clock::now() - start;
  close(s);
  // The client spoke first, then after each answer: two round trips it
  // waited for. Each exchange costs at least a delay each way, and the
  // connect two.
  EXPECT_EQ(2, proxy.roundTrips());
  EXPECT_GE(took, std::chrono::milliseconds(15 * 8));
  for (int i = 0; i < 200 && closed == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(1, closed);
}

TEST(TcpProxyTest, ACutEndsTheConnectionMidStream) {
  EchoServer server;
  TcpProxy proxy(server.port());
  proxy.cutAfter(8, 1);
  const int s = connectTo(proxy.port());
  EXPECT_EQ("12345", exchange(s, "12345"));
  EXPECT_EQ("", exchange(s, "67890"));  // 10 bytes sent: cut
  close(s);
  EXPECT_EQ(1, proxy.cuts());
}

// Cut on the server's side, the answer that crosses the count is not
// delivered; each connection's turns are kept, the two halves of every
// round trip.
TEST(TcpProxyTest, ACutOnTheServersSideDropsItsAnswer) {
  EchoServer server;
  TcpProxy proxy(server.port());
  proxy.cutAfter(8, 1, CutSide::kServer);
  const int s = connectTo(proxy.port());
  EXPECT_EQ("12345", exchange(s, "12345"));
  EXPECT_EQ("", exchange(s, "67890"));  // its echo makes 10: cut
  close(s);
  EXPECT_EQ(1, proxy.cuts());
}

TEST(TcpProxyTest, KeepsTheTurnsOfEachConnection) {
  EchoServer server;
  TcpProxy proxy(server.port());
  const int s = connectTo(proxy.port());
  EXPECT_EQ("ab", exchange(s, "ab"));
  EXPECT_EQ("cde", exchange(s, "cde"));
  close(s);
  for (int i = 0; i < 500 && proxy.traces().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::vector<TcpProxyTrace> traces = proxy.traces();
  ASSERT_EQ(1u, traces.size());
  EXPECT_EQ((std::vector<size_t>{0, 2}), traces[0].clientTurns);
  EXPECT_EQ((std::vector<size_t>{0, 2}), traces[0].serverTurns);
  EXPECT_EQ(5u, traces[0].clientBytes);
  EXPECT_EQ(5u, traces[0].serverBytes);
}

}  // namespace
