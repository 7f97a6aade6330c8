/*
 * Turns the command-line arguments into the two start options.
 */
#include "app/StartOptions.h"

#include "platform/ProcessList.h"

namespace raderu {

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
  StartOptions options;
  // Each argument is matched whole, ignoring case; repeats change nothing, and unknown arguments
  // are ignored.
  for (const std::string& argument : arguments) {
    if (EqualsIgnoringCase(argument, "/Kill")) options.kill = true;
    if (EqualsIgnoringCase(argument, "/Start")) options.start = true;
  }
  return options;
}

}  // namespace raderu
