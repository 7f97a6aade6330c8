// CRaderuDlg: construction and the start, in the order the window has always started.
#include "app/RaderuDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/AppState.h"
#include "app/StartLog.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"
#include "platform/qt/DesktopLockLeds.h"
#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtText.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreLocks.h"
#include "profiles/UserFolder.h"
#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/ReadingOrder.h"
#include "skin/SkinPlacing.h"
#include "skin/SkinSurface.h"
#include "skin/WindowPlacement.h"

namespace raderu {
namespace {

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
constexpr char kDefaultLink[] = "https://raderu.example.org/";

}  // namespace

CRaderuDlg::CRaderuDlg(AppSession& session)
    : CBaseDialog(kResourceId, nullptr, session.Paths().mainSkinFile, session.Paths().skinFolder),
      session_(session),
      link_(this, [this](uint32_t m, uint32_t w, intptr_t l) { return Dispatch(m, w, l); }),
      keyPanelLink_(session, *this),
      lightingPanelLink_(session, *this) {
  setAccessibleName(QStringLiteral("Raderu"));
  jobs_ = std::make_unique<KeyboardJobs>(session.Worker());
  busyView_ = std::make_unique<KeyboardBusyView>(*this, *jobs_);
  // A new main window is a running program (again, for tests that make one after another);
  // every end asked for from now on is this window's exit.
  ResetProgramEnd();
  SetProgramEndRoute([this] { ExitCommand(); });
  readBackTimer_.setSingleShot(true);
  connect(&readBackTimer_, &QTimer::timeout, this, &CRaderuDlg::OnLightingReadBack);
  preview_ = std::make_unique<PreviewClock>(
      [this] { return isVisible() && !shutDown_ && lighting_ && lighting_->IsLightingView(); },
      [this] {
        // The preview draws from the lighting model, which a keyboard job may be changing:
        // the animation stands still for the few milliseconds of a lighting write.
        if (lighting_ && !jobs_->Busy()) lighting_->PreviewTick();
      });
  tray_ = std::make_unique<MainTray>(*this, session.Paths().skinFolder,
                                     [this](int id) { OnCommand(id); });
  qApp->installEventFilter(this);
}

CRaderuDlg::~CRaderuDlg() {
  SetProgramEndRoute({});
  qApp->removeEventFilter(this);
  StopKeyboardWork();
  MainWindowLink* self = &link_;
  TheAppState().mainWindow.compare_exchange_strong(self, nullptr);
  delete about_.data();
}

void CRaderuDlg::SetInstanceMutex(std::unique_ptr<InstanceServer> instanceMutex) {
  instanceMutex_ = std::move(instanceMutex);
}

void CRaderuDlg::SetLightingHook(LightingHook* hook) {
  lighting_ = hook;
  UpdatePreviewTimer();
}

bool CRaderuDlg::OnInitDialog() {
  // 1. The skin: background, size and shape.
  if (SkinWindow() != SkinStatus::kOk) return false;
  // 2. The system menu's about item: a frameless window has no system menu here; the about
  //    box is in the tray menu (and in the menu button's popup without a tray).
  // 3. Icon and the window's entries in the application state.
  setWindowIcon(tray_->IconOf(0));
  initDone_ = false;
  AppState& state = TheAppState();
  state.mainWindow = &link_;
  session_.Link().Values().currentProfile = -1;

  // 4. The device-service library; without it the program ends silently.
  if (session_.LoadLibrary() != LinkLoadResult::kReady) {
    qCDebug(lcStart) << "device library missing; ending";
    return false;
  }
  // 5, 6. From here on the keyboard's notifications reach the store and this window. The
  //    first presence run goes with the library's count.
  session_.BindWindow(*this, *this, link_, *this, nullptr);
  session_.Link().OpenUnits();
  const int count = session_.Link().KeyboardCount();
  // "/Start", or no keyboard at start: a keyboard seen later does not open the window.
  if (count == 0) state.autoOpenDone = true;
  if (state.autoOpenDone) session_.Presence().SuppressAutoOpen();
  // 8. An empty profile until the first attach fills the store.
  {
    std::lock_guard lock(StoreLock());
    CreateEmptyProfile(session_.Store());
  }
  SetModified(false);
  session_.Link().StartPresenceRun(count);

  // 9, 10. Pictures, the link's address and every control by its record.
  LoadPictures();
  linkAddress_ =
      ToQString(SkinFile().GetString(u"SCREEN", u"Link", Utf8ToUtf16(kDefaultLink)).value_or(u""));
  PlacePanels();
  PlaceControls();

  // 11. The per-user folder (its paths were formed with the others at start-up).
  if (!EnsureUserFolder()) qCDebug(lcStart) << "per-user folder cannot be made";

  // 12. Not in the taskbar until opened; from here on later instances reach Dispatch.
  setWindowFlag(Qt::Tool, true);
  if (instanceMutex_) {
    instanceMutex_->SetHandler(
        [this](uint32_t message, uint32_t wParam, const std::string& activationToken) {
          // The later start's token, for bringing this window forward on Wayland.
          openToken_ = activationToken;
          const intptr_t result = Dispatch(message, wParam, 0);
          openToken_.clear();
          return result;
        });
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(CentredInside(screen->availableGeometry(), size()));
  }
  // 13, 14, 15.
  setWindowTitle(ToQString(LangText("MAIN_CAPTION")));
  namedEvents_.CreateInBackground();
  state.colourView = false;

  // Tab follows the window's rows: title, profiles, lighting, keyboard, the bottom row.
  SetReadingTabOrder(*this);

  // 16. INIT once the event loop runs; the captions now.
  link_.Post(msg::kStart, code::kInit, 0);
  link_.Send(msg::kLanguage, code::kLang, CurrentLanguageIndex());
  // 17. The effect preview runs only while it can be seen (UpdatePreviewTimer).
  UpdatePreviewTimer();
  StartAutoSwitch();
  // Every button has said what it draws: the pictures decoding on workers are cut there.
  ForEachCut(pictures_.first, [](CutSurface& cut) { cut.HandWanted(); });
  return true;
}

void CRaderuDlg::LoadPictures() {
  pictures_ = LoadMainPictures(SkinFolder(), size(), devicePixelRatioF());
}

void CRaderuDlg::paintEvent(QPaintEvent* event) {
  CBaseDialog::paintEvent(event);
  if (restOfPicturesStarted_) return;
  restOfPicturesStarted_ = true;
  // The over and down pictures are first needed under the pointer: decoded once the window
  // is on the screen, so that they do not delay it.
  QTimer::singleShot(0, this, [this] { DecodeRestOfMainPictures(pictures_); });
}

CPngButton* CRaderuDlg::AddButton(int id, const char16_t* layoutKey, const char* tooltipKey) {
  auto* button = new CPngButton(this);
  AddControl(id, button);
  const ButtonSurfaces& s = pictures_.first;
  PlaceSkinButton(*button, SkinFile(), kButtonInfo, layoutKey, s.normal, s.over, s.down, s.disabled,
                  s.disabled);
  if (tooltipKey != nullptr) button->SetTooltipText(ToQString(LangText(tooltipKey)));
  connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  return button;
}

void CRaderuDlg::PlaceControls() {
  using namespace main_id;
  AddButton(kLink, u"REZIDA_LINK")->SetTooltipText(linkAddress_);
  AddButton(kProfileManager, u"FUNC_PROFILES");
  AddButton(kOk, u"CONTROL_OK");
  AddButton(kCancel, u"CONTROL_CANCEL");
  AddButton(kHelp, u"CONTROL_HELP", "MAIN_HELP_PROMPT");
  AddButton(kClose, u"CONTROL_CLOSE", "MAIN_CLOSE_PROMPT");
  AddButton(kMinimise, u"CONTROL_MINIMIZE", "MAIN_MINIMIZE_PROMPT");
  AddButton(kMenu, u"CONTROL_MENU", "MAIN_MENU_PROMPT");
  AddButton(kApply, u"CONTROL2_APPLY")->setEnabled(modified_.load());
  // The layer indicator does nothing: no Tab stop.
  AddButton(kFlipIndicator, u"FLIP_0")->setFocusPolicy(Qt::NoFocus);
  AddButton(kFlipDown, u"FLIP_1");
  AddButton(kFlipUp, u"FLIP_2");
  ApplyFlip();
  for (int p = 0; p < 3; ++p) {
    const std::u16string key = u"FUNC_PROFILE" + std::u16string(1, char16_t(u'1' + p));
    AddButton(kProfile1 + p, key.c_str());
  }
  for (int p = 0; p < 3; ++p)
    ControlAs<CPngButton>(kProfile1 + p)->SetKind(CPngButton::Kind::kOneOfMany);
  ControlAs<CPngButton>(kFlipIndicator)->SetKind(CPngButton::Kind::kToggle);
  profileGroup_ = new ArrowGroup(ArrowGroup::Kind::kInLine, this);
  profileGroup_->SetMembers({Control(kProfile1), Control(kProfile1 + 1), Control(kProfile1 + 2)});
  AddButton(kDefaults, u"FUNC_DEFAULT");
  AddButton(kSwitch, u"FUNC_SWITCH");
  // The hidden test button and the hidden profile-menu button have no record.
  for (int id : {kTest, kProfileMenu}) {
    auto* hidden = new CPngButton(this);
    AddControl(id, hidden);
    hidden->setFocusPolicy(Qt::NoFocus);
    hidden->setAccessibleName(id == kTest ? QStringLiteral("Test") : QStringLiteral("Profiles"));
    hidden->hide();
    connect(hidden, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  }
  PlaceProgressPicture();

  // Caption style of the window's text buttons (the language message sets the texts).
  const ButtonTextColors colours{QColor(255, 255, 255), QColor(255, 130, 0), QColor(255, 155, 4),
                                 QColor(127, 127, 127), QColor(0, 100, 255)};
  for (int id : {kOk, kCancel, kApply, kProfile1, kProfile1 + 1, kProfile1 + 2, kDefaults, kSwitch,
                 kProfileManager}) {
    if (auto* button = ControlAs<CPngButton>(id)) {
      button->SetTextStyle(true, 10, QStringLiteral("Arial Unicode MS"), colours);
    }
  }
}

// The key buttons first (the layer buttons' ApplyFlip reaches F1-F4 and D1-D6), then the
// report-rate buttons with the lock indicators, then the lighting panel.
void CRaderuDlg::PlacePanels() {
  panel_ = std::make_unique<CKeyboardPanel>(*this, keyPanelLink_, SkinFile(),
                                            KeyPanelPictures{pictures_.first, {}, {}});
  for (const auto& [id, button] : panel_->Controls()) AddControl(id, button);
  if (!lockLeds_) lockLeds_ = MakeDesktopLockLeds();  // the X server, else the kernel
  ratePanel_ = std::make_unique<CReportRatePanel>(*this, session_.LightingModel(), SkinFile(),
                                                  pictures_.first, lockLeds_.get());
  ratePanel_->SetHost(&lightingPanelLink_);
  for (const auto& [id, control] : ratePanel_->Controls()) AddControl(id, control);
  PlaceLightingPanel();
}

// After the key buttons and the report-rate buttons: the panel paints the first and shows
// the second. From here on it is the lighting model's view and the window's lighting hook.
void CRaderuDlg::PlaceLightingPanel() {
  lightingPanel_ = std::make_unique<CLightingPanel>(
      *this, lightingPanelLink_, session_.LightingModel(), SkinFile(), SkinFolder());
  for (const auto& [id, control] : lightingPanel_->Controls()) AddControl(id, control);
  SetLightingHook(lightingPanel_.get());
}

void CRaderuDlg::PlaceProgressPicture() {
  auto* label = new QLabel(this);
  AddControl(main_id::kProgress, label);
  PlaceControl(*label, SkinFile(), kButtonInfo, u"CONTROL_JDTStatic");
  label->setAccessibleName(QStringLiteral("Progress"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->hide();
  busyView_->SetPicture(label, &pictures_.progress);
}

}  // namespace raderu
