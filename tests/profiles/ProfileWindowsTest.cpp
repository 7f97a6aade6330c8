// The profile manager, the profile menu and the restore and backup items of the real main
// window against the in-process virtual keyboard.
#include <QAccessible>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include "../app/MainWindowFixture.h"
#include "../support/FakeFileChooser.h"
#include "../support/TargetKinds.h"
#include "keycodes/KeyCatalogue.h"
#include "platform/PrivateProfile.h"
#include "platform/ProcessStamp.h"
#include "platform/TextCodec.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtPath.h"
#include "platform/qt/QtSettingsKey.h"
#include "platform/qt/QtText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/ProfileBackup.h"
#include "profiles/ProfileDlg.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileMenu.h"
#include "profiles/ProfileWindows.h"
#include "profiles/RestoreMarker.h"
#include "profiles/StoreLocks.h"
#include "profiles/UserFolder.h"

namespace raderu::test {
namespace {

constexpr KeyId kKeyA = 0x01E;
const QString kVkpFilter = QStringLiteral("(*.vkp)|*.vkp|(*.*)|*.*||");

class ProfileWindowsTest : public MainWindowTest {
 protected:
  void BeforeStart() override {
    profiles = std::make_unique<ProfileWindows>(*session, *window, files);
  }
  void TearDown() override {
    if (profiles && profiles->IsOpen()) profiles->Close();
    MainWindowTest::TearDown();
    profiles.reset();  // after the main window: it unplugs nothing from a window gone
  }

  CRaderu_DlgProfile& OpenManager() {
    CRaderu_DlgProfile& dialog = profiles->Dialog();
    EXPECT_TRUE(dialog.OnInitDialog());
    dialog.show();
    return dialog;
  }
  static QString Cell(const CRaderu_DlgProfile& dialog, int row, int column) {
    return dialog.List()->item(row, column)->text();
  }
  static void Check(CRaderu_DlgProfile& dialog, int row) {
    dialog.List()->item(row, 0)->setCheckState(Qt::Checked);  // as a click on its box
  }
  int KeyboardProfile() const {
    return keyboard.Area(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, 1).at(0);
  }
  // The window shows `profile` as the keyboard's: its button chosen, the others not, and
  // the lighting panel on it.
  void ExpectWindowFollows(int profile) {
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Button(main_id::kProfile1 + profile).Chosen(); }, kWaitMs));
    WaitForKeyboard();  // the lighting panel's read-back of that profile
    for (int p = 0; p < 3; ++p) EXPECT_EQ(Button(main_id::kProfile1 + p).Chosen(), p == profile);
    EXPECT_EQ(session->LightingModel().State().editedProfile, profile);
  }
  std::vector<int> Commands() const {
    std::vector<int> commands;
    for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
    return commands;
  }
  QString Setting(const QString& key) const {
    return OpenApplicationSettings()->value(QStringLiteral("PROFILES/") + key).toString();
  }
  QString UserFolderColumn() const {
    return ToQPath(WorkingFilePath().parent_path()) + QLatin1Char('/');
  }
  std::vector<uint8_t> EntryOfA(int profile) const {
    const std::vector<uint8_t> defaults = keyboard.Area(ZURAZID_AREA_DEFAULT_KEY_MAP, 0, 378);
    for (size_t i = 0; i + 2 < defaults.size(); i += 3) {
      if (defaults[i] == 2 && defaults[i + 1] == 2 && defaults[i + 2] == 0x04) {
        return keyboard.Area(ZURAZID_AREA_KEY_MAPS,
                             static_cast<uint32_t>(profile * 378 + static_cast<int>(i)), 3);
      }
    }
    ADD_FAILURE() << "no position of A";
    return {};
  }
  // A profile file in which key A does nothing in all three profiles.
  std::filesystem::path FileWithADisabled() {
    {
      std::lock_guard lock(StoreLock());
      for (int p = 0; p < 3; ++p) {
        session->Store().Block(p)[CatalogueRow(kKeyA)].type =
            static_cast<uint16_t>(AssignmentType::kDisabled);
      }
    }
    const std::filesystem::path file = dir / "restore.vkp";
    EXPECT_TRUE(SaveProfileFile(file, session->Store(), true));
    std::lock_guard lock(StoreLock());
    session->Store().FreeStore();
    CreateEmptyProfile(session->Store());
    return file;
  }

  FakeFileChooser files;
  std::unique_ptr<ProfileWindows> profiles;
};

TEST_F(ProfileWindowsTest, OpeningListsTheThreeProfilesWithTheActiveOneChecked) {
  ASSERT_TRUE(SetCurrentProfile(session->Link(), 1));
  CRaderu_DlgProfile& dialog = OpenManager();
  QTableWidget* list = dialog.List();
  ASSERT_EQ(list->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(dialog, row, 1), QStringLiteral("$Profile0"));
    EXPECT_EQ(Cell(dialog, row, 2), UserFolderColumn());
  }
  EXPECT_EQ(dialog.CheckedRow(), 1);
  EXPECT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("激活"));
  EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("路径"));
  EXPECT_EQ(list->columnWidth(1), 120);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(dialog.OpenCount(), 1);
  EXPECT_FALSE(dialog.Modified());
  EXPECT_FALSE(dialog.Control(profile_id::kApply)->isEnabled());

  // One checked row at most; checking makes the dialog modified, which a switch asks about.
  Check(dialog, 2);
  EXPECT_EQ(dialog.CheckedRow(), 2);
  EXPECT_EQ(list->item(1, 0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(dialog.Control(profile_id::kApply)->isEnabled());
  EXPECT_TRUE(window->ProfileManagerHasChanges());
  dialog.reject();
  EXPECT_EQ(dialog.OpenCount(), 0);
  EXPECT_FALSE(window->ProfileManagerHasChanges());
  EXPECT_EQ(KeyboardProfile(), 1) << "Cancel switches nothing";
}

// A screen reader's "toggle" on a row's check box checks that row, as a click does, and Space
// then acts on that row, not on the row that was current before.
TEST_F(ProfileWindowsTest, TheAccessibleToggleOfARowsBoxChecksThatRow) {
  ASSERT_TRUE(SetCurrentProfile(session->Link(), 0));
  CRaderu_DlgProfile& dialog = OpenManager();
  QTableWidget* list = dialog.List();
  list->setCurrentCell(0, 0);
  ASSERT_EQ(dialog.CheckedRow(), 0);

  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  QAccessibleInterface* box = table->tableInterface()->cellAt(2, 0);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->actionInterface(), nullptr);
  ASSERT_TRUE(
      box->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(dialog.CheckedRow(), 2);
  EXPECT_TRUE(box->state().checked);
  EXPECT_TRUE(dialog.Modified());

  // Space acts on the row the screen reader went to: it unchecks row 2, as a click on its box
  // would, and leaves row 0 alone.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(list->item(2, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(0, 0)->checkState(), Qt::Unchecked);
  // From the name column too.
  list->setCurrentCell(1, 1);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(dialog.CheckedRow(), 1);
}

TEST_F(ProfileWindowsTest, ASwitchAsksFirstWhileTheManagerHasUnappliedChanges) {
  CRaderu_DlgProfile& dialog = OpenManager();
  prompts.clear();
  window->OnCommand(9002);  // profile 1 from the profile menu; no changes yet: no question
  WaitForKeyboard();
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(KeyboardProfile(), 1);
  EXPECT_EQ(dialog.CheckedRow(), 1) << "the manager's list follows the switch";
  EXPECT_FALSE(dialog.Modified());

  Check(dialog, 2);
  answer = PromptAnswer::kNo;
  window->OnCommand(9001);
  WaitForKeyboard();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{LangText("PROFILE_SELECT_PROMPT")}));
  EXPECT_EQ(KeyboardProfile(), 0);
}

TEST_F(ProfileWindowsTest, AddThenCancelLeavesTheNewFileButWritesNoSettings) {
  CRaderu_DlgProfile& dialog = OpenManager();
  const std::filesystem::path chosen = dir / "mine.vkp";
  files.answers.push_back(chosen);
  dialog.OnAdd();
  ASSERT_EQ(files.requests.size(), 1u);
  const FileDialogRequest& asked = files.requests[0];
  EXPECT_EQ(asked.kind, FileDialogRequest::Kind::kSave);
  EXPECT_EQ(asked.defaultExtension, QStringLiteral("vkp"));
  // The proposed name lies inside the per-user folder.
  EXPECT_EQ(asked.initialName, UserFolderColumn() + ToQString(LangText("PROFILE_NEW")));
  EXPECT_EQ(asked.filter, kVkpFilter);
  EXPECT_TRUE(asked.overwritePrompt);

  EXPECT_EQ(ValidateProfileFile(chosen, *window), kProfileFileValid) << "made at once";
  ASSERT_EQ(dialog.List()->rowCount(), 4);
  EXPECT_EQ(Cell(dialog, 3, 1), QStringLiteral("mine"));
  EXPECT_EQ(Cell(dialog, 3, 2), ToQPath(dir.path()) + QLatin1Char('/'));
  EXPECT_TRUE(dialog.Modified());

  dialog.reject();
  EXPECT_TRUE(std::filesystem::exists(chosen));
  EXPECT_FALSE(OpenApplicationSettings()->contains(QStringLiteral("PROFILES/PROFILE00")));

  // A cancelled save dialog adds nothing.
  OpenManager().OnAdd();
  EXPECT_EQ(profiles->Dialog().List()->rowCount(), 3);
}

TEST_F(ProfileWindowsTest, ApplyWithNoRowCheckedReloadsTheStoreWithoutSwitching) {
  CRaderu_DlgProfile& dialog = OpenManager();
  dialog.List()->item(0, 0)->setCheckState(Qt::Unchecked);
  ASSERT_EQ(dialog.CheckedRow(), -1);
  {
    std::lock_guard lock(StoreLock());
    session->Store().Block(0)[CatalogueRow(kKeyA)].type =
        static_cast<uint16_t>(AssignmentType::kDisabled);
  }
  window->SetModified(true);
  keyboard.Requests();
  dialog.OnApply();
  // The switch and the reload were handed to the keyboard worker, not done on this thread.
  EXPECT_TRUE(window->Jobs().Pending(KeyboardJob::kWindowRequest));
  WaitForKeyboard();
  const std::vector<int> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 4), 0) << "no state block written";
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 7), 21) << "three key maps read";
  EXPECT_EQ(KeyboardProfile(), 0);
  {
    std::lock_guard lock(StoreLock());
    EXPECT_EQ(session->Store().Block(0)[CatalogueRow(kKeyA)].type,
              static_cast<uint16_t>(AssignmentType::kDefault));
  }
  EXPECT_FALSE(window->IsModified());
  EXPECT_FALSE(dialog.Modified());
}

TEST_F(ProfileWindowsTest, ApplyWritesTheRowCountAndOnePathPerRowAndSwitches) {
  CRaderu_DlgProfile& dialog = OpenManager();
  files.answers.push_back(dir / "made.vkp");
  dialog.OnAdd();
  files.answers.push_back(dir / "elsewhere" / "kept.bin");  // not read, not checked
  dialog.OnLoad();
  ASSERT_EQ(files.requests.size(), 2u);
  EXPECT_EQ(files.requests[1].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(files.requests[1].initialName, QStringLiteral("*.vkp"));
  EXPECT_EQ(files.requests[1].startFolder + QLatin1Char('/'), UserFolderColumn());
  EXPECT_EQ(files.requests[1].filter, kVkpFilter);
  ASSERT_EQ(dialog.List()->rowCount(), 5);
  Check(dialog, 2);

  dialog.accept();  // OK: Apply, then close
  WaitForKeyboard();
  EXPECT_EQ(Setting(QStringLiteral("PROFILE00")), QStringLiteral("5"));
  for (const QString& key : {QStringLiteral("PROFILE01"), QStringLiteral("PROFILE03")}) {
    EXPECT_EQ(Setting(key), UserFolderColumn() + QStringLiteral("$Profile0.vkp"));
  }
  EXPECT_EQ(Setting(QStringLiteral("PROFILE04")), ToQPath(dir / "made.vkp"));
  EXPECT_EQ(Setting(QStringLiteral("PROFILE05")), ToQPath(dir / "elsewhere" / "kept.vkp"));
  EXPECT_EQ(KeyboardProfile(), 2);
  ExpectWindowFollows(2);
  EXPECT_EQ(dialog.OpenCount(), 0);
  // The profile menu was rebuilt for the new profile.
  EXPECT_EQ(profiles->Menu().Menu()->actions().at(4)->isChecked(), true);
}

TEST_F(ProfileWindowsTest, ACheckedRowBeyondTheThirdIsRefused) {
  CRaderu_DlgProfile& dialog = OpenManager();
  files.answers.push_back(dir / "fourth.vkp");
  dialog.OnAdd();
  Check(dialog, 3);
  keyboard.Requests();
  dialog.OnApply();
  WaitForKeyboard();
  const std::vector<int> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 4), 0);
  EXPECT_EQ(KeyboardProfile(), 0);
  EXPECT_EQ(session->Link().Values().currentProfile.load(), 0);
}

TEST_F(ProfileWindowsTest, TheMenuChecksTheActiveProfileAndNamesItOnTheProfileButton) {
  // Built at the start, before any switch.
  QMenu* menu = profiles->Menu().Menu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0]->data().toInt(), 9000);
  EXPECT_EQ(items[0]->text(), ToQString(LangText("DEFAULT_PROFILE_NAME")));
  EXPECT_TRUE(items[1]->isSeparator());
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(items[2 + p]->data().toInt(), 9001 + p);
    EXPECT_EQ(items[2 + p]->text(), QStringLiteral("$Profile0"));
  }
  CPngButton& button = Button(main_id::kProfileManager);
  const QString tip = ToQString(LangText("PROFILE_TIP"));

  // The third profile's item: the keyboard switches, the menu is rebuilt with it checked.
  ExpectWindowFollows(0);
  menu->actions().at(4)->trigger();
  WaitForKeyboard();
  EXPECT_EQ(KeyboardProfile(), 2);
  ExpectWindowFollows(2);
  QList<QAction*> rebuilt = profiles->Menu().Menu()->actions();
  ASSERT_EQ(rebuilt.size(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rebuilt[i]->isChecked(), i == 4) << i;
  EXPECT_EQ(button.text(), QStringLiteral("$Profile0"));
  EXPECT_EQ(button.TooltipText(), tip + QStringLiteral("$Profile0"));

  // The default item switches nothing on the keyboard.
  keyboard.Requests();
  rebuilt[0]->trigger();
  WaitForKeyboard();
  const std::vector<int> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 4), 0);
  EXPECT_EQ(KeyboardProfile(), 2);

  // Without a keyboard the profile is unknown: the default item is checked and named.
  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Presence().Presence() == 0; }, kWaitMs));
  window->RebuildProfileMenu();
  rebuilt = profiles->Menu().Menu()->actions();
  EXPECT_TRUE(rebuilt[0]->isChecked());
  EXPECT_EQ(button.text(), ToQString(LangText("DEFAULT_PROFILE_NAME")));
  EXPECT_EQ(button.TooltipText(), tip + ToQString(LangText("DEFAULT_PROFILE_NAME")));

  // The hidden button 1009 pops the menu up.
  window->OnCommand(main_id::kProfileMenu);
  EXPECT_TRUE(QTest::qWaitFor([&] { return profiles->Menu().Menu()->isVisible(); }, kWaitMs));
  profiles->Menu().Menu()->hide();
}

TEST_F(ProfileWindowsTest, RestoreOfAMalformedFileShowsBothMessagesAndChangesNothing) {
  const std::filesystem::path file = dir / "bad.vkp";
  ASSERT_TRUE(SaveProfileFile(file, session->Store(), true));
  std::string bytes = ReadFile(file);
  bytes[30] = 2;  // the flag
  WriteFile(file, bytes);
  const std::string working = ReadFile(WorkingFilePath());
  window->SetModified(true);
  prompts.clear();
  keyboard.Requests();

  files.answers.push_back(file);
  window->OnCommand(main_id::kMenuRestore);
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(files.requests[0].defaultExtension, QStringLiteral("vkp"));
  EXPECT_EQ(files.requests[0].initialName, QStringLiteral("*.vkp"));
  EXPECT_EQ(files.requests[0].filter, kVkpFilter);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[0].find(ToU16(ToQPath(file))), std::u16string::npos) << "the path in it";
  EXPECT_EQ(prompts[1], LangText("MAIN_PROMPT_INPORT"));
  EXPECT_FALSE(window->Applying());
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_EQ(ReadFile(WorkingFilePath()), working);
  EXPECT_TRUE(window->IsModified());
}

TEST_F(ProfileWindowsTest, RestoreWritesAllThreeProfilesWhileTheWindowKeepsAnimating) {
  const std::filesystem::path file = FileWithADisabled();
  window->OpenCommand();
  window->SetModified(true);
  // Every packet answered 40 ms late: the write takes well over a second.
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 60, 40), 1);
  const int framesBefore = window->ProgressFramesShown();
  files.answers.push_back(file);
  window->OnCommand(main_id::kMenuRestore);
  ASSERT_TRUE(window->Applying());
  bool animatedWhileWriting = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        animatedWhileWriting =
            window->Applying() && window->ProgressFramesShown() >= framesBefore + 5;
        return animatedWhileWriting || !window->Applying();
      },
      30000));
  EXPECT_TRUE(animatedWhileWriting);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));

  for (int p = 0; p < 3; ++p) EXPECT_EQ(EntryOfA(p), (std::vector<uint8_t>{0, 0, 0})) << p;
  EXPECT_FALSE(window->IsModified());
  EXPECT_FALSE(Button(main_id::kApply).isEnabled());
  EXPECT_TRUE(Button(1058).Chosen()) << "the panel shows key A's new function";
  EXPECT_EQ(ReadFile(WorkingFilePath()), ReadFile(file));
}

TEST_F(ProfileWindowsTest, AfterAFailedRestoreApplyStaysEnabledAndWritesAllThreeProfiles) {
  const std::filesystem::path file = FileWithADisabled();
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);       // command 1
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // the macro area, every attempt
  files.answers.push_back(file);
  window->OnCommand(main_id::kMenuRestore);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(Button(main_id::kApply).isEnabled());
  EXPECT_EQ(EntryOfA(1), (std::vector<uint8_t>{2, 2, 0x04}));

  ApplyAndWait();
  EXPECT_FALSE(window->IsModified());
  for (int p = 0; p < 3; ++p) EXPECT_EQ(EntryOfA(p), (std::vector<uint8_t>{0, 0, 0})) << p;
}

TEST_F(ProfileWindowsTest, BackupSavesTheStoreWhereTheSaveDialogSays) {
  {
    std::lock_guard lock(StoreLock());
    session->Store().Block(1)[CatalogueRow(kKeyA)].type =
        static_cast<uint16_t>(AssignmentType::kDisabled);
  }
  const std::string working = ReadFile(WorkingFilePath());
  const std::filesystem::path file = dir / "backup.vkp";
  files.answers.push_back(file);
  window->OnCommand(main_id::kMenuBackup);
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].kind, FileDialogRequest::Kind::kSave);
  EXPECT_TRUE(files.requests[0].overwritePrompt);
  EXPECT_EQ(files.requests[0].initialName, QStringLiteral("*.vkp"));
  ProfileStore saved;
  ASSERT_EQ(LoadProfileFile(file, saved), 1);
  EXPECT_EQ(saved.Block(1)[CatalogueRow(kKeyA)].type,
            static_cast<uint16_t>(AssignmentType::kDisabled));
  EXPECT_EQ(ReadFile(WorkingFilePath()), working);

  window->OnCommand(main_id::kMenuBackup);  // cancelled: nothing
  EXPECT_TRUE(prompts.empty());
}

// A backup whose write fails for another reason than a refused name says so, as the
// firmware dialog's backup does; before, the dialog closed and nothing was said.
TEST_F(ProfileWindowsTest, AFailedBackupIsTold) {
  const std::filesystem::path file = dir / "no such folder" / "backup.vkp";
  files.answers.push_back(file);
  prompts.clear();
  window->OnCommand(main_id::kMenuBackup);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kBackupFailedText}));
}

// Leaves the marker of a restore of `file` as a process that has ended would have: this
// process's number, but another start (a number used again).
void LeaveMarkerOfAnEndedProcess(const std::filesystem::path& file) {
  ASSERT_TRUE(LeaveRestoreMarker(file));
  std::string stamp = OwnProcessStamp();
  ASSERT_FALSE(stamp.empty());
  stamp = stamp.substr(0, stamp.rfind(' ')) + " 0";
  ASSERT_TRUE(WriteIniString(RestoreMarkerPath(), u"RESTORE", u"Process", AsciiToUtf16(stamp)));
  ASSERT_FALSE(FindUnfinishedRestore().value().underWay);
}

// A restore cut short left its marker: the start (its attach) tells the user which file and
// when, and offers to run it again. Yes restores the file to its end, No forgets it.
class UnfinishedRestoreTest : public ProfileWindowsTest,
                              public ::testing::WithParamInterface<PromptAnswer> {
 protected:
  void BeforeStart() override {
    ProfileWindowsTest::BeforeStart();
    ProfileStore store;
    ASSERT_EQ(CreateEmptyProfile(store), 1);
    for (int p = 0; p < 3; ++p) {
      store.Block(p)[CatalogueRow(kKeyA)].type = static_cast<uint16_t>(AssignmentType::kDisabled);
    }
    ASSERT_TRUE(SaveProfileFile(file, store, false));
    LeaveMarkerOfAnEndedProcess(file);
    started = FindUnfinishedRestore().value().started;
    answer = GetParam();
  }

  std::filesystem::path file = dir / "cut short.vkp";
  std::u16string started;
};

TEST_P(UnfinishedRestoreTest, TheStartTellsItAndOffersToRunItAgain) {
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !prompts.empty() && !window->Applying() &&
               !std::filesystem::exists(RestoreMarkerPath());
      },
      30000));
  ASSERT_EQ(prompts.size(), 1u);
  const std::u16string where = file.u16string();
  EXPECT_EQ(prompts[0], FormatText(LangText("RESTORE_UNFINISHED_PROMPT"),
                                   {std::u16string_view(where), std::u16string_view(started)}));
  const std::vector<uint8_t> entryOfA = GetParam() == PromptAnswer::kYes
                                            ? std::vector<uint8_t>{0, 0, 0}      // disabled
                                            : std::vector<uint8_t>{2, 2, 0x04};  // A itself
  for (int p = 0; p < 3; ++p) EXPECT_EQ(EntryOfA(p), entryOfA) << p;
  EXPECT_FALSE(window->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Answers, UnfinishedRestoreTest,
                         ::testing::Values(PromptAnswer::kYes, PromptAnswer::kNo),
                         [](const ::testing::TestParamInfo<PromptAnswer>& info) {
                           return std::string(info.param == PromptAnswer::kYes ? "Yes" : "No");
                         });

// A marker whose process still runs is a restore under way elsewhere (radeructl, another
// copy): the start neither offers it again nor forgets it.
class RestoreUnderWayTest : public ProfileWindowsTest {
 protected:
  void BeforeStart() override {
    ProfileWindowsTest::BeforeStart();
    ProfileStore store;
    ASSERT_EQ(CreateEmptyProfile(store), 1);
    ASSERT_TRUE(SaveProfileFile(file, store, false));
    ASSERT_TRUE(LeaveRestoreMarker(file));  // this process runs: under way
    ASSERT_TRUE(FindUnfinishedRestore().value().underWay);
    answer = PromptAnswer::kNo;
  }

  std::filesystem::path file = dir / "under way.vkp";
};

TEST_F(RestoreUnderWayTest, TheStartNeitherOffersNorForgetsIt) {
  // The fixture's start waited for the attach's refresh to end, and the offer comes at its
  // end on the window's thread.
  WaitForKeyboard();
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(std::filesystem::exists(RestoreMarkerPath()));
  ForgetUnfinishedRestore();
  EXPECT_TRUE(std::filesystem::exists(RestoreMarkerPath())) << "forgotten while under way";
  RemoveRestoreMarker();
  EXPECT_FALSE(std::filesystem::exists(RestoreMarkerPath()));
}

// The window's backup writes only over a regular file (or the file a link names), after
// the save dialog's own "replace?" question; anything else is left as it is and named.
class BackupTargetTest : public ProfileWindowsTest,
                         public ::testing::WithParamInterface<TargetCase> {};

TEST_P(BackupTargetTest, WritesOnlyARegularFileAndNamesWhatElseIsThere) {
  const TargetCase& c = GetParam();
  const std::filesystem::path target = dir / "b.vkp";
  RADERU_MAKE_TARGET_OR_SKIP(target, c.kind);
  prompts.clear();

  files.answers.push_back(target);
  window->OnCommand(main_id::kMenuBackup);

  std::string contents;
  EXPECT_EQ(DescribeTarget(target, &contents), KindAfterWrite(c.kind));
  if (c.written) {
    EXPECT_TRUE(prompts.empty());
    ProfileStore saved;
    EXPECT_EQ(LoadProfileFile(target, saved), 1);
  } else {
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], FormatText(LangText(c.textKey), {ToU16(ToQPath(target))}));
    EXPECT_NE(prompts[0].find(ToU16(ToQPath(target))), std::u16string::npos);
  }
  if (c.kind == TargetKind::kLinkToFile) {
    EXPECT_EQ(ReadFile(LinkedFile(target)), contents);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackupTargetTest, ::testing::ValuesIn(kTargetCases),
                         TargetCaseName);

}  // namespace
}  // namespace raderu::test
