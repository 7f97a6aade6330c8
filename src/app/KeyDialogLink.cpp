/*
 * Bridges the key-assignment composite dialog to the main window and the session. The constructor
 * builds the dialog with this object as its callbacks and registers itself as the window's
 * key-dialog route. The destructor unregisters it first and then closes the dialog. Each callback
 * answers from the window's keyboard panel or from the session link's values, and the window
 * itself serves as the prompts.
 */
#include "app/KeyDialogLink.h"

#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "keys/CompositeDialog.h"
#include "keys/KeyboardPanel.h"
#include "keys/PanelKeys.h"
#include "keys/PanelRecords.h"
#include "platform/qt/QtSettingsKey.h"
#include "profiles/StoreLocks.h"
#include "skin/PngButton.h"

namespace raderu {

CKeyDialogLink::CKeyDialogLink(CRaderuDlg& window, AppSession& session)
    : window_(window),
      session_(session),
      edits_(session.Store()),
      settings_(OpenApplicationSettings()) {
  // The dialog receives edits_ and settings_.get(), so both are made in the initializer list
  // before the dialog is built here.
  dialog_ = std::make_unique<Raderu_DlgComposite>(
      Raderu_DlgComposite::Links{session.Paths().compositeSkinFile, session.Paths().skinFolder,
                                 edits_, *this, settings_.get(), &window});
  window_.SetKeyDialogRoute(this);
}

CKeyDialogLink::~CKeyDialogLink() {
  window_.SetKeyDialogRoute(nullptr);
  dialog_->CloseIfOpen();
}

bool CKeyDialogLink::IsOpen() const {
  return dialog_->IsOpen();
}

void CKeyDialogLink::Close() {
  dialog_->CloseIfOpen();
}

void CKeyDialogLink::OpenForKey(int controlId) {
  dialog_->OpenForKey(controlId);
}

void CKeyDialogLink::OnLanguage(int languageIndex) {
  dialog_->OnLanguage(languageIndex);
}

int CKeyDialogLink::RecordIndexOfButton(int controlId) {
  // A G position (index 0 or more) maps to a record in the session's current bank. Otherwise a
  // panel key maps to its catalogue row. A control that is neither gives -1.
  const int gPosition = GPositionOfControl(controlId);
  if (gPosition >= 0) return GKeyRecordIndex(gPosition, session_.Link().CurrentBank());
  const PanelKeyButton* key = PanelKeyButtonOfControl(controlId);
  return key == nullptr ? -1 : CatalogueRow(key->keyId);
}

QRect CKeyDialogLink::ButtonScreenRect(int controlId) {
  const CKeyboardPanel* panel = window_.KeyboardPanel();
  const CPngButton* button = panel != nullptr ? panel->Button(controlId) : nullptr;
  // No panel or no such button gives an empty rectangle. Otherwise the result is the button's
  // top-left in screen coordinates with the button's size.
  if (button == nullptr) return {};
  return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

void CKeyDialogLink::SetButtonChosen(int controlId, bool chosen) {
  const CKeyboardPanel* panel = window_.KeyboardPanel();
  if (CPngButton* button = panel != nullptr ? panel->Button(controlId) : nullptr) {
    button->SetChosen(chosen);
  }
}

void CKeyDialogLink::RefreshTooltips() {
  if (CKeyboardPanel* panel = window_.KeyboardPanel()) panel->RefreshTooltips();
}

void CKeyDialogLink::RefreshKeyTooltip(int recordIndex) {
  if (CKeyboardPanel* panel = window_.KeyboardPanel()) panel->RefreshKeyTooltip(recordIndex);
}

void CKeyDialogLink::SetModified(bool on) {
  window_.SetModified(on);
}

int CKeyDialogLink::CurrentProfile() {
  return session_.Link().Values().currentProfile.load();
}

uint32_t CKeyDialogLink::MacroSpace() {
  return session_.Link().Values().macroSpace.load();
}

UserPrompts& CKeyDialogLink::Prompts() {
  return window_;
}

}  // namespace raderu
