/*
 * A TCP relay for tests over IPv4. It listens on a port, and for each accepted client it connects
 * to the server and copies bytes both ways in a relay thread of its own. Each direction goes
 * through an Outgoing, which writes at once or, when there is a delay, queues chunks for a writer
 * thread that sends each one a delay later. Tests and relays share state under mutex_ and
 * changed_: open_ and held_ back hold, release and the wait methods, and each finished connection
 * adds a TcpProxyTrace of byte offsets at each turn. cutAfter arms a number of connections to drop
 * once one side passes a byte count.
 */
#include "test_support/tcp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in ipv4(const std::string& address, int port) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton returns 1 only for a dotted IPv4 address, so a hostname or an IPv6 address throws.
  if (inet_pton(AF_INET, address.c_str(), &out.sin_addr) != 1) {
    throw std::runtime_error("the proxy takes an IPv4 address: " + address);
  }
  return out;
}

// Writes it all; false when the other end is gone (never a SIGPIPE).
bool writeAll(int to, const char* data, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    // MSG_NOSIGNAL makes a closed peer show up as an error rather than a SIGPIPE; a return of 0 is
    // treated as gone too.
    const ssize_t n = send(to, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// What one side sends on to the other: at once, or each chunk a delay
// later, in order, from a thread of its own.
class Outgoing {
 public:
  Outgoing(int to, std::chrono::milliseconds delay) : to_(to), delay_(delay) {
    // A writer thread exists only when there is a positive delay; whether writer_ is joinable is
    // what send and finish test.
    if (delay_.count() > 0) writer_ = std::thread([this] { run(); });
  }
  ~Outgoing() { finish(false); }

  // False when the other end is gone.
  bool send(const char* data, size_t size) {
    if (!writer_.joinable()) return writeAll(to_, data, size);
    std::lock_guard<std::mutex> lock(mutex_);
    // The due time is stamped when the chunk is queued, so chunks keep their spacing: with a 50 ms
    // delay, chunks queued at 0 and 10 ms go out at 50 and 60 ms.
    queue_.push_back({Clock::now() + delay_, std::string(data, size)});
    ready_.notify_one();
    // failed_ reflects only earlier writes; a failure of this chunk shows up on a later call.
    return !failed_;
  }

  // Ends the writer: once what was sent has gone out (drain), or at once,
  // dropping the rest (a cut).
  void finish(bool drain) {
    if (!writer_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finishing_ = true;
      dropping_ = !drain;
      ready_.notify_one();
    }
    writer_.join();
  }

 private:
  struct Chunk {
    Clock::time_point due;
    std::string bytes;
  };

  void run() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !queue_.empty() || finishing_; });
      // When draining, the loop keeps sending until the queue is empty and then returns; when
      // dropping, it returns at once and leaves chunks queued.
      if (dropping_ || queue_.empty()) return;
      Chunk chunk = std::move(queue_.front());
      queue_.pop_front();
      // Unlocking before the sleep and the write lets send keep queueing meanwhile.
      lock.unlock();
      std::this_thread::sleep_until(chunk.due);
      if (!writeAll(to_, chunk.bytes.data(), chunk.bytes.size())) {
        lock.lock();
        failed_ = true;
        return;
      }
    }
  }

  int to_;
  std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Chunk> queue_;
  bool finishing_ = false;
  bool dropping_ = false;
  bool failed_ = false;
  std::thread writer_;
};

// The client's capability flag that asks for several statements at once
// (CLIENT_MULTI_STATEMENTS, bit 16): in the login packet, after the 4-byte
// packet header, the flags stand least significant byte first.
constexpr size_t kMultiStatementsByte = 4 + 2;
// Bit 16 sits in the third flags byte (16 / 8 = 2), at bit 16 % 8 = 0, so the byte is 4 + 2 = 6
// and the mask is 0x01.
constexpr unsigned char kMultiStatementsBit = 0x01;

}  // namespace

// Delegates with default options except the server port.
TcpProxy::TcpProxy(int serverPort) : TcpProxy([serverPort] {
  TcpProxyOptions options;
  options.serverPort = serverPort;
  return options;
}()) {}

TcpProxy::TcpProxy(TcpProxyOptions options) : options_(std::move(options)) {
  // A bad server address throws here rather than later in each relay thread.
  ipv4(options_.serverAddress, options_.serverPort);  // readable, or throws
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = ipv4(options_.listenAddress, options_.listenPort);
  socklen_t length = sizeof address;
  const int on = 1;
  if (listener_ >= 0) {
    // SO_REUSEADDR lets a fixed listenPort be bound again while earlier connections on it are
    // still in TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 128) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) !=
          0) {
    throw std::runtime_error("the proxy cannot listen");
  }
  // With listenPort 0, this reads back the port the kernel chose.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TcpProxy::~TcpProxy() {
  // Releasing wakes any held relays; otherwise they would wait forever and the joins below would
  // hang.
  stopping_ = true;
  release();
  acceptor_.join();
  // The acceptor has been joined, so no relay is added while this loop runs.
  for (std::thread& relay : relays_) relay.join();
  close(listener_);
}

void TcpProxy::cutAfter(size_t bytes, int connections, CutSide side) {
  // A negative count cuts every connection, because takeACut never counts it down; a byte count of
  // 0 disables cutting.
  cutsLeft_ = connections;
  cutSide_ = side;
  cutAfterBytes_ = bytes;
}

std::vector<TcpProxyTrace> TcpProxy::traces() {
  std::lock_guard<std::mutex> lock(mutex_);
  return traces_;
}

void TcpProxy::hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_ = true;
}

bool TcpProxy::waitUntilOnlyAHeldConnection() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns true once at least one connection is held and every open one is held, or false after
  // 60 s.
  return changed_.wait_for(lock, std::chrono::seconds(60),
                           [this] { return held_ > 0 && open_ == held_; });
}

bool TcpProxy::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10),
                           [this] { return open_ == 0; });
}

void TcpProxy::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_ = false;
  changed_.notify_all();
}

void TcpProxy::acceptLoop() {
  pollfd waiting{listener_, POLLIN, 0};
  while (!stopping_) {
    // The 100 ms timeout lets the loop notice stopping_.
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // open_ rises before the relay thread starts, so waitUntilIdle cannot miss a connection that
    // was just accepted.
    ++open_;
    relays_.emplace_back([this, client] { relay(client); });
  }
}

void TcpProxy::relay(int client) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holding_) {
      ++held_;
      changed_.notify_all();
      // A held connection is accepted, but the server is not contacted until release.
      changed_.wait(lock, [this] { return !holding_; });
      --held_;
    }
  }
  // A far network slows the connect's own round trip too.
  if (options_.delay.count() > 0) {
    // Twice the delay stands for the handshake's round trip.
    std::this_thread::sleep_for(2 * options_.delay);
  }
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = ipv4(options_.serverAddress, options_.serverPort);
  if (server >= 0 &&
      connect(server, reinterpret_cast<const sockaddr*>(&address),
              sizeof address) == 0) {
    const int on = 1;
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    pump(client, server);
  }
  if (server >= 0) close(server);
  close(client);
  // The callback runs on the relay thread after both sockets are closed and before open_ drops.
  if (options_.closed) options_.closed();
  std::lock_guard<std::mutex> lock(mutex_);
  --open_;
  changed_.notify_all();
}

// Copies what each side sends to the other until either closes (what is
// under way is delivered first) or the connection is cut (nothing more is
// delivered); with refuseMultiStatements, the client's first packet loses
// its multi-statements flag.
void TcpProxy::pump(int client, int server) {
  Outgoing toServer(server, options_.delay);
  Outgoing toClient(client, options_.delay);
  pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  char buffer[65536];
  bool loginSeen = false;
  bool serverSpoke = false;
  bool cut = false;
  size_t fromClient = 0;
  size_t fromServer = 0;
  bool clientSpoke = false;
  TcpProxyTrace trace;
  // The byte count and side are read once per connection; cutsLeft_ is read only when a cut is
  // due.
  const size_t after = cutAfterBytes_;
  const CutSide side = cutSide_;
  while (!stopping_ && !cut) {
    if (poll(fds, 2, 100) <= 0) continue;
    bool ended = false;
    for (int i = 0; i < 2 && !ended && !cut; ++i) {
      if (fds[i].revents == 0) continue;
      // A read of 0 or less from either side ends both directions.
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        ended = true;
        break;
      }
      if (i == 1) {
        // A server turn begins at its first read or after the client spoke, and its offset is
        // recorded: a greeting of 80 bytes, a login of 100, then a reply gives serverTurns [0, 80]
        // and clientTurns [0].
        if (!serverSpoke || clientSpoke) trace.serverTurns.push_back(fromServer);
        clientSpoke = false;
        serverSpoke = true;
        fromServer += static_cast<size_t>(got);
        // The read that crosses the limit is not forwarded: with a limit of 100 and reads of 60
        // and 50, the total of 110 cuts, and those 50 bytes never arrive.
        cut = side == CutSide::kServer && after != 0 && fromServer > after &&
              takeACut();
        if (cut) break;
      } else {
        // A round trip is counted each time the client sends after the server has spoken.
        if (serverSpoke) ++roundTrips_;
        if (serverSpoke || trace.clientTurns.empty()) {
          trace.clientTurns.push_back(fromClient);
        }
        serverSpoke = false;
        clientSpoke = true;
        fromClient += static_cast<size_t>(got);
        cut = side == CutSide::kClient && after != 0 && fromClient > after &&
              takeACut();
        if (cut) break;
        // Only the client's first read is edited, and only when it is longer than 6 bytes, so the
        // flag byte exists.
        if (!loginSeen) {
          loginSeen = true;
          if (refuseMultiStatements_ &&
              got > static_cast<ssize_t>(kMultiStatementsByte)) {
            buffer[kMultiStatementsByte] &= ~kMultiStatementsBit;
          }
        }
      }
      Outgoing& to = i == 0 ? toServer : toClient;
      if (!to.send(buffer, static_cast<size_t>(got))) ended = true;
    }
    if (ended) break;
  }
  // Queued data is delivered only when the connection ended normally; a cut or a stop drops it.
  toServer.finish(!cut && !stopping_);
  toClient.finish(!cut && !stopping_);
  trace.clientBytes = fromClient;
  trace.serverBytes = fromServer;
  std::lock_guard<std::mutex> lock(mutex_);
  traces_.push_back(std::move(trace));
}

bool TcpProxy::takeACut() {
  // Takes one of the cuts left, unless every connection is cut.
  int left = cutsLeft_;
  // A negative count stays as it is, a positive one is decremented, and zero refuses; on failure
  // compare_exchange_weak reloads left and retries.
  while (left != 0 &&
         !cutsLeft_.compare_exchange_weak(left, left < 0 ? left : left - 1)) {
  }
  if (left == 0) return false;
  // cuts_ counts the connections that were actually cut.
  ++cuts_;
  return true;
}
