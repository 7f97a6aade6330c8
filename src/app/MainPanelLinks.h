#pragma once
// What the keyboard panel and the lighting panel need of the main window, each as an object
// of its own that the main window owns and wires: the panels reach the store, the keyboard
// worker and the rest of the window through these, never through the window itself.
// Window's thread only.
#include <functional>
#include <mutex>

#include "keys/KeyPanelHost.h"
#include "keys/StoreEdits.h"
#include "lighting/LightingPanelHost.h"

namespace raderu {

class AppSession;
class CRaderuDlg;

class KeyPanelLink final : public KeyPanelHost {
 public:
  KeyPanelLink(AppSession& session, CRaderuDlg& window);

  StoreEdits& Edits() override { return edits_; }
  int CurrentProfile() override;
  int CurrentBank() override;
  bool IsLightingView() override;
  bool ColourView() override;
  void SetModified(bool on) override;
  void ApplyFlip() override;
  void OpenForKey(int controlId) override;
  void PaintKey(int controlId) override;
  UserPrompts& Prompts() override;

 private:
  AppSession& session_;
  CRaderuDlg& window_;
  StoreEdits edits_;
};

class LightingPanelLink final : public LightingPanelHost {
 public:
  LightingPanelLink(AppSession& session, CRaderuDlg& window) : session_(session), window_(window) {}

  CPngButton* KeyButton(int controlId) override;
  void ClearKeyLooks() override;
  void ShowKeyAssignments() override;
  void ShowReportRate() override;
  int KeyboardProfile() override;
  int SelectKeyboardProfile(int profile) override;
  void LightingViewChanged() override;
  bool KeyboardBusy() override;
  void TellUser(std::u16string_view text) override;
  void RunKeyboardJob(std::function<int()> work, std::function<void(int)> then) override;
  bool HoldWhileWriting(std::function<void()> input) override;

 private:
  AppSession& session_;
  CRaderuDlg& window_;
};

}  // namespace raderu
