/*
 * Decides once, before any connect, how a run reaches its server. planConnection stops on a faulty
 * option file, then on an unreadable host word. Only then does it ask connectTarget where the
 * connect goes and where the port or socket came from. The flags for this machine, one connection,
 * TLS and the password follow from that target, and the plan keeps a shared copy of the settings
 * that weakenedCheckLines reads later.
 */
#include "server/connect_plan.h"

#include <mariadb_version.h>

#include <cstdlib>

#include "platform/network.h"

ConnectTarget connectTarget(const ServerAddress& address,
                            const ClientOptionSettings& files) {
  // As every MySQL client decides it: config.txt's host word (the command
  // line of other clients), then the option files, then MYSQL_TCP_PORT or
  // MYSQL_UNIX_PORT, then the client library's default.
  ConnectTarget target;
  target.tcp = isTcp(address);
  // No host is "localhost" to the connect, also with a socket path.
  target.host = address.host.empty() ? "localhost" : address.host;
  if (target.tcp) {
    target.port = address.port;
    // A port in the host word wins, and nothing else is read.
    if (target.port != 0) {
      target.source = AddressSource::kConfigurationFile;
      return target;
    }
    if (const OptionValue* port = files.value("port")) {
      // The library reads the number as atoi does; 0 is no port.
      target.port = static_cast<unsigned>(std::atoi(port->value.c_str()));
      target.source = AddressSource::kOptionFile;
      target.option = port->source;
    }
    // An option port that atoi reads as 0, such as port=abc, falls through to MYSQL_TCP_PORT and
    // then to MARIADB_PORT.
    if (target.port == 0 &&
        (target.port = portFromEnvironment("MYSQL_TCP_PORT")) != 0) {
      target.source = AddressSource::kEnvironment;
      target.variable = "MYSQL_TCP_PORT";
    }
    if (target.port == 0) {
      target.port = MARIADB_PORT;
      target.source = AddressSource::kLibraryDefault;
    }
    return target;
  }
  // The socket follows the same order; an empty MYSQL_UNIX_PORT is passed over like an unset one.
  target.socket = address.socket;
  if (!target.socket.empty()) {
    target.source = AddressSource::kConfigurationFile;
  } else if (const OptionValue* socket = files.value("socket")) {
    target.socket = socket->value;
    target.source = AddressSource::kOptionFile;
    target.option = socket->source;
  } else if (const char* variable = std::getenv("MYSQL_UNIX_PORT");
             variable != nullptr && *variable != '\0') {
    target.socket = variable;
    target.source = AddressSource::kEnvironment;
    target.variable = "MYSQL_UNIX_PORT";
  } else {
    target.socket = MARIADB_UNIX_ADDR;
    target.source = AddressSource::kLibraryDefault;
  }
  return target;
}

Outcome<ConnectPlan, ConnectProblem> planConnection(
    const WebmapConnectionValues& values, const ClientOptionSettings& files) {
  const std::string& hostWord = values.host;
  using Planned = Outcome<ConnectPlan, ConnectProblem>;
  ConnectProblem problem;
  problem.host = hostWord;
  // A refused option file is reported before the host word is read, so it wins even when both are
  // wrong.
  if (files.fault) {
    problem.failure = ConnectFailure::kOptionFile;
    problem.optionFile = files.fault;
    return Planned::failed(problem);
  }
  const Outcome<ServerAddress, HostWordFault> read = readHostWord(hostWord);
  if (!read.ok()) {
    problem.failure = ConnectFailure::kFinal;
    problem.hostWord = read.failure();
    return Planned::failed(problem);
  }
  ConnectPlan plan;
  plan.address = read.value();
  plan.target = connectTarget(plan.address, files);
  plan.thisMachine = !plan.target.tcp || namesThisMachine(plan.target.host);
  // An explicit single-connection setting decides; otherwise a server elsewhere gets one
  // connection, and this machine one per statement.
  plan.singleConnection = files.singleConnection.value_or(!plan.thisMachine);
  plan.certificateChecked = files.trustNamed || files.verifyServerCert;
  plan.tls = files.tls;
  // TLS is added for a server elsewhere only when the files neither ask for it nor refuse it, and
  // tlsUnasked records that no setting asked.
  if (!plan.thisMachine && !files.tls && !files.tlsRefused) {
    plan.tls = true;
    plan.tlsUnasked = true;
  }
  // Only "&" leaves config.txt's password empty.
  if (values.password.empty()) plan.passwordFromOptionFile = files.password;
  plan.files = std::make_shared<const ClientOptionSettings>(files);
  return plan;
}

std::string weakenedCheckLines(const ConnectPlan& plan, bool publishing) {
  std::string lines;
  if (!plan.files) return lines;
  for (const auto& [entry, source] : plan.files->weakened()) {
    const std::string name = entry->name;
    const bool refusesTls = name == "skip-ssl" || name == "disable-ssl";
    // skip-ssl and disable-ssl get a line only for a server elsewhere whose files refuse TLS, and
    // entries of the tool's own group only when publishing.
    if (refusesTls && (plan.thisMachine || !plan.files->tlsRefused)) continue;
    if (entry->groups == SettingGroups::kOwnGroup && !publishing) continue;
    lines += weakenedCheckLine(*entry, source.file, source.line);
  }
  return lines;
}
