#pragma once
// CRaderuDlg: the program's one top-level window and the owner of everything shown. It
// starts hidden in the notification area, shows the keyboard, applies the store to the
// keyboard with a progress animation, answers the private messages of the core's threads
// and of later instances, and shuts down in order.
//
// Files: RaderuDlg.cpp (construction and start), RaderuDlgMessages.cpp (private messages,
// timers, key filter), RaderuDlgCommands.cpp (commands), RaderuDlgApply.cpp (Apply with progress),
// RaderuDlgCore.cpp (what the core asks of the window), RaderuDlgShutdown.cpp (exit).
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AboutDlg.h"
#include "app/AppSession.h"
#include "app/AutoSwitchDlg.h"
#include "app/AutoSwitchLink.h"
#include "app/KeyboardBusyView.h"
#include "app/KeyboardJobs.h"
#include "app/MainIds.h"
#include "app/MainPanelLinks.h"
#include "app/MainPictures.h"
#include "app/MainTray.h"
#include "app/MainWindowSeams.h"
#include "app/PreviewClock.h"
#include "device/DeviceNotifications.h"
#include "keys/KeyPanelHost.h"
#include "keys/KeyboardPanel.h"
#include "lighting/LightingPanel.h"
#include "lighting/LightingPanelHost.h"
#include "lighting/LightingView.h"
#include "lighting/ReportRatePanel.h"
#include "platform/LockLeds.h"
#include "platform/NamedEvents.h"
#include "platform/UserPrompts.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/QtWindowLink.h"
#include "profiles/ProfileWindowHost.h"
#include "profiles/StoreUi.h"
#include "skin/ArrowGroup.h"
#include "skin/BaseDialog.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"

class QEventLoop;
class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace raderu {

// Timer ids of the main window.
namespace main_timer {
constexpr int kProgress = 1050;
constexpr int kLightingReadBack = 1051;
constexpr int kPreview = 1052;
}  // namespace main_timer

class CRaderuDlg : public CBaseDialog,
                   public StoreUi,
                   public DeviceNotificationSink,
                   public UserPrompts,
                   public ProfileWindowHost {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 102;

  explicit CRaderuDlg(AppSession& session);
  ~CRaderuDlg() override;

  // Takes the instance mutex; from the start on, later instances' messages reach Dispatch.
  void SetInstanceMutex(std::unique_ptr<InstanceServer> instanceMutex);

  // ---- Seams for the windows built on their own (not owned; may stay unset) ----------------
  void SetKeyDialogRoute(KeyDialogRoute* route) { keyDialog_ = route; }
  void SetLightingHook(LightingHook* hook);
  void SetProfileManagerRoute(ProfileManagerRoute* route) { profileManager_ = route; }
  void SetFirmwareUpdateRoute(FirmwareUpdateRoute* route) { firmwareUpdate_ = route; }

  // The window's start. false when the program must end at once (exit code 0, no message):
  // the device-service library or the main skin is missing.
  [[nodiscard]] bool OnInitDialog();

  // Private messages; other messages and codes do nothing.
  intptr_t Dispatch(uint32_t message, uint32_t wParam, intptr_t lParam);
  MainWindowLink& Link() { return link_; }
  // A command by id (buttons, menus, tray); unknown ids do nothing.
  void OnCommand(int id);

  void OpenCommand();
  // Shows the window normally, in the taskbar, in front.
  void ShowWindow();
  void ApplyCommand();
  // Apply's machinery for other keyboard writes (a restore): `write` runs on the apply
  // thread while the progress pictures turn and store-changing input is ignored; `done` then
  // runs on the window's thread with its result. False, and nothing run, while a write is
  // under way or after the shutdown.
  bool RunKeyboardWrite(std::function<bool()> write, std::function<void(bool)> done,
                        KeyboardJob kind = KeyboardJob::kApply);
  // Every keyboard transaction of the windows runs here, on the keyboard worker.
  KeyboardJobs& Jobs() { return *jobs_; }

  // ---- The end (RaderuDlgShutdown.cpp) -------------------------------------------------------
  // Every way of ending the program asks here; the first request closes every dialog, message
  // box and menu and refuses new keyboard writes, later ones do nothing. Inside RunModal the
  // shutdown then runs from the modal run itself, once the closed dialogs have returned;
  // without it, at once.
  void ExitCommand();
  bool ExitRequested() const { return exitRequested_; }
  // The program's modal run: the window's events until the exit, then the shutdown (a write
  // under way finishes first). Returns with nothing left to reach the keyboard.
  void RunModal();
  // The instance lock, kept by the program until just before the process ends; from here on
  // later instances' messages are answered without reaching this window.
  std::unique_ptr<InstanceServer> TakeInstanceMutex();
  void ApplyFlip();
  void ToggleFlip();

  // Where the desktop offers no notification area the window opens at start. Taken from
  // the desktop unless set (tests).
  void SetTrayAvailable(bool available) { trayAvailable_ = available; }

  // ---- State the tests and the panels read -------------------------------------------------
  bool InitDone() const { return initDone_.load(); }
  bool Applying() const { return applying_; }
  int TrayPicture() const { return tray_->Picture(); }
  // The last tray pictures shown (at most 8), in order.
  const std::vector<int>& TrayPictures() const { return tray_->Pictures(); }
  // Progress pictures drawn since the start (advances only while the window's thread runs).
  int ProgressFramesShown() const { return busyView_->FramesShown(); }
  bool PreviewTimerActive() const { return preview_->Active(); }
  int NamedEventCount() { return namedEvents_.Count(); }
  int FlipSetting() const;
  CAboutDlg* AboutBox() const { return about_; }
  QMenu* TrayMenu() const { return tray_->Menu(); }
  // Menu 144 as the menu button pops it up (built anew each time).
  std::unique_ptr<QMenu> BuildMainMenu();
  const MainPictures& Pictures() const { return pictures_; }
  CKeyboardPanel* KeyboardPanel() const { return panel_.get(); }
  CReportRatePanel* ReportRatePanel() const { return ratePanel_.get(); }
  AutoSwitchLink* AutoSwitch() const { return autoSwitch_.get(); }
  // The rules of the profile switching by application, once the menu has opened them.
  CAutoSwitchDlg* AutoSwitchDialog() const { return autoSwitchDlg_; }
  CLightingPanel* LightingPanel() const { return lightingPanel_.get(); }
  // What the lock indicators follow (the desktop's lock states unless set before the start);
  // it outlives the panels.
  void SetLockLedSource(std::unique_ptr<LockLedSource> source) { lockLeds_ = std::move(source); }

  // ---- StoreUi ---------------------------------------------------------------------------------
  void RefreshPanel() override;
  bool IsKeyDialogOpen() override;
  bool ProfileManagerHasChanges() override;
  void SelectProfileManagerRow(int profile) override;
  bool IsModified() override { return modified_.load(); }
  void SetModified(bool on) override;
  void RunApply() override;
  void RebuildProfileMenu() override;
  void RunOnKeyboardWorker(std::function<void()> work, std::function<void()> then) override;
  bool ProgramEnding() override { return exitRequested_; }
  void HideMainWindow() override;
  bool WaitForInitDone(std::chrono::milliseconds limit) override;
  void SetTrayIcon(int picture) override;

  // ---- DeviceNotificationSink (device threads) ---------------------------------------------
  void SetTrayIcon(bool activity, int picture) override;
  void StartLightingReadBack() override;
  void ShowBank(const BankDisplay& display) override;

  // ---- UserPrompts (any thread) -------------------------------------------------------------
  PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view caption, PromptKind kind,
                          bool topmost) override;
  // Tests answer message boxes instead of a person.
  using PromptResponder = std::function<PromptAnswer(const std::u16string& text, PromptKind)>;
  void SetPromptResponder(PromptResponder responder) { promptResponder_ = std::move(responder); }

  // ---- What the panels reach through their links (MainPanelLinks.h) ------------------------
  // The lighting panel's hook while it exists.
  LightingHook* LightingPanelHook() const { return lighting_; }
  // The key setting dialog for the key of this button, unless a write is under way.
  void OpenKeyDialog(int controlId);
  // The effect preview's clock follows the window's visibility and the lighting view.
  void UpdatePreviewTimer();

  // ---- ProfileWindowHost (with ProgramEnding above) ------------------------------------------
  bool KeyboardBusy() override { return applying_; }
  QWidget& ProfileParent() override { return *this; }
  void PlugProfileManager(ProfileManagerRoute* route) override { SetProfileManagerRoute(route); }
  void ProfileCommand(int id) override { OnCommand(id); }
  CPngButton* ProfileManagerButton() override {
    return ControlAs<CPngButton>(main_id::kProfileManager);
  }
  void EndProgram() override { ExitCommand(); }
  bool RunRestoreWrite(std::function<bool()> write, std::function<void(bool)> done) override {
    return RunKeyboardWrite(std::move(write), std::move(done), KeyboardJob::kRestore);
  }

 signals:
  // The keyboard write of Apply has ended (on the window's thread).
  void ApplyFinished(bool succeeded);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // After the first paint: the rest of the pictures are decoded.
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void accept() override;

 private:
  // Start (RaderuDlg.cpp).
  void LoadPictures();
  void ReleasePicturesOnceHidden();
  void PlaceControls();
  void PlacePanels();
  void PlaceLightingPanel();
  CPngButton* AddButton(int id, const char16_t* layoutKey, const char* tooltipKey = nullptr);
  void PlaceProgressPicture();

  // Messages and timers (RaderuDlgMessages.cpp).
  void OnInit();
  void RefreshAfterAttach();
  void ShowProfileButtons(int profile);
  // After a switch made elsewhere (the profile menu, the profile manager's Apply): what a
  // profile button does after its own switch, once the window shows another profile than
  // the keyboard's.
  void FollowKeyboardProfile();
  void ShowSwitchedProfile(int profile);
  void OnDetach();
  void ShowGKeyMarks();
  void OnLanguage(int languageIndex);
  void OnLightingReadBack();
  bool FilterKey(QObject* watched, QKeyEvent* event);
  bool IsStoreInput(QObject* watched) const;

  // Commands (RaderuDlgCommands.cpp).
  void ShowAboutBox();
  void OpenHelp();
  void OpenLink();
  void OnProfileButton(int profile);
  void SwitchProfileFromMenu(int profile);
  // The profile of the application in front (AutoSwitchLink); nothing when it is current.
  void SwitchProfileForApplication(int profile);
  void StartAutoSwitch();
  void OpenAutoSwitchDialog();
  void OnSwitch();
  void OnDefaults();
  void PopupMainMenu();
  void AddLanguageMenu(QMenu& menu);
  void ChooseLanguage(int languageIndex);
  bool StoreInputAllowed() const { return !applying_; }

  // Apply (RaderuDlgApply.cpp).
  void FinishApply(bool succeeded);
  void StopKeyboardWork();

  // Shutdown (RaderuDlgShutdown.cpp).
  void CloseSubDialogs();
  void CloseAutoSwitchDialog();
  void FinishExit();
  void Shutdown();

  // Runs `work` on the window's thread: at once when the caller is that thread, else queued.
  void OnWindowThread(std::function<void()> work);
  // Runs `call` on the window's thread and returns its result: at once when the caller is
  // that thread, else the caller waits for it.
  template <typename Call>
  auto OnWindowThreadWait(Call call);
  bool OnWindowThreadNow() const;

  AppSession& session_;
  QtWindowLink link_;
  std::unique_ptr<InstanceServer> instanceMutex_;
  NamedEvents namedEvents_;
  MainPictures pictures_;
  bool colourPicturesLoaded_ = false;
  bool restOfPicturesStarted_ = false;
  int shownProfile_ = -1;  // the profile whose button shows its chosen look
  std::unique_ptr<LockLedSource> lockLeds_;
  KeyPanelLink keyPanelLink_;
  LightingPanelLink lightingPanelLink_;
  std::unique_ptr<CKeyboardPanel> panel_;
  std::unique_ptr<CReportRatePanel> ratePanel_;
  std::unique_ptr<CLightingPanel> lightingPanel_;
  QString linkAddress_;
  ArrowGroup* profileGroup_ = nullptr;  // the three profile buttons: one Tab stop

  // Seams (not owned).
  KeyDialogRoute* keyDialog_ = nullptr;
  LightingHook* lighting_ = nullptr;
  ProfileManagerRoute* profileManager_ = nullptr;
  FirmwareUpdateRoute* firmwareUpdate_ = nullptr;

  QPointer<CAboutDlg> about_;
  std::unique_ptr<MainTray> tray_;
  std::unique_ptr<AutoSwitchLink> autoSwitch_;
  QPointer<CAutoSwitchDlg> autoSwitchDlg_;  // made on first use, a child of the window

  std::atomic<bool> initDone_{false};
  std::mutex initDoneMutex_;
  std::condition_variable initDoneChanged_;
  std::atomic<bool> modified_{false};
  std::optional<bool> trayAvailable_;

  // Apply.
  bool applying_ = false;  // an Apply or a restore is queued or being written
  std::unique_ptr<KeyboardJobs> jobs_;
  std::unique_ptr<KeyboardBusyView> busyView_;  // goes before the jobs it follows
  QTimer readBackTimer_;                        // 1051
  std::unique_ptr<PreviewClock> preview_;       // 1052
  bool shutDown_ = false;
  std::string openToken_;                   // the activation token of the OPEN being handled
  std::atomic<bool> exitRequested_{false};  // read by the keyboard worker too
  QEventLoop* modalRun_ = nullptr;          // set while RunModal runs

  PromptResponder promptResponder_;
};

// Presence runs and activity updates still under way may be waiting for the window's
// thread: they are let finish with its events running (at most 10 s) before the window
// goes. After AppSession::UnbindWindow, before the window is destroyed.
void DrainNotificationThreads(CDeviceLink& link);

}  // namespace raderu
