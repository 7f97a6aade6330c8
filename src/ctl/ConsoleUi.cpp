/*
 * Turns a prompt into a standard error line and answers at once: kOk prompts OK, others No.
 */
#include "ctl/ConsoleUi.h"

namespace raderu::ctl {

PromptAnswer ConsoleUi::ShowPrompt(std::u16string_view text, std::u16string_view, PromptKind kind,
                                   bool) {
  console_.Message(text);
  return kind == PromptKind::kOk ? PromptAnswer::kOk : PromptAnswer::kNo;
}

}  // namespace raderu::ctl
