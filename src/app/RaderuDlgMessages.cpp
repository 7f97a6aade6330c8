// CRaderuDlg: the private messages, the timers and the key filter.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"

#include "app/StartLog.h"
#include "platform/FreedMemory.h"
#include "platform/LangText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTranslations.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"
#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/SkinSurface.h"

namespace raderu {
namespace {

// How long the window stays hidden before it gives its pictures back.
constexpr int kReleaseHiddenPicturesMs = 1000;

}  // namespace

intptr_t CRaderuDlg::Dispatch(uint32_t message, uint32_t wParam, intptr_t lParam) {
  if (shutDown_) return 0;
  switch (message) {
    case msg::kStart:
      if (wParam == code::kInit) OnInit();
      break;
    case msg::kOpen:  // the attach run's "VER" does nothing
      if (wParam == code::kOpen) OpenCommand();
      break;
    case msg::kKill:
      if (wParam == code::kKill) ExitCommand();
      break;
    case msg::kProfile:
      if (wParam == code::kProf) RefreshAfterAttach();
      break;
    case msg::kDetach:
      OnDetach();
      break;
    case msg::kLedBank:
      if (wParam == code::kLed) ShowGKeyMarks();
      break;
    case msg::kLanguage:
      // The effect list is filled from the lighting model, which a keyboard job may hold.
      if (wParam == code::kLang) {
        const int language = static_cast<int>(lParam);
        if (!jobs_->Hold([this, language] { OnLanguage(language); })) OnLanguage(language);
      }
      break;
    case msg::kSliderPosition:
      // Brightness and speed belong to the lighting panel, which takes them from its sliders.
      break;
    default:
      break;
  }
  return 0;
}

void CRaderuDlg::OnInit() {
  tray_->Start(trayAvailable_);
  tray_->ShowNoKeyboard();
  RebuildProfileMenu();
  {
    std::lock_guard lock(initDoneMutex_);
    initDone_ = true;
  }
  initDoneChanged_.notify_all();
  hide();
  // Where the desktop has no notification area nothing could open the window later: it
  // opens now, with or without a keyboard (the first attach may still be under way). A
  // "/Start" start (the session's autostart) stays hidden; starting the program from the menu
  // then opens it through the running instance.
  if (!tray_->HasIcon() && !TheAppState().startedHidden) ShowWindow();
  // A start into the tray ("/Start", or a keyboard not there yet) keeps no pictures.
  if (!isVisible()) ReleasePicturesOnceHidden();
  qCDebug(lcStart) << "INIT handled";
}

// The key maps, the macro area and the lighting are read on the keyboard worker; the window
// shows them when they have come.
void CRaderuDlg::RefreshAfterAttach() {
  Lighting& lighting = session_.LightingModel();
  jobs_->Run(
      KeyboardJob::kAttachRefresh,
      [this, &lighting] {
        ReloadStore(session_.Context(), false);
        const int profile = GetCurrentProfile(session_.Link());
        if (profile >= 0 && profile < 3) lighting.SetEditedProfile(profile);
        lighting.LoadLightingFromDevice(LightingReadBack::kAttach);
        return profile;
      },
      [this, &lighting](int profile) {
        if (shutDown_) return;
        panel_->ShowBank();  // the G keys' marks and captions of the keyboard's bank
        ShowProfileButtons(profile);
        if (lighting_) lighting_->RefreshLightingPanel();
        ratePanel_->RefreshReportRate();
        if (lighting.SupportsUserEffect()) lighting.RecomputeLinkedFlags();
        UpdatePreviewTimer();
        if (profileManager_) profileManager_->OfferUnfinishedRestore();
        qCDebug(lcStart) << "PROF handled; profile" << profile;
        // The reading's buffers (the keyboard worker's own heap) and the start's pictures
        // were freed by now: given back, for the hours in the tray.
        QTimer::singleShot(0, [] { ReturnFreedMemory(); });
      });
}

// Exactly the button of the current profile shows its chosen look; an unknown profile
// changes nothing.
void CRaderuDlg::ShowProfileButtons(int profile) {
  if (profile < 0 || profile > 2) return;
  shownProfile_ = profile;
  for (int p = 0; p < 3; ++p) {
    if (auto* button = ControlAs<CPngButton>(main_id::kProfile1 + p))
      button->SetChosen(p == profile);
  }
  // Tab comes to the chosen profile, unless the person is moving along the row right now.
  if (profileGroup_ && !profileGroup_->HasFocus()) {
    profileGroup_->SetEntry(Control(main_id::kProfile1 + profile));
  }
}

void CRaderuDlg::OnDetach() {
  CloseSubDialogs();
  if (QWidget* effects = Control(main_id::kEffectList)) effects->setFocus();
  if (QWidget* apply = Control(main_id::kApply)) apply->setFocus();
}

void CRaderuDlg::ShowGKeyMarks() {
  if (panel_) panel_->ShowGKeyMarks();
}

void CRaderuDlg::OnLanguage(int languageIndex) {
  if (!UseQtTranslations(languageIndex)) {
    qCDebug(lcStart) << "Qt's translations for language" << languageIndex << "are missing";
  }
  tray_->ReloadTexts();
  if (about_) about_->OnLanguage();
  if (keyDialog_ && keyDialog_->IsOpen()) keyDialog_->OnLanguage(languageIndex);
  const struct {
    int id;
    const char* key;
  } tooltips[] = {{main_id::kMinimise, "MAIN_MINIMIZE_PROMPT"},
                  {main_id::kMenu, "MAIN_MENU_PROMPT"},
                  {main_id::kClose, "MAIN_CLOSE_PROMPT"}};
  for (const auto& t : tooltips) {
    if (auto* button = ControlAs<CPngButton>(t.id)) {
      button->SetTooltipText(ToQString(LangText(t.key)));
    }
  }
  // Buttons that show a picture but no words are read by what they do.
  const struct {
    int id;
    const char* key;
  } names[] = {{main_id::kLink, "MAIN_LINK_PROMPT"},
               {main_id::kFlipDown, "MAIN_FLIP_PROMPT"},
               {main_id::kFlipUp, "MAIN_FLIP_PROMPT"},
               {main_id::kFlipIndicator, "MAIN_FLIP_LAYER"}};
  for (const auto& n : names) {
    if (QWidget* control = Control(n.id)) control->setAccessibleName(ToQString(LangText(n.key)));
  }
  if (lighting_) lighting_->OnLanguage();
  if (ratePanel_) ratePanel_->ReloadTexts();
  if (panel_) panel_->ReloadTexts(languageIndex);
  const struct {
    int id;
    const char* key;
  } captions[] = {{main_id::kProfile1, "PROFILE_1"},       {main_id::kProfile1 + 1, "PROFILE_2"},
                  {main_id::kProfile1 + 2, "PROFILE_3"},   {main_id::kMacro, "PROFILE_MACRO"},
                  {main_id::kDefaults, "PROFILE_DEFAULT"}, {main_id::kOk, "PROFILE_OK"},
                  {main_id::kCancel, "PROFILE_CANCLE"},    {main_id::kApply, "PROFILE_APPLY"}};
  for (const auto& c : captions) {
    if (auto* button = ControlAs<CPngButton>(c.id)) {
      button->SetCaption(ToQString(GetLangText(c.key, languageIndex)));
    }
  }
  // The profile manager's button and the switch button carry texts of their own.
  // Until the profile menu names the checked entry, the button names the default entry.
  if (auto* button = ControlAs<CPngButton>(main_id::kProfileManager)) {
    if (button->text().isEmpty()) {
      button->SetCaption(ToQString(GetLangText("DEFAULT_PROFILE_NAME", languageIndex)));
    }
  }
  if (auto* button = ControlAs<CPngButton>(main_id::kSwitch)) {
    button->SetCaption(ToQString(LangText(TheAppState().colourView ? "MAIN_SWITCH_COLOR_TEXT"
                                                                   : "MAIN_SWITCH_FUNCTION_TEXT")));
  }
}

// On the keyboard worker, behind whatever it writes now (Apply's group never encloses the
// read-back's).
void CRaderuDlg::OnLightingReadBack() {
  jobs_->Run(
      KeyboardJob::kReadBack,
      [this] {
        return session_.LightingModel().LoadLightingFromDevice(LightingReadBack::kRefresh);
      },
      [this](int) {
        if (shutDown_) return;
        if (lighting_) lighting_->RefreshLightingPanel();
        ratePanel_->RefreshReportRate();
        UpdatePreviewTimer();
      });
}

// Only while it can be seen: see PreviewClock.
void CRaderuDlg::UpdatePreviewTimer() {
  preview_->Update();
}

bool CRaderuDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (FilterKey(watched, static_cast<QKeyEvent*>(event))) return true;
      [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (applying_ && IsStoreInput(watched)) return true;
      break;
    default:
      break;
  }
  return CBaseDialog::eventFilter(watched, event);
}

// The controls whose clicks change the profile store or start a write of it: the key
// buttons, the profile and restore-defaults buttons, the profile manager, the menus, OK and
// Apply. While Apply writes they take no input.
bool CRaderuDlg::IsStoreInput(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  const int id = ControlIdOf(widget);
  using namespace main_id;
  switch (id) {
    case kOk:
    case kProfileManager:
    case kApply:
    case kMacro:
    case kProfileMenu:
    case kProfile1:
    case kProfile1 + 1:
    case kProfile1 + 2:
    case kDefaults:
    case kMenu:
      return true;
    default:
      // The report-rate buttons write too: their group would wait behind the write, but the
      // rate the user sees must not change under it.
      for (int rateId : kReportRateButtonIds) {
        if (id == rateId) return true;
      }
      return panel_ != nullptr && panel_->Button(id) != nullptr;
  }
}

// Enter and Escape do nothing in this window (Enter clicks the focused skinned button); the
// arrows are dropped while the effect list has the focus and is closed (they would change the
// keyboard's effect at every step).
bool CRaderuDlg::FilterKey(QObject* watched, QKeyEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // This window and its controls only: a message box over it keeps its Enter and Escape.
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->key()) {
    case Qt::Key_F1:  // the help request
      if (event->type() == QEvent::KeyPress) OnCommand(main_id::kHelp);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On a skinned button Enter clicks, as Space does; it never reaches the window.
      return qobject_cast<CPngButton*>(widget) == nullptr;
    case Qt::Key_Escape:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Alt+Down opens the list; choosing in the open list writes once, with Enter.
      if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) return false;
      QWidget* effects = Control(main_id::kEffectList);
      return effects != nullptr && effects->hasFocus();
    }
    default:
      return false;
  }
}

void CRaderuDlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && Background().isNull()) {
    // Given back while the window was in the tray: skinned again, at the screen's density of
    // now, and the buttons' pictures decoded on workers while the window is mapped.
    if (SkinWindow() != SkinStatus::kOk) {
      // Its files went meanwhile: the window shows its buttons on its last shape.
      qCDebug(lcStart) << "the skin's background cannot be read again";
    }
    DecodeFirstMainPictures(pictures_);
  }
  CBaseDialog::showEvent(event);
  UpdatePreviewTimer();
}

void CRaderuDlg::hideEvent(QHideEvent* event) {
  CBaseDialog::hideEvent(event);
  UpdatePreviewTimer();
  if (event->spontaneous()) {
    QTimer::singleShot(0, [] { ReturnFreedMemory(); });  // what the shown window's work freed
  } else {
    ReleasePicturesOnceHidden();
  }
}

// The program spends most of its life in the tray: the background and the buttons' pictures
// (some 6 MB) are given back a moment after the window went there. A window hidden only for a
// moment (mapped anew to bring it forward, or opened right after the start) keeps them.
void CRaderuDlg::ReleasePicturesOnceHidden() {
  QTimer::singleShot(kReleaseHiddenPicturesMs, this, [this] {
    if (isVisible() || shutDown_ || Background().isNull()) return;
    ForEachCut(pictures_.first, [](CutSurface& cut) { cut.Release(); });
    FreeSkinPictures();
    restOfPicturesStarted_ = false;
    ReturnFreedMemory();
  });
}

}  // namespace raderu
