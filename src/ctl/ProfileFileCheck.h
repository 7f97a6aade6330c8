#pragma once
// The check radeructl makes of a profile file before it reads or restores it: the check a
// restore makes (the header), and then whether the file really holds what its header says.
#include <filesystem>
#include <string>

#include "platform/UserPrompts.h"
#include "profiles/ProfileStore.h"

namespace raderu::ctl {

struct FileCheck {
  bool valid = false;
  std::string reason;  // why not, in plain words
};

// Checks the file and, when it is valid, loads it into `store` (the caller's own store;
// the file is only read). Only a regular file is opened, so a pipe or a device never
// blocks the check. A malformed header shows "PROFILE_FORMAT_ERROR" through `prompts`, as a
// restore in the window does.
FileCheck CheckAndLoadProfileFile(const std::filesystem::path& path, UserPrompts& prompts,
                                  ProfileStore& store);

}  // namespace raderu::ctl
