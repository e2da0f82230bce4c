// What each system's network naming gives (network_posix.cc,
// network_windows.cc).
#ifndef ZELKOR_PLATFORM_NETWORK_H_
#define ZELKOR_PLATFORM_NETWORK_H_

#include <optional>
#include <string>

// The TCP port of a service named in the system's services list ("mysql"
// is 3306), or nothing.
std::optional<unsigned> tcpServicePort(const std::string& name);

// The client library reaches a server named "localhost" (or not named)
// through a local socket: on Linux. On Windows it goes over TCP to the
// loopback address.
bool localhostMeansSocket();

// Starts the system's network functions where a process must (Windows:
// they answer only once it has; the client library starts them again for
// itself); whether they answer.
bool startNetwork();

// Whether host names this machine: "localhost", or a name or address whose
// every address is a loopback one (127.0.0.0/8, ::1, or 127.x written as
// an IPv6 address). A name that cannot be resolved is not this machine.
bool namesThisMachine(const std::string& host);

#endif  // ZELKOR_PLATFORM_NETWORK_H_
