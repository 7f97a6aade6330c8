#pragma once
// Message boxes asked for by the core. The text is already resolved (a language text, or
// one of the few fixed texts); the window shows it, tests record it.
#include <string_view>

namespace raderu {

enum class PromptKind { kOk, kYesNoDefaultNo };
enum class PromptAnswer {
  kOk,
  kYes,
  kNo,
  kClosed,  // the end of the program closed it (or it was asked for after): do nothing more
};

// From a notification thread (a presence run) only kOk prompts are asked for: the window
// shows them on its own thread and returns kOk at once, without that thread waiting for the
// user (MainWindowLink's rule).
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  virtual PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view caption,
                                  PromptKind kind, bool topmost) = 0;
};

}  // namespace raderu
