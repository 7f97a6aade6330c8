// radeructl: the command-line front end of Raderu, for scripts, backups and diagnosis.
#include <iostream>
#include <string_view>
#include <vector>

#include "ctl/Commands.h"
#include "ctl/ExitCodes.h"
#include "ctl/Help.h"
#include "ctl/LanguageChoice.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
  using namespace raderu::ctl;
  // Skips argv[0], the program name.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParseResult parsed = ParseCommandLine(arguments);
  Console console(std::cout, std::cerr, parsed.line.json);

  if (parsed.status == ParseStatus::kUsage) {
    console.Message(parsed.message);
    std::cerr << UsageText();
    return kExitUsage;
  }
  // Help and version are answered before a refused parse is reported, so `--help` still prints
  // help on a command line that would be refused. Only a usage error comes first.
  if (parsed.line.help) {
    std::cout << HelpText(parsed.line.command);
    return kExitOk;
  }
  if (parsed.line.version) {
    std::cout << "radeructl " << raderu::ProgramVersion() << "\n";
    return kExitOk;
  }
  if (parsed.status == ParseStatus::kRefused) {
    console.Message(parsed.message);
    return kExitRefused;
  }
  // Kept until main returns, so the language choice stays in force for the whole of RunCommand.
  const LanguageChoice language(console);
  const int code = RunCommand(parsed.line, console);
  // Flushes standard output before the exit code is returned.
  std::cout.flush();
  return code;
}
