/*
 * Reads the lock lights anew on each call by scanning the LED folder: each entry whose name ends
 * in a lock suffix is mapped to its field, and that light's brightness file decides it.
 * WatchChanges keeps its default, so readers poll.
 */
#include "platform/LockLeds.h"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace raderu {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsLit(const std::filesystem::path& led) {
  std::ifstream in(led / "brightness");
  int brightness = 0;
  return static_cast<bool>(in >> brightness) && brightness > 0;
}

}  // namespace

SysfsLockLeds::SysfsLockLeds(std::filesystem::path folder) : folder_(std::move(folder)) {}

LockLedStates SysfsLockLeds::ReadLockLeds() {
  LockLedStates states;
  std::error_code error;
  // The loop ends at the first iteration error and keeps the states found so far.
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    bool* state = EndsWith(name, "::capslock")     ? &states.caps
                  : EndsWith(name, "::numlock")    ? &states.num
                  : EndsWith(name, "::scrolllock") ? &states.scroll
                                                   : nullptr;
    // Once a lock reads lit, later keyboards' files for it are not opened, because one lit light
    // is enough.
    if (state != nullptr && !*state) *state = IsLit(it->path());
  }
  return states;
}

}  // namespace raderu
