/*
 * Forwards each panel request to the main window, the session's keyboard link or the shared app
 * state, so the panels never hold the window itself. The keyboard-panel link answers profile, bank
 * and view questions and passes edits and dialog opening on. The lighting-panel link reaches the
 * keyboard and report-rate panels when they exist, switches profiles, and sends its keyboard
 * writes through the window's job queue as lighting jobs.
 */
#include "app/MainPanelLinks.h"

#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"

namespace raderu {

// ---- The keyboard panel -----------------------------------------------------------------------

KeyPanelLink::KeyPanelLink(AppSession& session, CRaderuDlg& window)
    : session_(session), window_(window), edits_(session.Store()) {}

int KeyPanelLink::CurrentProfile() {
  return session_.Link().Values().currentProfile.load();
}

int KeyPanelLink::CurrentBank() {
  return session_.Link().CurrentBank();
}

bool KeyPanelLink::IsLightingView() {
  // The lighting panel may not be plugged in yet; without it the keyboard panel is never in the
  // lighting view.
  const LightingHook* lighting = window_.LightingPanelHook();
  return lighting != nullptr && lighting->IsLightingView();
}

bool KeyPanelLink::ColourView() {
  return TheAppState().colourView.load();
}

void KeyPanelLink::SetModified(bool on) {
  window_.SetModified(on);
}

void KeyPanelLink::ApplyFlip() {
  window_.ApplyFlip();
}

void KeyPanelLink::OpenForKey(int controlId) {
  window_.OpenKeyDialog(controlId);
}

void KeyPanelLink::PaintKey(int controlId) {
  if (LightingHook* lighting = window_.LightingPanelHook()) lighting->PaintKey(controlId);
}

UserPrompts& KeyPanelLink::Prompts() {
  // The window itself answers the panel's questions to the user.
  return window_;
}

// ---- The lighting panel -----------------------------------------------------------------------

CPngButton* LightingPanelLink::KeyButton(int controlId) {
  // The keyboard panel may not exist; the lighting panel then gets null and must skip the key.
  CKeyboardPanel* panel = window_.KeyboardPanel();
  return panel != nullptr ? panel->Button(controlId) : nullptr;
}

void LightingPanelLink::ClearKeyLooks() {
  if (CKeyboardPanel* panel = window_.KeyboardPanel()) panel->ClearKeyLooks();
}

void LightingPanelLink::ShowKeyAssignments() {
  CKeyboardPanel* panel = window_.KeyboardPanel();
  if (panel == nullptr) return;
  // The panel reads the key assignments from the store while holding the store's lock, the same
  // lock other store users take.
  std::lock_guard lock(StoreLock());
  panel->RefreshPanel();
}

void LightingPanelLink::ShowReportRate() {
  if (CReportRatePanel* rates = window_.ReportRatePanel()) rates->RefreshReportRate();
}

int LightingPanelLink::KeyboardProfile() {
  return GetCurrentProfile(session_.Link());
}

int LightingPanelLink::SelectKeyboardProfile(int profile) {
  return SwitchProfile(session_.Context(), profile);
}

void LightingPanelLink::LightingViewChanged() {
  window_.UpdatePreviewTimer();
}

bool LightingPanelLink::KeyboardBusy() {
  // Answers from the window's own applying state, not from the job queue.
  return window_.Applying();
}

void LightingPanelLink::TellUser(std::u16string_view text) {
  // A message posts from any thread (the keyboard worker too) and needs no answer.
  window_.ShowPrompt(text, u"", PromptKind::kOk, false);
}

void LightingPanelLink::RunKeyboardJob(std::function<int()> work, std::function<void(int)> then) {
  // Lighting writes share the queue with every other keyboard job, so one waits behind a running
  // apply; `then` gets the work's result on the window's thread.
  window_.Jobs().Run(KeyboardJob::kLighting, std::move(work), std::move(then));
}

bool LightingPanelLink::HoldWhileWriting(std::function<void()> input) {
  // True means the input was kept to run after the queued jobs. False means nothing is under way
  // and the caller acts now.
  return window_.Jobs().Hold(std::move(input));
}

}  // namespace raderu
