// A TCP relay in front of a test's server, the one every test and
// benchmark that needs a network between the tool and its server uses. It
// can hold new connections before they reach the server: a connection held
// so is a client still waiting for the server's greeting, with nothing
// sent. It can stand for a proxy that does not pass on several statements
// at once, for a network that cuts a connection in the middle of a run,
// and for a far network: each chunk held a delay in each direction, the
// round trips that clients wait for counted.
#ifndef ZELKOR_TEST_SUPPORT_TCP_PROXY_H_
#define ZELKOR_TEST_SUPPORT_TCP_PROXY_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TcpProxyOptions {
  // The server: an IPv4 address (a server inside a network namespace has
  // one of its own) and its port.
  std::string serverAddress = "127.0.0.1";
  int serverPort = 0;
  // Where the relay listens: an IPv4 address (a veth address stands for
  // another machine) and a port (0: a free one).
  std::string listenAddress = "127.0.0.1";
  int listenPort = 0;
  // How long each chunk is held in each direction: a round trip costs
  // twice as much more, and so does a connect.
  std::chrono::milliseconds delay{0};
  // Called as each relayed connection ends (from the relay's own thread).
  std::function<void()> closed;
};

// Which side's bytes a cut counts: the client's (the chunk that crosses
// the count never reaches the server) or the server's (its answer that
// crosses the count never reaches the client).
enum class CutSide { kClient, kServer };

// How one relayed connection went: the offsets at which each side began to
// speak after the other had (a round trip's two halves; the server's
// greeting at 0), and the bytes each side sent in all.
struct TcpProxyTrace {
  std::vector<size_t> clientTurns;
  std::vector<size_t> serverTurns;
  size_t clientBytes = 0;
  size_t serverBytes = 0;
};

class TcpProxy {
 public:
  // Listens on a free 127.0.0.1 port and relays each connection to
  // 127.0.0.1:serverPort; or as options say.
  explicit TcpProxy(int serverPort);
  explicit TcpProxy(TcpProxyOptions options);
  ~TcpProxy();
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;

  int port() const { return port_; }

  // From now on, new connections wait before the relay connects them.
  void hold();
  // Waits (up to 60 s) until a connection is held and no other one is
  // open; returns whether that happened.
  bool waitUntilOnlyAHeldConnection();
  // Waits (up to 10 s) until no relayed connection is open, each one that
  // was recorded in traces(); returns whether that happened.
  bool waitUntilIdle();
  // Lets held and new connections through again: each is connected to the
  // server then (and closed when the server does not take it).
  void release();
  // From now on, the client's login (the first packet it sends, in plain
  // text) reaches the server without the flag that asks for several
  // statements at once: the server then finds a syntax error where a
  // second statement begins.
  void refuseMultiStatements() { refuseMultiStatements_ = true; }
  // A connection opened from now on is cut (both its ends closed, as a
  // network that fails does) once its client has sent more than bytes on
  // it; so many connections are cut (-1: every one). One open before is
  // left alone (a run that ended may still be closing its own).
  void cutAfter(size_t bytes, int connections,
                CutSide side = CutSide::kClient);
  // How many connections were cut so.
  int cuts() const { return cuts_; }
  // The round trips clients waited for, over every connection so far: a
  // client that sends after the server sent begins one.
  long roundTrips() const { return roundTrips_; }
  // The connections that ended, in the order they ended.
  std::vector<TcpProxyTrace> traces();

 private:
  void acceptLoop();
  void relay(int client);
  void pump(int client, int server);
  bool takeACut();

  int listener_ = -1;
  TcpProxyOptions options_;
  int port_ = 0;
  std::atomic<long> roundTrips_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> refuseMultiStatements_{false};
  std::atomic<size_t> cutAfterBytes_{0};
  std::atomic<CutSide> cutSide_{CutSide::kClient};
  std::vector<TcpProxyTrace> traces_;
  std::atomic<int> cutsLeft_{0};
  std::atomic<int> cuts_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  int held_ = 0;
  int open_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> relays_;
};

#endif  // ZELKOR_TEST_SUPPORT_TCP_PROXY_H_
