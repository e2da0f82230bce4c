/*
 * Turns the config's host word and the option-file settings into a ConnectPlan, or into a
 * ConnectProblem that names the host word. An option-file fault is checked before the host word is
 * read.
 */
#include "webmap/connect_plan.h"

#include "platform/network.h"
#include "webmap/connect_diagnosis.h"

Outcome<ConnectPlan, ConnectProblem> planConnection(
    const std::string& hostWord, const ClientOptionSettings& files) {
  using Planned = Outcome<ConnectPlan, ConnectProblem>;
  ConnectProblem problem;
  problem.host = hostWord;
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
  // A non-TCP target, such as a socket, always counts as this machine.
  plan.thisMachine = !plan.target.tcp || namesThisMachine(plan.target.host);
  // Unless the option file says otherwise, a remote server gets a single connection and this
  // machine does not.
  plan.singleConnection = files.singleConnection.value_or(!plan.thisMachine);
  plan.certificateChecked = files.trustNamed || files.verifyServerCert;
  plan.tls = files.tls;
  // For a remote server, TLS is switched on unless the options asked for it or refused it;
  // tlsUnasked records that it was switched on this way.
  if (!plan.thisMachine && !files.tls && !files.tlsRefused) {
    plan.tls = true;
    plan.tlsUnasked = true;
  }
  return plan;
}
