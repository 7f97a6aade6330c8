#pragma once
// The profile switching by application (platform/AutoSwitchRules.h) in the program's
// settings key, section "AutoSwitch" of $XDG_CONFIG_HOME/Dedaziz.conf: the window and
// radeructl each read it when they need it, so a change by one reaches the other's next read.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/AutoSwitchRules.h"

namespace raderu {

// What is kept; the defaults (off, no rules) when nothing is or the file is not used.
AutoSwitchSettings LoadAutoSwitch();
// Replaces what is kept; false when the settings file is not used (`problem` then says why,
// when given) or could not be written.
bool SaveAutoSwitch(const AutoSwitchSettings& settings,
                    std::optional<std::string>* problem = nullptr);
// The file LoadAutoSwitch reads (for a watch on its changes); empty without a home.
std::filesystem::path AutoSwitchFile();

}  // namespace raderu
