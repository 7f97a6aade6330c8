#pragma once
// The desktop's on-screen keyboard, started from the key setting dialog.

namespace raderu {

enum class OnScreenKeyboardStart { kStarted, kAlreadyRunning, kNoneInstalled };

// Starts the first on-screen keyboard program installed (onboard, florence) unless the one
// started before still runs.
OnScreenKeyboardStart StartOnScreenKeyboard();

}  // namespace raderu
