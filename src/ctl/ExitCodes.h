#pragma once
// The exit codes of radeructl.
namespace raderu::ctl {

inline constexpr int kExitOk = 0;
// The keyboard, a file or an argument was refused (the reason is on standard error).
inline constexpr int kExitRefused = 1;
// The command line is malformed (the usage text follows the reason).
inline constexpr int kExitUsage = 2;
// No keyboard present, or the device-service library could not be used.
inline constexpr int kExitNoKeyboard = 3;

}  // namespace raderu::ctl
