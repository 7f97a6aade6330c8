#pragma once
// A profile file made from the keyboard's own memory: what every attach rebuilds the store
// from (through the working file).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "device/DeviceLink.h"
#include "platform/FileReplace.h"

namespace raderu {

// Reads the three key maps and the macro area and writes them to `path` as a profile file:
// blocks 0–2 decoded from the key maps against the keyboard's default key map, block 3
// zero, the macros decoded from the area, no texts. Needs the current profile to be known
// (0–3). Everything is read before anything is written: on any failure the file at `path`
// is left as it was. 1 when the file was written, 0 otherwise; `written`, when given, gets
// why the file was not written (kNone when it was not reached: the keyboard failed).
// A file that already holds exactly these bytes (a regular file) is left as it is and
// counts as written: most attaches find the keyboard as the working file describes it.
// `fileBytes`, when given, gets the file's bytes when 1 is returned, so that the caller
// need not read the file back.
int BuildProfileFileFromKeyboard(const std::filesystem::path& path, CDeviceLink& link,
                                 ReplaceResult* written = nullptr,
                                 std::vector<uint8_t>* fileBytes = nullptr);

}  // namespace raderu
