#include "profiles/ProfileWindows.h"

#include <QMenu>

#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/qt/FileDialogs.h"
#include "profiles/ProfileBackup.h"
#include "profiles/ProfileDlg.h"
#include "profiles/ProfileMenu.h"
#include "profiles/ProfileWindowHost.h"
#include "profiles/RestoreMarker.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

FileDialogRequest ProfileFileRequest(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.defaultExtension = QStringLiteral("vkp");
  request.initialName = QStringLiteral("*.vkp");
  request.filter = QStringLiteral("(*.vkp)|*.vkp|(*.*)|*.*||");
  request.overwritePrompt = kind == FileDialogRequest::Kind::kSave;
  return request;
}

}  // namespace

ProfileWindows::ProfileWindows(ProfileSession& session, ProfileWindowHost& window,
                               FileChooser& files)
    : session_(session),
      window_(window),
      files_(files),
      windowAlive_(&window.ProfileParent()),
      menu_(std::make_unique<CProfileMenu>(session.Link(),
                                           [&window](int id) { window.ProfileCommand(id); })) {
  window_.PlugProfileManager(this);
}

ProfileWindows::~ProfileWindows() {
  if (windowAlive_) window_.PlugProfileManager(nullptr);
  delete dialog_.data();
}

// Made on first use: the store's context exists once the main window has started.
CRaderu_DlgProfile& ProfileWindows::Dialog() {
  if (!dialog_) {
    dialog_ = new CRaderu_DlgProfile(session_.Context(), files_, &window_.ProfileParent(),
                                     session_.Paths().profileSkinFile, session_.Paths().skinFolder);
  }
  return *dialog_;
}

bool ProfileWindows::IsOpen() const {
  return dialog_ && dialog_->OpenCount() > 0;
}

void ProfileWindows::Close() {
  if (IsOpen()) dialog_->reject();
}

void ProfileWindows::OpenModal() {
  if (IsOpen()) return;
  // A skin that cannot be shown ends the program, through its one end.
  if (!Dialog().OnInitDialog()) {
    window_.EndProgram();
    return;
  }
  dialog_->exec();
}

bool ProfileWindows::HasChanges() const {
  return dialog_ && dialog_->HasChanges();
}

void ProfileWindows::SelectRow(int profile) {
  if (dialog_) dialog_->SelectRow(profile);
}

void ProfileWindows::RebuildProfileMenu() {
  menu_->BuildProfileMenu(!menuBuilt_, window_.ProfileManagerButton());
  menuBuilt_ = true;
}

void ProfileWindows::PopupProfileMenu(QPoint at) {
  if (!menuBuilt_) RebuildProfileMenu();
  menu_->Menu()->popup(at);
}

void ProfileWindows::RestoreProfileFile() {
  const std::optional<std::filesystem::path> file =
      files_.Choose(&window_.ProfileParent(), ProfileFileRequest(FileDialogRequest::Kind::kOpen));
  if (file) RestoreFrom(*file);
}

void ProfileWindows::OfferUnfinishedRestore() {
  if (window_.KeyboardBusy()) return;
  const std::optional<UnfinishedRestore> restore = FindUnfinishedRestore();
  // A restore that radeructl (or another copy of the program) runs right now is not cut short.
  if (!restore || restore->underWay) return;
  const std::u16string where = restore->file.u16string();
  const std::u16string question =
      FormatText(LangText("RESTORE_UNFINISHED_PROMPT"),
                 {std::u16string_view(where), std::u16string_view(restore->started)});
  StoreContext& context = session_.Context();
  if (context.prompts.ShowPrompt(question, u"", PromptKind::kYesNoDefaultNo, false) ==
      PromptAnswer::kYes) {
    RestoreFrom(restore->file);
  } else {
    ForgetUnfinishedRestore();
  }
}

void ProfileWindows::RestoreFrom(const std::filesystem::path& file) {
  StoreContext& context = session_.Context();
  if (LoadRestoredFile(context, file) != kRestoreDone) return;
  // The program is ending (a question of the load was closed by it): nothing is written.
  if (window_.ProgramEnding()) return;
  const auto write = [&context] { return WriteRestoredProfiles(context); };
  const auto finish = [&context](bool written) { FinishRestore(context, written); };
  // On the keyboard worker, like Apply. Refused (a write under way, whose commands refuse the
  // ones that lead here, or the program's end): not written, so the next Apply writes all
  // three profiles; the window's thread never writes itself.
  if (!window_.RunRestoreWrite(write, finish)) finish(false);
}

void ProfileWindows::BackupProfileFile() {
  const std::optional<std::filesystem::path> file =
      files_.Choose(&window_.ProfileParent(), ProfileFileRequest(FileDialogRequest::Kind::kSave));
  if (file) BackupProfileFileAndTellFailure(session_.Context(), *file);
}

}  // namespace raderu
