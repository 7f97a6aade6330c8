// CRaderuDlg: the lighting panel it hosts, and what the panel needs of the main window
// (LightingPanelHost).
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"

namespace raderu {

// After the key buttons and the report-rate buttons: the panel paints the first and shows
// the second. From here on it is the lighting model's view and the window's lighting hook.
void CRaderuDlg::PlaceLightingPanel() {
  lightingPanel_ = std::make_unique<CLightingPanel>(*this, *this, session_.LightingModel(),
                                                    SkinFile(), SkinFolder());
  for (const auto& [id, control] : lightingPanel_->Controls()) AddControl(id, control);
  SetLightingHook(lightingPanel_.get());
}

CPngButton* CRaderuDlg::KeyButton(int controlId) {
  return panel_ ? panel_->Button(controlId) : nullptr;
}

void CRaderuDlg::ShowKeyAssignments() {
  if (!panel_) return;
  std::lock_guard lock(StoreLock());
  panel_->RefreshPanel();
}

void CRaderuDlg::ShowReportRate() {
  if (ratePanel_) ratePanel_->RefreshReportRate();
}

int CRaderuDlg::KeyboardProfile() {
  return GetCurrentProfile(session_.Link());
}

int CRaderuDlg::SelectKeyboardProfile(int profile) {
  return SwitchProfile(session_.Context(), profile);
}

void CRaderuDlg::LightingViewChanged() {
  UpdatePreviewTimer();
}

}  // namespace raderu
