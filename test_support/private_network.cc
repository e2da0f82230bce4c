/*
 * Creates a uniquely named network namespace with iproute2 shell commands, brings its loopback
 * device up, and can wire a veth pair whose two ends share a /31 from the benchmarking range.
 * shell runs each command with its error output folded into what it returns, so a failure reports
 * what the tool printed. Commands meant for the inside go through the exec() prefix. connectInside
 * enters the namespace from a short-lived thread, so the calling thread keeps its own namespace.
 * The destructor deletes the namespace, which takes the pair with it, and ignores any error.
 */
#include "test_support/private_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <thread>

std::string shell(const std::string& command) {
  // Folding standard error into the pipe lets the exception below quote what the command printed.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string output;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    output.append(chunk, got);
  }
  // pclose gives the exit status, so any non-zero status throws with everything the command
  // printed.
  if (pclose(pipe) != 0) {
    throw std::runtime_error("'" + command + "' failed: " + output);
  }
  return output;
}

namespace {

// The n-th address of 198.18.0.0/15.
std::string benchmarkingAddress(uint32_t n) {
  in_addr address{};
  address.s_addr = htonl((198u << 24 | 18u << 16) + (n & 0x1ffff));
  return inet_ntoa(address);
}

}  // namespace

PrivateNetwork::PrivateNetwork(Link link) {
  // Unique among the tests of this machine that run at once: the process,
  // and a count of the networks it made.
  static std::atomic<int> made{0};
  // The atomic increment gives concurrent constructors in one process distinct numbers; the first
  // is 0, so its name is the bare pid.
  const int number = made++;
  const std::string id =
      std::to_string(getpid()) + (number > 0 ? "-" + std::to_string(number) : "");
  name_ = "zelkor-" + id;
  try {
    shell("ip netns add " + name_);
  } catch (const std::exception& e) {
    throw std::runtime_error(
        std::string("this test makes a network namespace, which needs root "
                    "and iproute2: ") +
        e.what());
  }
  shell(exec() + " ip link set lo up");
  shell(exec() + " sysctl -q -w net.ipv4.tcp_tw_reuse=0");
  if (link == Link::kNone) return;
  // A point-to-point pair (/31): the test's end, and the end inside. Device
  // names have at most 15 characters.
  const uint32_t pair = (static_cast<uint32_t>(getpid()) * 8 + number) * 2;
  outside_ = benchmarkingAddress(pair);
  inside_ = benchmarkingAddress(pair + 1);
  // With at most 6 pid digits and 2 number digits, a name is at most 12 characters.
  const std::string out = "zko" + std::to_string(getpid() % 1000000) +
                          "-" + std::to_string(number % 100);
  const std::string in = "zki" + std::to_string(getpid() % 1000000) + "-" +
                         std::to_string(number % 100);
  // The peer end is created directly inside the namespace, so only the test's end stays in the
  // host's namespace.
  shell("ip link add " + out + " type veth peer name " + in + " netns " +
        name_);
  shell("ip addr add " + outside_ + "/31 dev " + out);
  shell("ip link set " + out + " up");
  shell(exec() + " ip addr add " + inside_ + "/31 dev " + in);
  shell(exec() + " ip link set " + in + " up");
}

PrivateNetwork::~PrivateNetwork() {
  // The pair goes with the namespace.
  try {
    shell("ip netns delete " + name_);
  } catch (const std::exception&) {
  }
}

std::vector<std::string> PrivateNetwork::prefix() const {
  return {"ip", "netns", "exec", name_};
}

std::string PrivateNetwork::exec() const { return "ip netns exec " + name_; }

int PrivateNetwork::connectInside(int port) const {
  int fd = -1;
  std::thread inside([&] {
    // A thread that enters the namespace leaves the test's own alone.
    const int ns = open(("/run/netns/" + name_).c_str(), O_RDONLY);
    // On failure fd stays -1, so the caller throws.
    if (ns < 0 || setns(ns, CLONE_NEWNET) != 0) return;
    close(ns);
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) !=
        0) {
      close(fd);
      fd = -1;
    }
  });
  // The lambda writes fd by reference, so the join must come before fd is read.
  inside.join();
  if (fd < 0) throw std::runtime_error("cannot connect inside " + name_);
  return fd;
}
