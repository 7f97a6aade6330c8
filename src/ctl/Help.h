#pragma once
// The texts of --help and the usage text that follows a usage error.
#include <string_view>

#include "ctl/CommandLine.h"

namespace raderu::ctl {

// Shown with a usage error, on standard error.
std::string_view UsageText();
// `radeructl --help` (kNone) and `radeructl COMMAND --help`.
std::string_view HelpText(Command command);

}  // namespace raderu::ctl
