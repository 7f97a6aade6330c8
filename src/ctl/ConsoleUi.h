#pragma once
// The window side of the profile store's pipelines in radeructl. There is no window: a
// message box becomes a line on standard error, a question is answered with its default
// button (No) without waiting for anyone, and the panels, menus and private messages have
// nothing to show.
#include "ctl/Console.h"
#include "platform/MainWindowLink.h"
#include "platform/UserPrompts.h"
#include "profiles/StoreUi.h"

namespace raderu::ctl {

class ConsoleUi final : public StoreUi, public UserPrompts, public MainWindowLink {
 public:
  explicit ConsoleUi(Console& console) : console_(console) {}

  // StoreUi: no panel, no key setting dialog, no profile manager, no tray.
  void RefreshPanel() override {}
  bool IsKeyDialogOpen() override { return false; }
  bool ProfileManagerHasChanges() override { return false; }
  void SelectProfileManagerRow(int) override {}
  // A restore the keyboard did not take leaves the store modified; the command reports it.
  bool IsModified() override { return modified_; }
  void SetModified(bool on) override { modified_ = on; }
  // Only a Yes to the switch question asks for Apply, and every question is answered No.
  void RunApply() override {}
  void RebuildProfileMenu() override {}
  void HideMainWindow() override {}
  bool WaitForInitDone(std::chrono::milliseconds) override { return true; }
  void SetTrayIcon(int) override {}

  PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view caption, PromptKind kind,
                          bool topmost) override;

  intptr_t Send(uint32_t, uint32_t, intptr_t) override { return 0; }
  void Post(uint32_t, uint32_t, intptr_t) override {}

 private:
  Console& console_;
  bool modified_ = false;
};

}  // namespace raderu::ctl
