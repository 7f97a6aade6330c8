#pragma once
// CAutoSwitchDlg: the rules of the profile switching by application, opened from the main
// window's menu (☰). It shows whether this desktop tells which application is in front, the
// on/off switch, the rules (application, profile 1-3), a row that adds a rule (an application
// with a window open now, or a typed name, and its profile) or removes the selected one, and
// the profile of the applications without a rule. OK stores them where radeructl does (the
// running window reads them again when the settings file changes); Cancel, Escape and the end
// of the program drop them. It never talks to the keyboard.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/AutoSwitchRules.h"
#include "skin/BaseDialog.h"
#include "skin/SkinSurface.h"
#include "skin/SubDialog.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace raderu {

class ColorStatic;
class UserPrompts;

namespace autoswitch_id {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kTitle = 1200;
constexpr int kStatus = 1201;
constexpr int kEnabled = 1202;
constexpr int kList = 1203;
constexpr int kApp = 1204;
constexpr int kProfile = 1205;
constexpr int kAdd = 1206;
constexpr int kRemove = 1207;
constexpr int kFallbackLabel = 1208;
constexpr int kFallback = 1209;
constexpr int kAppLabel = 1210;
constexpr int kProfileLabel = 1211;
}  // namespace autoswitch_id

// The fallback list's last entry: the profile is left as it is.
inline constexpr int kLeaveProfileEntry = 3;

// What the dialog asks of the desktop (the window's AutoSwitchLink answers).
struct AutoSwitchDesktopCalls {
  std::function<bool()> available;
  std::function<std::vector<std::string>()> openApplications;
};

class CAutoSwitchDlg : public CBaseDialog, public SubDialog {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 150;

  CAutoSwitchDlg(AutoSwitchDesktopCalls desktop, UserPrompts& prompts, QWidget* parent,
                 const std::filesystem::path& skinFile, const std::filesystem::path& skinFolder);

  // Skins the window, makes its controls (the first time), gives them the texts of the current
  // language and fills them from the stored rules and the desktop. False when the program must
  // end (the background, the mask or a state picture cannot be read).
  [[nodiscard]] bool OnInitDialog();
  // Shows the dialog over its parent, which takes no input meanwhile; returns at once. False
  // when the program must end (as OnInitDialog).
  [[nodiscard]] bool Open();

  // "+": the typed or chosen application gets the chosen profile (a rule of the same name
  // changes its profile). A name that is empty or too long, or one rule too many, is told.
  void OnAdd();
  // "−" (or Delete in the list): the selected rule goes; the next one is selected.
  void OnRemove();
  // OK: stores what is shown and closes; when it cannot be stored, says why and stays open.
  // After the program's end was asked for it stores nothing.
  void accept() override;
  void reject() override;

  // ---- SubDialog ------------------------------------------------------------------------------
  bool IsOpen() const override { return isVisible(); }
  void Close() override;

  // What OK would store now.
  AutoSwitchSettings Edited() const;
  QTableWidget* RuleList() const { return list_; }
  QComboBox* AppField() const { return app_; }
  QComboBox* ProfileField() const { return profile_; }
  QComboBox* FallbackField() const { return fallback_; }
  QCheckBox* EnabledBox() const { return enabled_; }
  ColorStatic* StatusLine() const;

 private:
  void MakeControls();
  void PlaceControls();
  void ApplyTexts();
  void Fill(const AutoSwitchSettings& settings);
  void FillOpenApplications();
  // The list from rules_, with the rule of `selectApp` (or the row `selectRow`) selected.
  void ShowRules(const std::string& selectApp, int selectRow = -1);
  // A selected rule is put into the add row, so that "+" changes its profile.
  void OnRuleSelected();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A closed dialog gives its pictures back; the next opening decodes them again.
  void hideEvent(QHideEvent* event) override;

  AutoSwitchDesktopCalls desktop_;
  UserPrompts& prompts_;
  std::vector<AutoSwitchRule> rules_;  // as edited
  QTableWidget* list_ = nullptr;
  QComboBox* app_ = nullptr;
  QComboBox* profile_ = nullptr;
  QComboBox* fallback_ = nullptr;
  QCheckBox* enabled_ = nullptr;
  bool controlsMade_ = false;
  ButtonSurfaces pictures_;
};

}  // namespace raderu
