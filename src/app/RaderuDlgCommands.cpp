// CRaderuDlg: the commands of buttons, menus and the tray, and the Flip setting.
#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "app/AboutDlg.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "app/StartLog.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtSettingsKey.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowActivation.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StoreOperations.h"
#include "skin/PngButton.h"

namespace raderu {

void CRaderuDlg::OnCommand(int id) {
  using namespace main_id;
  if (shutDown_) return;
  if (id >= kProfileItemFirst && id <= kProfileItemLast) {
    if (StoreInputAllowed()) SwitchProfileFromMenu(id - 9001);  // -1: nothing
    return;
  }
  switch (id) {
    case kTrayOpen:
      OpenCommand();
      break;
    case kTrayAbout:
    case kAbout:
      ShowAboutBox();
      break;
    case kTrayExit:
    case kClose:
    case kExit:
      ExitCommand();
      break;
    case kMinimise:
      showMinimized();
      break;
    case kHelp:
      OpenHelp();
      break;
    case kLink:
      OpenLink();
      break;
    case kApply:
      ApplyCommand();
      break;
    case kOk:
      if (!StoreInputAllowed()) break;
      ApplyCommand();
      hide();
      break;
    case kCancel:
      hide();
      break;
    case kSwitch:
      OnSwitch();
      break;
    case kTest:
      RunOnKeyboardWorker([this] { session_.Link().TestCommand(); }, {});  // result not used
      break;
    case kMenu:
      PopupMainMenu();
      break;
    case kProfileManager:
      // The profile manager plugs in through SetProfileManagerRoute.
      if (profileManager_ && StoreInputAllowed()) profileManager_->OpenModal();
      break;
    case kMacro:
      if (StoreInputAllowed()) panel_->OnGKeyButton(1143);  // as a click on G9: macros only
      break;
    case kProfileMenu:
      if (profileManager_ && StoreInputAllowed()) profileManager_->PopupProfileMenu(QCursor::pos());
      break;
    case kFlipDown:
    case kFlipUp:
      ToggleFlip();
      break;
    case kProfile1:
    case kProfile1 + 1:
    case kProfile1 + 2:
      OnProfileButton(id - kProfile1);
      break;
    case kDefaults:
      OnDefaults();
      break;
    case kMenuRestore:
      if (profileManager_ && StoreInputAllowed()) profileManager_->RestoreProfileFile();
      break;
    case kMenuBackup:
      if (profileManager_ && StoreInputAllowed()) profileManager_->BackupProfileFile();
      break;
    case kFirmwareUpdate:
      // The firmware update dialog plugs in through SetFirmwareUpdateRoute.
      if (firmwareUpdate_ && StoreInputAllowed()) firmwareUpdate_->OpenModal();
      break;
    case kAutoSwitchRules:
      OpenAutoSwitchDialog();  // it never talks to the keyboard: open during a write too
      break;
    default:  // 1129, the layer indicator, and every other id: nothing
      break;
  }
}

void CRaderuDlg::OpenCommand() {
  if (session_.Presence().Presence() == 0) {
    ShowPrompt(LangText("MAIN_NO_DEVICE_PROMPT"), u"", PromptKind::kOk, false);
    return;
  }
  ShowWindow();
}

void CRaderuDlg::ShowWindow() {
  // In the taskbar from now on.
  if (windowFlags().testFlag(Qt::Tool)) setWindowFlag(Qt::Tool, false);
  BringForward(*this, openToken_);
  qCDebug(lcStart) << "OPEN handled; visible:" << isVisible() << "at" << pos().x() << pos().y();
}

void CRaderuDlg::ShowAboutBox() {
  if (about_) return;  // one about box at a time
  about_ = new CAboutDlg(linkAddress_, [this] { OpenHelp(); });
  about_->Start();
}

void CRaderuDlg::OpenHelp() {
  const std::filesystem::path page = session_.Paths().helpFolder / "index.html";
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())))) {
    return;
  }
  // No program opens the page (no xdg-open, no browser): the user is told where it is.
  const std::u16string file = page.u16string();
  ShowPrompt(FormatText(LangText("MAIN_HELP_NOT_OPENED"), {std::u16string_view(file)}), u"",
             PromptKind::kOk, false);
}

void CRaderuDlg::OpenLink() {
  if (!linkAddress_.isEmpty()) QDesktopServices::openUrl(QUrl(linkAddress_));
}

// A profile button: the lighting panel's side (edited profile, read-back, layouts, panel,
// back to the key view) first, then the switch of the keyboard's profile.
// Both run on the keyboard worker, one after the other; the window shows each result when it
// comes.
void CRaderuDlg::OnProfileButton(int profile) {
  if (!StoreInputAllowed() || jobs_->Hold([this, profile] { OnProfileButton(profile); })) return;
  lightingPanel_->OnProfileButton(profile, [this] { ratePanel_->RefreshReportRate(); });
  jobs_->Run(
      KeyboardJob::kProfileSwitch,
      [this, profile] {
        if (GetCurrentProfile(session_.Link()) == profile) return kSwitchRefused;
        return SwitchProfile(session_.Context(), profile);
      },
      [this, profile](int switched) {
        if (switched == kSwitchDone) ShowSwitchedProfile(profile);
      });
}

// The profile menu's items: the switch on the keyboard worker; the window follows the
// keyboard's profile when the store's refresh reaches it.
void CRaderuDlg::SwitchProfileFromMenu(int profile) {
  jobs_->Run(KeyboardJob::kProfileSwitch,
             [this, profile] { return SwitchProfile(session_.Context(), profile); });
}

// The switch of the profile buttons without their lighting read (the window follows the
// keyboard's profile as after any switch made elsewhere). It queues behind an Apply under
// way; edits made since the decision keep the profile as it is: no question comes up for a
// switch the user did not ask for.
void CRaderuDlg::SwitchProfileForApplication(int profile) {
  if (shutDown_ || exitRequested_) return;
  jobs_->Run(KeyboardJob::kProfileSwitch, [this, profile] {
    if (modified_ || ProfileManagerHasChanges() || GetCurrentProfile(session_.Link()) == profile) {
      return kSwitchRefused;
    }
    return SwitchProfile(session_.Context(), profile);
  });
}

void CRaderuDlg::StartAutoSwitch() {
  if (autoSwitch_) return;
  autoSwitch_ = std::make_unique<AutoSwitchLink>(AutoSwitchWindowCalls{
      [this] { return session_.Presence().Presence() != 0; },
      [this]() -> std::optional<int> {
        const int profile = session_.Link().Values().currentProfile.load();
        if (profile < 0 || profile > 2) return std::nullopt;
        return profile;
      },
      [this] {
        return modified_.load() || (keyDialog_ != nullptr && keyDialog_->IsOpen()) ||
               (profileManager_ != nullptr && profileManager_->HasChanges());
      },
      [this](int profile) { SwitchProfileForApplication(profile); }});
  autoSwitch_->Start();
}

// The dialog asks the desktop through the running AutoSwitchLink; what it stores reaches the
// link through the settings file's watch, as radeructl's changes do.
void CRaderuDlg::OpenAutoSwitchDialog() {
  if (exitRequested_) return;
  if (!autoSwitchDlg_) {
    autoSwitchDlg_ = new CAutoSwitchDlg(
        AutoSwitchDesktopCalls{[this] { return autoSwitch_ && autoSwitch_->Available(); },
                               [this] {
                                 return autoSwitch_ ? autoSwitch_->OpenApplications()
                                                    : std::vector<std::string>{};
                               }},
        *this, this, session_.Paths().autoSwitchSkinFile, session_.Paths().skinFolder);
  }
  // A skin that cannot be shown ends the program, through its one end.
  if (!autoSwitchDlg_->Open()) ExitCommand();
}

// After a switch: the profile's button chosen, back to the key functions view.
void CRaderuDlg::ShowSwitchedProfile(int profile) {
  ShowProfileButtons(profile);
  TheAppState().colourView = false;
  OnLanguage(CurrentLanguageIndex());  // the switch button's caption
  panel_->ShowColourViewMarks();
}

void CRaderuDlg::FollowKeyboardProfile() {
  if (shutDown_ || !panel_) return;
  // The attach's own refresh shows the keyboard's profile and sets the view the user left;
  // a profile button's lighting side would leave the lighting view.
  if (jobs_->Pending(KeyboardJob::kAttachRefresh)) return;
  // The cached profile only: the keyboard is asked on the worker, never here.
  const int profile = session_.Link().Values().currentProfile.load();
  if (profile < 0 || profile > 2 || profile == shownProfile_) return;
  ShowProfileButtons(profile);
  // The lighting side reads from the keyboard: not while a write is under way (the next
  // profile button or attach brings it up to date).
  if (!StoreInputAllowed()) return;
  lightingPanel_->OnProfileButton(profile, [this, profile] {
    ratePanel_->RefreshReportRate();
    ShowSwitchedProfile(profile);
  });
}

void CRaderuDlg::OnSwitch() {
  const bool on = !TheAppState().colourView.load();
  ColourViewPictures firstTime;
  if (on && !colourPicturesLoaded_) {
    // Most sessions never show the colour view: its pictures are made the first time.
    firstTime = LoadColourViewPictures(SkinFolder(), size(), devicePixelRatioF());
    panel_->SetColourPictures(firstTime.unmarked, firstTime.marked);
    colourPicturesLoaded_ = true;
  }
  TheAppState().colourView = on;
  if (auto* button = ControlAs<CPngButton>(main_id::kSwitch)) {
    button->SetCaption(
        ToQString(LangText(on ? "MAIN_SWITCH_COLOR_TEXT" : "MAIN_SWITCH_FUNCTION_TEXT")));
  }
  panel_->ShowColourViewMarks();
  // The keys have announced their rectangles: both pictures decode and are cut side by side
  // before the view's first paint.
  for (const SkinSurface* s : {&firstTime.unmarked, &firstTime.marked}) {
    if (CutSurface* cut = s->Cut()) cut->StartDecoding();
  }
}

// Restore defaults: the question, the key side (the keyboard panel's reset of the current
// profile and bank), the lighting side while the lighting view is on, then Apply.
void CRaderuDlg::OnDefaults() {
  if (!StoreInputAllowed() || jobs_->Hold([this] { OnDefaults(); })) return;
  if (!panel_->AskAndResetKeyAssignments()) return;
  if (lighting_ && lighting_->IsLightingView()) lighting_->RestoreLightingDefaults();
  ApplyCommand();
}

std::unique_ptr<QMenu> CRaderuDlg::BuildMainMenu() {
  auto menu = std::make_unique<QMenu>();
  menu->setAccessibleName(QStringLiteral("Menu"));
  // Restore and backup with their file dialogs belong to the profile manager.
  QAction* restore = menu->addAction(ToQString(LangText("MENU_1")));
  QAction* backup = menu->addAction(ToQString(LangText("MENU_2")));
  restore->setEnabled(profileManager_ != nullptr && StoreInputAllowed());
  backup->setEnabled(profileManager_ != nullptr && StoreInputAllowed());
  connect(restore, &QAction::triggered, this, [this] { OnCommand(main_id::kMenuRestore); });
  connect(backup, &QAction::triggered, this, [this] { OnCommand(main_id::kMenuBackup); });
  // Command 32780 has no menu of its own elsewhere: the firmware update is reached here.
  QAction* update = menu->addAction(ToQString(LangText("MENU_FIRMWARE_UPDATE")));
  update->setEnabled(firmwareUpdate_ != nullptr && StoreInputAllowed());
  connect(update, &QAction::triggered, this, [this] { OnCommand(main_id::kFirmwareUpdate); });
  QAction* autoSwitch = menu->addAction(ToQString(LangText("MENU_AUTO_SWITCH")));
  // A skin made before this dialog existed has no window for it; the program goes on.
  std::error_code ec;
  autoSwitch->setEnabled(std::filesystem::exists(session_.Paths().autoSwitchSkinFile, ec));
  connect(autoSwitch, &QAction::triggered, this, [this] { OnCommand(main_id::kAutoSwitchRules); });
  AddLanguageMenu(*menu);
  // Without a notification area the tray menu's items are here.
  if (!tray_->HasIcon()) {
    menu->addSeparator();
    tray_->AddItems(*menu);
  }
  return menu;
}

// The three languages by their own names; a choice is stored as the language choice and
// takes effect at once, through the language message every window answers.
void CRaderuDlg::AddLanguageMenu(QMenu& menu) {
  QMenu* languages = menu.addMenu(ToQString(LangText("MENU_LANGUAGE")));
  languages->setAccessibleName(QStringLiteral("Language"));
  const char16_t* names[] = {u"English", u"简体中文", u"繁體中文"};
  const int current = CurrentLanguageIndex();
  auto* oneOfThem = new QActionGroup(languages);  // drawn as a choice of one
  for (int index = 0; index < 3; ++index) {
    QAction* item = languages->addAction(ToQString(std::u16string(names[index])));
    item->setCheckable(true);
    item->setActionGroup(oneOfThem);
    item->setChecked(index == current);
    connect(item, &QAction::triggered, this, [this, index] { ChooseLanguage(index); });
  }
}

void CRaderuDlg::ChooseLanguage(int languageIndex) {
  if (languageIndex == CurrentLanguageIndex()) return;
  if (!WriteLanguageChoice(LanguageIdOfIndex(languageIndex))) {
    qCDebug(lcStart) << "the language choice cannot be stored";
    return;
  }
  Dispatch(msg::kLanguage, code::kLang, languageIndex);
}

void CRaderuDlg::PopupMainMenu() {
  std::unique_ptr<QMenu> menu = BuildMainMenu();
  menu->exec(QCursor::pos());
}

int CRaderuDlg::FlipSetting() const {
  bool ok = false;
  const int value =
      OpenApplicationSettings()->value(QStringLiteral("PROFILES/Flip"), "0").toString().toInt(&ok);
  return ok ? value : 0;
}

void CRaderuDlg::ToggleFlip() {
  const int next = FlipSetting() == 0 ? 1 : 0;
  OpenApplicationSettings()->setValue(QStringLiteral("PROFILES/Flip"), QString::number(next));
  ApplyFlip();
}

// Flip 0: F1-F4 work and D1-D6 do not; any other value the other way round. The layer
// indicator shows the normal picture of the first or the second surface set.
void CRaderuDlg::ApplyFlip() {
  const bool functionKeys = FlipSetting() == 0;
  for (int id = 1010; id <= 1013; ++id) {
    if (QWidget* key = Control(id)) key->setEnabled(functionKeys);
  }
  for (int id = 1016; id <= 1021; ++id) {
    if (QWidget* key = Control(id)) key->setEnabled(!functionKeys);
  }
  if (auto* indicator = ControlAs<CPngButton>(main_id::kFlipIndicator)) {
    const ButtonSurfaces& set = functionKeys ? pictures_.first : pictures_.second;
    indicator->SetPictures(set.normal, set.normal, set.normal, set.disabled, set.normal);
    indicator->setProperty("flip", functionKeys ? 0 : 1);
    indicator->SetChosen(!functionKeys);  // every look is one picture: read as checked
  }
}

void CRaderuDlg::reject() {
  hide();  // Cancel: the program goes on
}

void CRaderuDlg::accept() {
  // OK from the dialog machinery (never Enter, which the key filter keeps from the window): as
  // button 1.
  OnCommand(main_id::kOk);
}

void CRaderuDlg::closeEvent(QCloseEvent* event) {
  // The window system's close (a frameless window rarely gets one) only hides it.
  event->ignore();
  hide();
}

}  // namespace raderu
