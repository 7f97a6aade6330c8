// The main window against the virtual keyboard: Apply, the tray pictures, detach, the bank,
// Flip, the key filter, the about box, opening without a keyboard and the exit.

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "../support/FileSettingsKey.h"
#include "MainWindowFixture.h"
#include "keycodes/KeyCatalogue.h"
#include "lighting/LightingControls.h"
#include "lighting/LightingSettings.h"
#include "lighting/ReportRatePanel.h"
#include "platform/LangText.h"
#include "platform/NamedEvents.h"
#include "platform/Version.h"
#include "platform/qt/QtText.h"
#include "profiles/KeyMap.h"
#include "profiles/ProfileBackup.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreLocks.h"
#include "profiles/UserFolder.h"
#include "skin/CutSurface.h"
#include "skin/SkinPictures.h"

namespace raderu::test {
namespace {

constexpr KeyId kKeyA = 0x01E;
constexpr KeyId kKeyB = 0x030;

// Profile 0's key map as the keyboard holds it, decoded into assignment records.
std::array<KeyAssignment, kRecordsPerBlock> KeyboardBlock(const VirtualControls& keyboard,
                                                          int profile) {
  const std::vector<uint8_t> bytes = keyboard.Area(
      ZURAZID_AREA_KEY_MAPS, static_cast<uint32_t>(profile) * kKeyMapSize, kKeyMapSize);
  std::array<KeyAssignment, kRecordsPerBlock> block{};
  EXPECT_EQ(bytes.size(), kKeyMapSize);
  if (bytes.size() != kKeyMapSize) return block;
  DecodeKeyMap(KeyMapFromBytes(std::span<const uint8_t, kKeyMapSize>(bytes.data(), kKeyMapSize)),
               KeyboardDefaultKeyMap(), block);
  return block;
}

class RaderuDlgTest : public MainWindowTest {
 protected:
  // Key A of profile 0 sends B; the window is modified, as after the key setting dialog.
  void RemapAToB() {
    {
      std::lock_guard lock(StoreLock());
      KeyAssignment& record = session->Store().Block(0)[CatalogueRow(kKeyA)];
      record = KeyAssignment{};
      record.type = static_cast<uint16_t>(AssignmentType::kKey);
      record.value = kKeyB;
      window->RefreshPanel();  // as the key setting dialog does after storing a record
    }
    window->SetModified(true);
  }
};

TEST_F(RaderuDlgTest, ApplyWithoutChangesWritesNothing) {
  ASSERT_FALSE(window->IsModified());
  EXPECT_FALSE(Button(main_id::kApply).isEnabled());
  ApplyAndWait();
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_FALSE(window->IsModified());
}

TEST_F(RaderuDlgTest, ApplyWritesTheChangedKeyAndSavesTheWorkingFile) {
  RemapAToB();
  EXPECT_TRUE(Button(main_id::kApply).isEnabled());
  ApplyAndWait();
  EXPECT_FALSE(window->IsModified());
  EXPECT_FALSE(Button(main_id::kApply).isEnabled());

  const auto block = KeyboardBlock(keyboard, 0);
  EXPECT_EQ(block[CatalogueRow(kKeyA)].type, static_cast<uint16_t>(AssignmentType::kKey));
  EXPECT_EQ(block[CatalogueRow(kKeyA)].value, kKeyB);
  EXPECT_EQ(block[CatalogueRow(kKeyB)].type, static_cast<uint16_t>(AssignmentType::kDefault));

  ProfileStore saved;
  ASSERT_EQ(LoadProfileFile(WorkingFilePath(), saved), 1);
  EXPECT_EQ(saved.Block(0)[CatalogueRow(kKeyA)].value, kKeyB);
  EXPECT_TRUE(Button(1058).Chosen());  // key A
}

TEST_F(RaderuDlgTest, AFailedWriteKeepsApplyEnabledAndASecondApplyWrites) {
  RemapAToB();
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 1000, 0), 1);
  ApplyAndWait();
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(Button(main_id::kApply).isEnabled());
  EXPECT_NE(KeyboardBlock(keyboard, 0)[CatalogueRow(kKeyA)].value, kKeyB);

  keyboard.Reset();  // faults cleared (and the keyboard's memory back to its factory state)
  ApplyAndWait();
  EXPECT_FALSE(window->IsModified());
  EXPECT_EQ(KeyboardBlock(keyboard, 0)[CatalogueRow(kKeyA)].value, kKeyB);
}

TEST_F(RaderuDlgTest, TooLittleMacroSpaceIsToldWithoutStoppingTheWrite) {
  RemapAToB();
  {
    std::lock_guard lock(StoreLock());
    MacroRecord macro;
    macro.macroId = 1;
    macro.repeatCount = 1;
    session->Store().Macros().push_back(macro);
  }
  session->Link().Values().macroSpace = 0;
  prompts.clear();
  ApplyAndWait();
  // The write's thread posted the message and went on; the window showed it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.empty(); }, kWaitMs));
  EXPECT_EQ(prompts[0], LangText("EXTRA_MACRO_TOO_LONG"));
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(keyboard.Requests().empty());  // nothing written
}

// The menu's language choice is stored and switches every text at once: the window's
// captions, the tray menu, and Qt's own texts (the buttons of a question).
TEST_F(RaderuDlgTest, TheLanguageMenuSwitchesEveryTextAtOnce) {
  FileSettingsKey key(dir / "settings.ini");
  LanguageSettingScope scope(key);
  ASSERT_TRUE(WriteLanguageChoice(0x0409));
  const auto languageMenu = [&](std::unique_ptr<QMenu>& menu) -> QMenu* {
    menu = window->BuildMainMenu();
    for (QAction* action : menu->actions()) {
      if (action->menu() != nullptr && action->menu()->accessibleName() == "Language") {
        return action->menu();
      }
    }
    return nullptr;
  };
  std::unique_ptr<QMenu> menu;
  QMenu* languages = languageMenu(menu);
  ASSERT_NE(languages, nullptr);
  ASSERT_EQ(languages->actions().size(), 3);
  EXPECT_TRUE(languages->actions()[0]->isChecked());

  languages->actions()[1]->trigger();  // 简体中文
  EXPECT_EQ(CurrentLanguageIndex(), 1);
  EXPECT_EQ(window->ControlAs<CPngButton>(main_id::kProfile1)->text(),
            ToQString(GetLangText("PROFILE_1", 1)));
  EXPECT_EQ(window->TrayMenu()->actions()[0]->text(), ToQString(GetLangText("MENU_11", 1)));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"))
      << "Qt's translations (qt6-translations-l10n) are not loaded";
  languages = languageMenu(menu);
  EXPECT_TRUE(languages->actions()[1]->isChecked());

  languages->actions()[0]->trigger();  // English again
  EXPECT_EQ(CurrentLanguageIndex(), 0);
  EXPECT_EQ(window->TrayMenu()->actions()[0]->text(), ToQString(GetLangText("MENU_11", 0)));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// Where no program opens the help page (no xdg-open, no browser; the offscreen platform opens
// nothing either) the user is told where the page is, instead of nothing on screen.
TEST_F(RaderuDlgTest, HelpThatNoProgramOpensNamesThePage) {
  prompts.clear();
  window->OnCommand(main_id::kHelp);
  ASSERT_EQ(prompts.size(), 1u);
  const std::u16string page = (session->Paths().helpFolder / "index.html").u16string();
  EXPECT_NE(prompts[0].find(page), std::u16string::npos);
  EXPECT_NE(prompts[0], LangText("MAIN_HELP_NOT_OPENED")) << "the page is named in the text";
}

TEST_F(RaderuDlgTest, TheWindowKeepsAnimatingAndIgnoresStoreInputDuringASlowWrite) {
  window->OpenCommand();
  RemapAToB();
  // Every packet answered 40 ms late: the write takes well over a second.
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 60, 40), 1);
  const int framesBefore = window->ProgressFramesShown();
  window->ApplyCommand();
  ASSERT_TRUE(window->Applying());
  // The progress pictures turn on the window's thread while the write goes on.
  bool animatedWhileWriting = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        animatedWhileWriting =
            window->Applying() && window->ProgressFramesShown() >= framesBefore + 5;
        return animatedWhileWriting || !window->Applying();
      },
      30000));
  EXPECT_TRUE(animatedWhileWriting);
  auto* progress = window->Control(main_id::kProgress);
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());

  // A profile button pressed meanwhile changes nothing, nor does a key clicked in the colour
  // view (it would flip the key's mark in the store).
  Button(main_id::kSwitch).click();
  ASSERT_TRUE(TheAppState().colourView.load());
  QTest::mouseClick(&Button(main_id::kProfile1 + 1), Qt::LeftButton);
  QTest::mouseClick(&Button(1058), Qt::LeftButton);
  window->ApplyCommand();  // a second Apply while one runs: nothing
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, 1).at(0), 0);
  EXPECT_FALSE(window->IsModified());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !progress->isVisible(); }, kWaitMs));
  {
    std::lock_guard lock(StoreLock());
    EXPECT_EQ(session->Store().Block(0)[0].mark, 0u);  // key A's mark record
  }
  // Afterwards the same click flips it.
  QTest::mouseClick(&Button(1058), Qt::LeftButton);
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(session->Store().Block(0)[0].mark, 1u);
}

// The report-rate buttons are among the input ignored while Apply or a restore writes: their
// click neither changes the rate shown nor puts a group inside the write's group.
TEST_F(RaderuDlgTest, AReportRateClickDuringAWriteIsIgnoredAndEveryGroupStaysWhole) {
  window->OpenCommand();
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restore" : "Apply");
    RemapAToB();
    keyboard.Requests();
    const uint8_t rateBefore = keyboard.Area(ZURAZID_AREA_SETTINGS, kReportRateByte, 1).at(0);
    const int clicked = rateBefore == 0 ? 1 : 0;
    // Every packet answered 40 ms late: the write is still under way at the click.
    ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 60, 40), 1);
    if (restore) {
      ASSERT_TRUE(window->RunKeyboardWrite(
          [this] { return WriteRestoredProfiles(session->Context()); }, {}, KeyboardJob::kRestore));
    } else {
      window->ApplyCommand();
    }
    ASSERT_TRUE(window->Applying());
    QTest::mouseClick(window->ReportRatePanel()->ReportButton(clicked), Qt::LeftButton);
    EXPECT_FALSE(window->ReportRatePanel()->ReportButton(clicked)->Chosen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
    WaitForKeyboard();
    EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, kReportRateByte, 1).at(0), rateBefore);
    bool open = false;
    int groups = 0;
    for (const Report& request : keyboard.Requests()) {
      EXPECT_NE(request[3], 6) << "a settings write";
      if (request[3] == 1) {
        EXPECT_FALSE(open) << "a group inside a group";
        open = true;
        ++groups;
      } else if (request[3] == 2) {
        open = false;
      }
    }
    EXPECT_EQ(groups, 1);
  }
}

// The colour view's pictures are made when it is first shown; from then on a key shows the
// unmarked or the marked picture, and the usual one again once the view is left.
TEST_F(RaderuDlgTest, TheColourViewShowsItsPicturesFromItsFirstUse) {
  CPngButton& keyA = Button(1058);
  const QRect rect = keyA.geometry();
  const std::filesystem::path skins = ExecutableFolder() / "Skins";
  const QImage normal = StateSurfaceImage(skins / "main_normal.jpg", window->size());
  const QImage unmarked = StateSurfaceImage(skins / "main_color0.jpg", window->size());
  const QImage marked = StateSurfaceImage(skins / "main_color1.jpg", window->size());
  // Which of the three pictures the key shows: the one its look is nearest to (a control
  // copies its look from one pixel up and to the left of its place).
  const QRect source = rect.translated(-1, -1);
  auto distance = [&](const QImage& look, const QImage& picture) {
    int64_t sum = 0;
    for (int y = 0; y < look.height(); ++y) {
      for (int x = 0; x < look.width(); ++x) {
        const QRgb a = look.pixel(x, y);
        const QRgb b = picture.pixel(source.left() + x, source.top() + y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
      }
    }
    return sum;
  };
  auto shows = [&](const QImage& expected) {
    const QImage look = keyA.grab().toImage();
    const int64_t own = distance(look, expected);
    for (const QImage* other : {&normal, &unmarked, &marked}) {
      if (other != &expected && distance(look, *other) <= own) return false;
    }
    return true;
  };
  {
    std::lock_guard lock(StoreLock());
    ASSERT_EQ(session->Store().Block(0)[0].mark, 0u);
  }
  EXPECT_TRUE(shows(normal));
  Button(main_id::kSwitch).click();
  EXPECT_TRUE(shows(unmarked));
  QTest::mouseClick(&keyA, Qt::LeftButton);
  EXPECT_TRUE(shows(marked));
  QTest::mouseClick(&keyA, Qt::LeftButton);
  EXPECT_TRUE(shows(unmarked));
  Button(main_id::kSwitch).click();
  EXPECT_TRUE(shows(normal));
}

TEST_F(RaderuDlgTest, TrayPicturesFollowAttachActivityAndDetach) {
  ASSERT_EQ(keyboard.SendConsumer(0x1811), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 142; }, kWaitMs));
  ASSERT_EQ(keyboard.SendConsumer(0x1810), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 141; }, kWaitMs));
  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 128; }, kWaitMs));
  EXPECT_EQ(window->TrayPictures(), (std::vector<int>{128, 141, 142, 141, 128}));
}

// Activity reports for as long as the program runs do not make the record of pictures grow.
TEST_F(RaderuDlgTest, TheRecordOfTrayPicturesStaysSmallThroughManyActivityReports) {
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(keyboard.SendConsumer(0x1811), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 142; }, kWaitMs));
    ASSERT_EQ(keyboard.SendConsumer(0x1810), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 141; }, kWaitMs));
  }
  EXPECT_EQ(window->TrayPictures(), (std::vector<int>{142, 141, 142, 141, 142, 141, 142, 141}));
}

TEST_F(RaderuDlgTest, TheKeyboardsLightingKeyReadsTheLightingBack) {
  ASSERT_EQ(keyboard.SendConsumer(0x0401), 1);
  // Timer 1051 reads the device state block (command 3) and the settings blocks (command 5).
  std::vector<Report> requests;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const Report& r : keyboard.Requests()) requests.push_back(r);
        return std::count_if(requests.begin(), requests.end(),
                             [](const Report& r) { return r[3] == 5; }) >= 3;
      },
      kWaitMs));
  EXPECT_EQ(requests.front()[3], 3);
}

class OpenSubDialog : public KeyDialogRoute {
 public:
  bool IsOpen() const override { return open; }
  void Close() override {
    open = false;
    ++closed;
  }
  void OpenForKey(int controlId) override { opened.push_back(controlId); }
  void OnLanguage(int) override {}
  bool open = true;
  int closed = 0;
  std::vector<int> opened;
};

TEST_F(RaderuDlgTest, DetachClosesTheSubDialogsAndHidesTheWindow) {
  OpenSubDialog keyDialog;
  window->SetKeyDialogRoute(&keyDialog);
  window->OpenCommand();
  window->OnCommand(main_id::kTrayAbout);
  QPointer<CAboutDlg> about = window->AboutBox();
  ASSERT_TRUE(about && about->isVisible());

  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Presence().Presence() == 0; }, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, kWaitMs));
  EXPECT_EQ(keyDialog.closed, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
  EXPECT_EQ(session->Link().Values().currentProfile.load(), -1);
  window->SetKeyDialogRoute(nullptr);
}

TEST_F(RaderuDlgTest, OpenWithoutAKeyboardShowsTheNoDevicePromptAndStaysHidden) {
  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 128; }, kWaitMs));
  prompts.clear();
  window->Link().Send(msg::kOpen, code::kOpen, 0);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], LangText("MAIN_NO_DEVICE_PROMPT"));
  EXPECT_FALSE(window->isVisible());

  ASSERT_EQ(keyboard.Attach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TrayPicture() == 141; }, kWaitMs));
  window->Link().Send(msg::kOpen, code::kVer, 0);  // the attach run's code: nothing
  EXPECT_FALSE(window->isVisible());
  window->Link().Send(msg::kOpen, code::kOpen, 0);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(RaderuDlgTest, TheBankKeyCaptionsTheGKeysAndShowsTheOtherBanksMarks) {
  {
    std::lock_guard lock(StoreLock());
    session->Store().Block(0)[256 + 9].type = static_cast<uint16_t>(AssignmentType::kDisabled);
  }
  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Button(1000).text() == QStringLiteral("B1"); }, kWaitMs));
  EXPECT_TRUE(Button(1000).Chosen());  // record 265: G1 of bank B
  EXPECT_TRUE(Button(1140).text().isEmpty());
  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Button(1000).text() == QStringLiteral("A1"); }, kWaitMs));
  EXPECT_FALSE(Button(1000).Chosen());
}

TEST_F(RaderuDlgTest, FlipSwapsTheFunctionKeysAndTheDKeys) {
  const int before = window->FlipSetting();
  for (int round = 0; round < 2; ++round) {
    Button(main_id::kFlipDown).click();
    const bool functionKeys = window->FlipSetting() == 0;
    EXPECT_NE(window->FlipSetting() == 0, (round == 0) == (before == 0));
    EXPECT_EQ(Button(1010).isEnabled(), functionKeys);   // F1
    EXPECT_EQ(Button(1013).isEnabled(), functionKeys);   // F4
    EXPECT_EQ(Button(1016).isEnabled(), !functionKeys);  // D1
    EXPECT_EQ(Button(1021).isEnabled(), !functionKeys);  // D6
  }
  EXPECT_EQ(window->FlipSetting(), before);
}

// Enter and Escape never reach the window (no default button, no Cancel by Escape); on a
// skinned button Enter clicks, as Space does (EnterOrSpaceOnAFocusedButtonClicksIt).
TEST_F(RaderuDlgTest, EnterAndEscapeDoNothingCancelHides) {
  RemapAToB();
  window->OpenCommand();
  ASSERT_TRUE(window->isVisible());
  for (QWidget* target : {static_cast<QWidget*>(window.get()),
                          static_cast<QWidget*>(window->Control(main_id::kEffectList))}) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(target, key);
      EXPECT_TRUE(window->isVisible()) << key;
      EXPECT_FALSE(window->Applying()) << key;
    }
  }
  QTest::keyClick(&Button(main_id::kOk), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(keyboard.Requests().empty());
  Button(main_id::kCancel).click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->IsModified());
}

// In the tray the window gives its background and its buttons' pictures back; shown again it
// looks exactly as before. Hidden only for a moment, it keeps them.
TEST_F(RaderuDlgTest, InTheTrayThePicturesAreGivenBackAndShownAgainTheSame) {
  window->OpenCommand();
  ASSERT_TRUE(window->isVisible());
  const CutSurface& normal = *window->Pictures().first.normal.Cut();
  ASSERT_TRUE(QTest::qWaitFor([&] { return normal.HasPieces(); }, 5000));
  const QImage shown = window->grab().toImage();

  window->hide();
  window->OpenCommand();
  QTest::qWait(1500);
  EXPECT_FALSE(window->Background().isNull()) << "hidden for a moment only";
  EXPECT_TRUE(normal.HasPieces());

  Button(main_id::kCancel).click();
  ASSERT_FALSE(window->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Background().isNull(); }, 5000));
  EXPECT_FALSE(normal.HasPieces());

  window->OpenCommand();
  ASSERT_TRUE(window->isVisible());
  EXPECT_FALSE(window->Background().isNull());
  EXPECT_EQ(window->grab().toImage(), shown);
}

TEST_F(RaderuDlgTest, EnterOrSpaceOnAFocusedButtonClicksIt) {
  window->OpenCommand();
  ASSERT_TRUE(Button(main_id::kProfile1).Chosen());
  // Enter clicks on its release, as Space does: a window the click opens gets no release.
  QTest::keyPress(&Button(main_id::kProfile1 + 1), Qt::Key_Return);
  EXPECT_FALSE(Button(main_id::kProfile1 + 1).Chosen());
  QTest::keyRelease(&Button(main_id::kProfile1 + 1), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Button(main_id::kProfile1 + 1).Chosen(); }, kWaitMs));
  WaitForKeyboard();
  QTest::keyClick(&Button(main_id::kProfile1 + 2), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Button(main_id::kProfile1 + 2).Chosen(); }, kWaitMs));
  WaitForKeyboard();
  EXPECT_EQ(session->Link().Values().currentProfile.load(), 2);
}

// The closed effect list ignores the arrows (each step would write the keyboard); opened with
// Alt+Down, Space or F4, a choice made with Enter writes once, exactly as a click's choice.
TEST_F(RaderuDlgTest, TheEffectListIsChosenFromTheKeyboardWithOneWrite) {
  window->OpenCommand();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  Button(light_id::kViewToggle).click();  // the lighting view shows the list
  WaitForKeyboard();
  auto* list = window->ControlAs<QComboBox>(main_id::kEffectList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  list->setFocus();
  ASSERT_TRUE(list->hasFocus());
  keyboard.Requests();
  const int first = list->currentIndex();

  for (Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right}) QTest::keyClick(list, arrow);
  WaitForKeyboard();
  EXPECT_EQ(list->currentIndex(), first);
  EXPECT_TRUE(keyboard.Requests().empty());

  // A click's choice of the next effect, for comparison, then back.
  emit list->activated(first + 1);
  WaitForKeyboard();
  const std::vector<Report> byClick = keyboard.Requests();
  ASSERT_FALSE(byClick.empty());
  emit list->activated(first);
  WaitForKeyboard();
  keyboard.Requests();
  list->setCurrentIndex(first);

  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
        std::pair{Qt::Key_F4, Qt::NoModifier}}) {
    QTest::keyClick(list, key, modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, kWaitMs)) << key;
    list->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }, kWaitMs));
  }
  WaitForKeyboard();
  EXPECT_TRUE(keyboard.Requests().empty());  // opening writes nothing

  QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, kWaitMs));
  QTest::keyClick(list->view(), Qt::Key_Down);  // moving in the open list writes nothing
  WaitForKeyboard();
  EXPECT_TRUE(keyboard.Requests().empty());
  QTest::keyClick(list->view(), Qt::Key_Return);
  WaitForKeyboard();
  EXPECT_EQ(list->currentIndex(), first + 1);
  EXPECT_EQ(keyboard.Requests(), byClick);
}

TEST_F(RaderuDlgTest, ASecondAboutRequestMakesNoSecondBox) {
  window->OnCommand(main_id::kTrayAbout);
  CAboutDlg* first = window->AboutBox();
  ASSERT_NE(first, nullptr);
  window->OnCommand(main_id::kTrayAbout);
  window->OnCommand(main_id::kAbout);
  EXPECT_EQ(window->AboutBox(), first);
  int boxes = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    boxes += qobject_cast<CAboutDlg*>(top) ? 1 : 0;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(first->Copyright()->text().toStdU16String(), LangText("GUANYU_BANQUAN"));
  EXPECT_EQ(first->Version()->text().toStdString(), std::string("Raderu ") + ProgramVersion());
  first->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->AboutBox() == nullptr; }, kWaitMs));
  window->OnCommand(main_id::kTrayAbout);
  EXPECT_NE(window->AboutBox(), nullptr);
}

class ViewOnlyLighting : public LightingHook {
 public:
  bool IsLightingView() const override { return lightingView; }
  void PaintKey(int) override {}
  void RefreshLightingPanel() override {}
  void PreviewTick() override { ++ticks; }
  void OnLanguage() override {}
  void RestoreLightingDefaults() override {}
  bool lightingView = false;
  int ticks = 0;
};

TEST_F(RaderuDlgTest, ThePreviewTimerRunsOnlyWhileTheLightingViewCanBeSeen) {
  EXPECT_FALSE(window->PreviewTimerActive());  // hidden, no lighting panel
  ViewOnlyLighting lighting;
  window->SetLightingHook(&lighting);
  window->OpenCommand();
  EXPECT_FALSE(window->PreviewTimerActive());  // key view
  lighting.lightingView = true;
  window->SetLightingHook(&lighting);
  EXPECT_TRUE(window->PreviewTimerActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lighting.ticks >= 3; }, kWaitMs));
  window->hide();
  EXPECT_FALSE(window->PreviewTimerActive());
  const int ticks = lighting.ticks;
  QTest::qWait(0);
  EXPECT_EQ(lighting.ticks, ticks);
  window->SetLightingHook(nullptr);
}

TEST_F(RaderuDlgTest, TheMenuButtonOffersTheTrayItemsWithoutANotificationArea) {
  // The fixture's window has a notification area: menu 144 holds restore, backup, the
  // firmware update, the profile by application and the languages only, the first three
  // disabled until the profile manager and the update dialog are there; the rules of the
  // profile by application need neither.
  std::unique_ptr<QMenu> menu = window->BuildMainMenu();
  ASSERT_EQ(menu->actions().size(), 5);
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  EXPECT_FALSE(menu->actions()[2]->isEnabled());
  EXPECT_TRUE(menu->actions()[3]->isEnabled());
}

TEST_F(RaderuDlgTest, ExitShutsDownInOrder) {
  window->OpenCommand();
  window->OnCommand(main_id::kTrayAbout);
  QPointer<CAboutDlg> about = window->AboutBox();
  // The window's own events: the names are the same for every process of the machine, and
  // the other test programs running beside this one make and remove them too.
  EXPECT_EQ(window->NamedEventCount(), 208);

  QSignalSpy finished(window.get(), &QDialog::finished);
  window->Link().Send(msg::kKill, code::kOpen, 0);  // wrong code: nothing
  EXPECT_EQ(finished.count(), 0);
  window->Link().Send(msg::kKill, code::kKill, 0);
  finishedExit = true;
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, kWaitMs));
  EXPECT_EQ(window->NamedEventCount(), 0);  // closed and removed
  std::lock_guard lock(StoreLock());
  EXPECT_FALSE(session->Store().HasHeaderBlock());
}

TEST_F(RaderuDlgTest, EveryControlHasAnAccessibleName) {
  window->OpenCommand();
  int controls = 0;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(window.get())) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
        << control->metaObject()->className() << " " << control->property("controlId").toInt();
    ++controls;
  }
  EXPECT_GT(controls, 140);  // the keys alone are 104 + 9 + 1 + 6
}

class NoTrayTest : public MainWindowTest {
 protected:
  NoTrayTest() { trayAvailable = false; }
};

TEST_F(NoTrayTest, TheWindowOpensAtStartAndItsMenuHoldsTheTrayItems) {
  EXPECT_TRUE(window->isVisible());
  std::unique_ptr<QMenu> menu = window->BuildMainMenu();
  std::vector<int> ids;
  for (QAction* action : menu->actions()) {
    if (action->data().isValid()) ids.push_back(action->data().toInt());
  }
  EXPECT_EQ(ids, (std::vector<int>{main_id::kTrayOpen, main_id::kTrayAbout, main_id::kTrayExit}));
  QSignalSpy finished(window.get(), &QDialog::finished);
  menu->actions().back()->trigger();
  finishedExit = true;
  EXPECT_EQ(finished.count(), 1);
}

class HiddenStartNoTrayTest : public NoTrayTest {
 protected:
  void SetUp() override {
    TheAppState().startedHidden = true;
    NoTrayTest::SetUp();
  }
  void TearDown() override {
    NoTrayTest::TearDown();
    TheAppState().startedHidden = false;
  }
};

// The session's autostart ("/Start") on a desktop without a notification area: nothing shows
// until the program is started again from the menu, which sends the running one OPEN.
TEST_F(HiddenStartNoTrayTest, AStartWithSlashStartStaysHiddenUntilOpened) {
  EXPECT_FALSE(window->isVisible());
  window->Dispatch(msg::kOpen, code::kOpen, 0);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace raderu::test

namespace raderu::test {
namespace {

TEST(RaderuDlgStartTest, WithoutTheDeviceLibraryTheStartEndsSilently) {
  TempDir dir;
  AppPaths paths = FormAppPaths(ExecutableFolder() / "Raderu");
  FormUserPaths(paths, dir / "data");
  paths.deviceLibraryPath = dir / "libZurazid.so";  // not there
  AppSession session(paths, kTestTiming);
  CRaderuDlg window(session);
  EXPECT_FALSE(window.OnInitDialog());
  EXPECT_FALSE(session.WindowBound());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace raderu::test
