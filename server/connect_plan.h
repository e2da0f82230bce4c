// How a run reaches its server, decided once from config.txt's host and
// password words and the option files: where it connects (and where the
// port or socket came from), whether the server is on this machine, one
// connection or one per statement, TLS, and where the password comes
// from. The connections carry the plan out; the stops and
// the run's lines only explain it.
//
// A server on this machine is reached as the tool has always reached it: a
// connection per statement, TLS only when the option files ask for it. A
// server on another machine is reached over one connection, encrypted
// whenever the server offers TLS, unless the option files say otherwise
// (skip-single-connection, skip-ssl).
#ifndef ZELKOR_SERVER_CONNECT_PLAN_H_
#define ZELKOR_SERVER_CONNECT_PLAN_H_

#include <memory>
#include <optional>
#include <string>

#include "base/outcome.h"
#include "config/connection_values.h"
#include "config/option_files.h"
#include "server/connect_problem.h"
#include "server/host_word.h"

struct ConnectPlan {
  ServerAddress address;  // as the host word says it
  ConnectTarget target;   // where the connect goes, and why there
  // A local socket, "localhost", or an address (after name resolution)
  // that is a loopback one.
  bool thisMachine = true;
  // One connection carries the run: single-connection, or unset for a
  // server on another machine.
  bool singleConnection = false;
  // Ask for TLS: the option files' settings, or unasked for a server on
  // another machine. Asked for so, it is used when the server offers it,
  // and required only when the certificate is checked.
  bool tls = false;
  // TLS was asked for because the server is on another machine, not by a
  // setting.
  bool tlsUnasked = false;
  // The server's certificate is checked (ssl-ca, ssl-capath or
  // ssl-verify-server-cert).
  bool certificateChecked = false;
  // config.txt's password word is "&" and an option file holds a password
  // (here): the connect gives none, so that the library takes the files',
  // as every MySQL client does when none is given. Otherwise the password
  // is config.txt's, and "&" with no password in the files is none.
  std::optional<OptionSource> passwordFromOptionFile;
  // The option files' settings the plan was made from: the connections and
  // the words of a failed connect take them from here, never read again.
  std::shared_ptr<const ClientOptionSettings> files;
};

// Where a connect to address goes, decided once for the connect and for
// the words of one that failed, as every MySQL client decides it: the port
// or socket of config.txt's host word, else the option files' (as the
// library takes them), else MYSQL_TCP_PORT or MYSQL_UNIX_PORT, else the
// client library's default; and where the port or socket came from.
ConnectTarget connectTarget(const ServerAddress& address,
                            const ClientOptionSettings& files);

// The plan, or, before any connect, why there can be none: a refused option
// file (the library must never read one that its reader would loop on) or
// a host word that cannot be read.
Outcome<ConnectPlan, ConnectProblem> planConnection(
    const WebmapConnectionValues& values, const ClientOptionSettings& files);

// The run's lines for the settings that weaken a check (see kSettings):
// skip-ssl only towards a server on another machine, which would otherwise
// get TLS; the publish- settings only where the run publishes the page.
std::string weakenedCheckLines(const ConnectPlan& plan, bool publishing);

#endif  // ZELKOR_SERVER_CONNECT_PLAN_H_
