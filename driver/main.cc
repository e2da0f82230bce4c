// Entry point of the Zelkor Generator. Command-line arguments are ignored:
// config.txt in the working directory is the tool's only source of settings.
#include <iostream>
#include <string>

#include "driver/generator.h"
#include "platform/process.h"
#include "runlog/run_log.h"

int main(int argc, char** argv) {
  // Each line goes out as it is written, also into a pipe or a file: a run
  // that is killed leaves in the log how far it got.
  sendStandardOutputLineByLine();
  writeUtf8ToConsole();
  const std::vector<std::string> arguments = programArguments(argc, argv);
  // Where a script asks for a log, every line below goes to it as well.
  const std::unique_ptr<LoggedOutput> logged =
      logOutputWhereAsked(std::cout, std::cerr);
  if (!arguments.empty()) {
    std::cerr << ignoredArgumentsLine(arguments, generatorGuide());
  }
  return runGenerator(std::cout, std::cerr);
}
