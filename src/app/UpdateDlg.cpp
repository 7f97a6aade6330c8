#include "app/UpdateDlg.h"

#include <QComboBox>
#include <QPointer>
#include <QProcess>
#include <cstdlib>
#include <memory>

#include "app/AppSession.h"
#include "platform/ExecutableFile.h"
#include "platform/UserPrompts.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtPath.h"
#include "profiles/ProfileBackup.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

}  // namespace

CRaderu_DlgUpdate::CRaderu_DlgUpdate(AppSession& session, UserPrompts& prompts, FileChooser& files,
                                     QWidget* parent)
    : CBaseDialog(kResourceId, parent, session.Paths().updateSkinFile, session.Paths().skinFolder),
      session_(session),
      prompts_(prompts),
      files_(files) {
  setAccessibleName(QStringLiteral("Firmware update"));
  setModal(true);
}

bool CRaderu_DlgUpdate::OnInitDialog() {
  if (SkinWindow() != SkinStatus::kOk) return false;
  if (!controlsMade_) {
    // A picture that cannot be read leaves its surface blank.
    if (LoadStatePicture(SkinFolder() / "update_normal.jpg", normal_) != SkinStatus::kOk ||
        LoadStatePicture(SkinFolder() / "update_over.jpg", over_) != SkinStatus::kOk) {
      return false;
    }
    MakeControls();
    controlsMade_ = true;
  }
  PlaceControl(*Control(update_id::kPath), SkinFile(), kButtonInfo, u"CONTROL_UPStatic");
  PlaceControl(*Control(update_id::kCombo), SkinFile(), kButtonInfo, u"CONTROL_UPCombox");
  const struct {
    int id;
    const char16_t* key;
  } buttons[] = {{update_id::kChoose, u"CONTROL_OPENButton"},
                 {update_id::kStart, u"CONTROL_UPButton"},
                 {update_id::kCancel, u"CONTROL_CUPButton"},
                 {update_id::kBackup, u"CONTROL_BACKUPButton"}};
  for (const auto& b : buttons) {
    PlaceSkinButton(*ControlAs<CPngButton>(b.id), SkinFile(), kButtonInfo, b.key, normal_, over_,
                    normal_, normal_, normal_);
  }
  ShowPath();
  return true;
}

void CRaderu_DlgUpdate::MakeControls() {
  auto* path = new ColorStatic(this);
  AddControl(update_id::kPath, path);
  path->setAccessibleName(QStringLiteral("Updater"));
  auto* combo = new QComboBox(this);
  AddControl(update_id::kCombo, combo);
  combo->hide();
  const struct {
    int id;
    const char* name;
    void (CRaderu_DlgUpdate::*handler)();
  } buttons[] = {{update_id::kChoose, "Open", &CRaderu_DlgUpdate::ChooseUpdater},
                 {update_id::kStart, "更新", &CRaderu_DlgUpdate::StartUpdate},
                 {update_id::kCancel, "取消更新", &CRaderu_DlgUpdate::CancelUpdate},
                 {update_id::kBackup, "备份", &CRaderu_DlgUpdate::Backup}};
  for (const auto& b : buttons) {
    auto* button = new CPngButton(this);
    AddControl(b.id, button);
    button->setAccessibleName(QString::fromUtf8(b.name));
    button->SetTooltipText(QString::fromUtf8(b.name));
    connect(button, &QAbstractButton::clicked, this, b.handler);
  }
}

void CRaderu_DlgUpdate::ShowPath() {
  if (auto* label = ControlAs<ColorStatic>(update_id::kPath)) {
    label->setText(ToQPath(updateFilePath_));
    label->repaint();
  }
}

void CRaderu_DlgUpdate::Message(const char16_t* text) {
  prompts_.ShowPrompt(text, u"", PromptKind::kOk, false);
}

void CRaderu_DlgUpdate::ChooseUpdater() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kOpen;
  request.initialName = QStringLiteral("*.exe");
  // The updaters' folder beside the program; made when it is missing (where the program's
  // folder can be written to).
  std::error_code ec;
  std::filesystem::create_directories(session_.Paths().packageFolder, ec);
  request.startFolder = ToQPath(session_.Paths().packageFolder);
#ifdef _WIN32
  request.defaultExtension = QStringLiteral("exe");
  request.filter = QStringLiteral("MyType Files (*.exe)|*.exe||");
#else
  // Programs here carry no extension: every file can be chosen, and none gets ".exe" added.
  request.filter = QStringLiteral("MyType Files (*.exe)|*.exe|(*)|*||");
#endif
  request.overwritePrompt = true;
  updateFilePath_ = files_.Choose(this, request).value_or(std::filesystem::path());
  ShowPath();
}

void CRaderu_DlgUpdate::StartUpdate() {
  std::error_code ec;
  if (updateFilePath_.empty() || !std::filesystem::is_regular_file(updateFilePath_, ec)) {
    Message(kNoUpdaterText);
    return;
  }
  // An updater that cannot run is told before the keyboard is switched to its boot mode,
  // from which only unplugging it brings it back (updaters copied from elsewhere often have
  // no execute permission here).
  if (!IsExecutableFile(updateFilePath_)) {
    Message(kUpdaterFailedText);
    return;
  }
  if (bootModeAsked_) return;  // the keyboard is being asked already
  bootModeAsked_ = true;
  // The keyboard is asked on the keyboard worker, behind any write under way; the dialog may
  // have gone when the answer comes.
  auto entered = std::make_shared<bool>(false);
  CDeviceLink& link = session_.Link();
  QPointer<CRaderu_DlgUpdate> self(this);
  session_.Context().ui.RunOnKeyboardWorker(
      [&link, entered] { *entered = link.EnterBootMode() == 1; },
      [self, entered] {
        if (self) self->StartUpdater(*entered);
      });
}

void CRaderu_DlgUpdate::StartUpdater(bool bootModeEntered) {
  bootModeAsked_ = false;
  if (!bootModeEntered) {
    Message(kNoBootModeText);
    return;
  }
  std::error_code ec;
  // The program itself, without arguments; never a command line through a shell.
  const QString program = ToQPath(std::filesystem::absolute(updateFilePath_, ec));
  updateFilePath_.clear();
  ShowPath();
  if (QProcess::startDetached(program, {})) {
    reject();
  } else {
    Message(kUpdaterFailedText);  // the keyboard is in its boot mode already
  }
}

void CRaderu_DlgUpdate::CancelUpdate() {
  updateFilePath_.clear();
  ShowPath();
  reject();
}

void CRaderu_DlgUpdate::Backup() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kSave;
  request.defaultExtension = QStringLiteral("vkp");
  request.initialName = QStringLiteral("*.vkp");
  request.filter = QStringLiteral("(*.vkp)|*.vkp|(*.*)|*.*||");
  request.overwritePrompt = true;
  const std::optional<std::filesystem::path> file = files_.Choose(this, request);
  if (!file) return;
  Message(BackupProfileFile(session_.Context(), *file) ? kBackupDoneText : kBackupFailedText);
}

void CRaderu_DlgUpdate::Close() {
  if (IsOpen()) reject();
}

void CRaderu_DlgUpdate::OpenModal() {
  if (IsOpen()) return;
  // A skin that cannot be shown ends the program, through its one end.
  if (!OnInitDialog()) {
    RequestProgramEnd();
    return;
  }
  exec();
}

}  // namespace raderu
