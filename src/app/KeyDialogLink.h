#pragma once
// The key setting dialog plugged into the main window: the window's key-dialog route opens
// and closes it, and it reaches the keyboard panel and the main window's state through the
// window. Made after the main window and gone before it.
#include <QSettings>
#include <memory>

#include "app/MainWindowSeams.h"
#include "keys/KeyDialogHost.h"
#include "keys/StoreEdits.h"

namespace raderu {

class AppSession;
class CRaderuDlg;
class Raderu_DlgComposite;

class CKeyDialogLink : public KeyDialogRoute, public KeyDialogHost {
 public:
  // Registers itself as the window's key-dialog route.
  CKeyDialogLink(CRaderuDlg& window, AppSession& session);
  ~CKeyDialogLink() override;

  Raderu_DlgComposite& Dialog() { return *dialog_; }

  // ---- KeyDialogRoute ------------------------------------------------------------------------
  bool IsOpen() const override;
  void Close() override;
  void OpenForKey(int controlId) override;
  void OnLanguage(int languageIndex) override;

  // ---- KeyDialogHost ------------------------------------------------------------------------
  int RecordIndexOfButton(int controlId) override;
  // The panel flips colour-view marks and gives the button its opened pictures itself
  // before it routes a click here.
  bool ColourView() override { return false; }
  void FlipColourMark(int) override {}
  void ShowButtonOpened(int, bool) override {}
  QRect ButtonScreenRect(int controlId) override;
  void SetButtonChosen(int controlId, bool chosen) override;
  void RefreshTooltips() override;
  void RefreshKeyTooltip(int recordIndex) override;
  void SetModified(bool on) override;
  int CurrentProfile() override;
  uint32_t MacroSpace() override;
  UserPrompts& Prompts() override;

 private:
  CRaderuDlg& window_;
  AppSession& session_;
  StoreEdits edits_;  // the dialog's way into the store
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<Raderu_DlgComposite> dialog_;
};

}  // namespace raderu
