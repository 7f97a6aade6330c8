#pragma once
// The self-check of `radeructl diagnose`, over a loaded link: six steps in order, the first
// failure ends the run. Read-only unless the write test is asked for; that writes one byte
// with the value it already has.
#include <filesystem>
#include <string>
#include <vector>

#include "ctl/DiagnoseReport.h"
#include "device/DeviceLink.h"
#include "zurazid/Zurazid.h"

namespace raderu::ctl {

inline constexpr int kRoundTripReads = 20;

struct DiagnoseOptions {
  std::filesystem::path libraryPath;
  LinkLoadResult load = LinkLoadResult::kReady;  // of the link given
  bool writeTest = false;
  // Where an installed udev rule is looked for.
  std::vector<std::filesystem::path> udevRuleFolders = {
      "/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d",
      "/usr/local/lib/udev/rules.d"};
};

DiagnoseReport RunDiagnosis(CDeviceLink& link, const DiagnoseOptions& options);

// Step 2 on a description of the system: every interface found, and the udev advice when
// this user may not open the nodes the program uses.
DiagnoseStep CheckInterfaces(const ZurazidDiagnosis& diagnosis,
                             const std::vector<std::filesystem::path>& udevRuleFolders);

// The commands (as the README gives them) that install and apply the udev rule.
const std::vector<std::string>& UdevRuleCommands();

}  // namespace raderu::ctl
