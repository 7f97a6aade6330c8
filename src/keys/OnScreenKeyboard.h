#pragma once
// The desktop's on-screen keyboard, started from the key setting dialog.

namespace raderu {

// Starts the first on-screen keyboard program installed (onboard, florence) unless the one
// started before still runs. False when none is installed or it could not be started.
bool StartOnScreenKeyboard();

}  // namespace raderu
