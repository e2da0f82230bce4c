// A network namespace of a test's own, with its loopback device up, deleted
// with everything in it at the end. Made with a veth pair, it also stands
// for another machine: an address inside it that the test's process reaches
// over the pair, as a server elsewhere is reached, not over loopback.
// Needs root and iproute2.
#ifndef ZELKOR_TEST_SUPPORT_PRIVATE_NETWORK_H_
#define ZELKOR_TEST_SUPPORT_PRIVATE_NETWORK_H_

#include <string>
#include <vector>

// Runs a shell command; returns its standard output, or throws with what it
// said when it fails.
std::string shell(const std::string& command);

class PrivateNetwork {
 public:
  enum class Link { kNone, kVethPair };
  explicit PrivateNetwork(Link link = Link::kNone);
  ~PrivateNetwork();
  PrivateNetwork(const PrivateNetwork&) = delete;
  PrivateNetwork& operator=(const PrivateNetwork&) = delete;

  // Words to put before a command that runs inside ("ip netns exec NAME").
  std::vector<std::string> prefix() const;
  std::string exec() const;

  // With a veth pair: the address inside (a server there listens on it),
  // and the test's end of the pair (where the tool's connections come
  // from). Both in 198.18.0.0/15, the range kept for such tests.
  const std::string& insideAddress() const { return inside_; }
  const std::string& outsideAddress() const { return outside_; }

  // Opens a TCP connection to 127.0.0.1:port from inside the namespace and
  // returns its descriptor.
  int connectInside(int port) const;

 private:
  std::string name_;
  std::string inside_;
  std::string outside_;
};

#endif  // ZELKOR_TEST_SUPPORT_PRIVATE_NETWORK_H_
