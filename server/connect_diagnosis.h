// What a run can find out about a connect that failed, beyond the client
// library's error: the address it tried and where that came from, a TLS
// file setting that names nothing usable, the server's certificate, and the
// limit an account ran into. Facts only: the stops make the words.
#ifndef ZELKOR_SERVER_CONNECT_DIAGNOSIS_H_
#define ZELKOR_SERVER_CONNECT_DIAGNOSIS_H_

#include <optional>
#include <string>

#include "config/option_files.h"
#include "server/connect_problem.h"

// The first TLS file setting (ssl-ca, ssl-capath, ssl-cert, ssl-key) that
// names a file the library cannot use, or nothing.
std::optional<TlsFileFault> faultyTlsFile(const ClientOptionSettings& files);

// The number in a server's "(current value: N)", or 0.
long limitNamed(const std::string& error);

// Adds what can be found out to problem, whose failure, error and host are
// set: over TCP this may open one connection of its own to the server
// (never logging in).
void diagnoseConnectFailure(ConnectProblem& problem, const ConnectTarget& tried,
                            const ClientOptionSettings& files);

#endif  // ZELKOR_SERVER_CONNECT_DIAGNOSIS_H_
