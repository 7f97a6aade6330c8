// The rules dialog of the profile switching by application, on the real main window (offscreen,
// where no desktop tells the application in front) and beside an AutoSwitchLink whose watch
// does tell: what it shows of the stored rules, adding, removing, the fallback and the switch,
// what OK and Cancel store, a running link taking the change, the program's end, and its use
// with the keyboard alone.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <fstream>
#include <iterator>

#include "MainWindowFixture.h"
#include "app/AutoSwitchDlg.h"
#include "app/FocusWatch.h"
#include "platform/qt/AutoSwitchStore.h"
#include "platform/qt/QtText.h"
#include "skin/ColorStatic.h"
#include "skin/ControlId.h"

namespace raderu::test {
namespace {

using namespace autoswitch_id;

// A desktop that tells which application is in front, with these applications open.
class FakeFocusWatch : public FocusWatch {
 public:
  explicit FakeFocusWatch(std::vector<std::string> open) : open_(std::move(open)) {}
  bool Available() const override { return true; }
  void Watch() override {}
  std::vector<std::string> OpenApplications() const override { return open_; }

 private:
  std::vector<std::string> open_;
};

// "on, others 2: Gimp=1 steam=3" (profiles as the buttons are numbered).
std::string Described(const AutoSwitchSettings& settings) {
  std::string out = settings.enabled ? "on" : "off";
  out += settings.fallback ? ", others " + std::to_string(*settings.fallback + 1) : ", others kept";
  out += ":";
  for (const AutoSwitchRule& rule : settings.rules) {
    out += " " + rule.app + "=" + std::to_string(rule.profile + 1);
  }
  return out;
}

AutoSwitchSettings Stored() {
  AutoSwitchSettings settings;
  settings.enabled = true;
  settings.fallback = 1;
  settings.rules = {{"Gimp", 0}, {"steam_app_570", 2}, {"code", 1}};
  return settings;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString Text(const char* key) {
  return ToQString(LangText(key));
}

// What a screen reader reads as a control's name: its own, or for a list box (whose name is
// its value here) the label it is labelled by.
QString ReadName(QWidget& control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  if (face == nullptr) return {};
  if (face->role() != QAccessible::ComboBox) return face->text(QAccessible::Name);
  const auto labels = face->relations(QAccessible::Label);
  return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

class AutoSwitchDlgTest : public MainWindowTest {
 protected:
  // The dialog as the menu button's popup opens it.
  CAutoSwitchDlg& OpenFromMenu() {
    std::unique_ptr<QMenu> menu = window->BuildMainMenu();
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == Text("MENU_AUTO_SWITCH")) item = action;
    }
    EXPECT_NE(item, nullptr);
    if (item != nullptr) item->trigger();
    CAutoSwitchDlg* dialog = window->AutoSwitchDialog();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog != nullptr && dialog->IsOpen());
    return *dialog;
  }

  // A dialog beside a link whose desktop tells the application in front.
  CAutoSwitchDlg& OpenBesideLink(std::vector<std::string> open, bool folderExists = true) {
    // The settings folder exists, as in any desktop session: the link watches it.
    if (folderExists) std::filesystem::create_directories(AutoSwitchFile().parent_path());
    link = std::make_unique<AutoSwitchLink>(
        AutoSwitchWindowCalls{[] { return true; }, []() -> std::optional<int> { return 0; },
                              [] { return false; }, [](int) {}},
        std::make_unique<FakeFocusWatch>(std::move(open)));
    link->Start();
    AutoSwitchLink* watched = link.get();
    own = std::make_unique<CAutoSwitchDlg>(
        AutoSwitchDesktopCalls{[watched] { return watched->Available(); },
                               [watched] { return watched->OpenApplications(); }},
        *window, window.get(), session->Paths().autoSwitchSkinFile, session->Paths().skinFolder);
    EXPECT_TRUE(own->Open());
    return *own;
  }

  void TearDown() override {
    own.reset();
    link.reset();
    MainWindowTest::TearDown();
  }

  static QStringList Row(const CAutoSwitchDlg& dialog, int row) {
    return {dialog.RuleList()->item(row, 0)->text(), dialog.RuleList()->item(row, 1)->text()};
  }
  static void Click(CAutoSwitchDlg& dialog, int id) {
    auto* button = dialog.ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
  }

  std::unique_ptr<AutoSwitchLink> link;
  std::unique_ptr<CAutoSwitchDlg> own;
};

TEST_F(AutoSwitchDlgTest, TheMenuOpensItWithTheStoredRulesFallbackAndSwitch) {
  ASSERT_TRUE(SaveAutoSwitch(Stored()));
  CAutoSwitchDlg& dialog = OpenFromMenu();
  ASSERT_EQ(dialog.RuleList()->rowCount(), 3);
  EXPECT_EQ(Row(dialog, 0), (QStringList{"Gimp", Text("PROFILE_1")}));
  EXPECT_EQ(Row(dialog, 1), (QStringList{"steam_app_570", Text("PROFILE_3")}));
  EXPECT_EQ(Row(dialog, 2), (QStringList{"code", Text("PROFILE_2")}));
  EXPECT_TRUE(dialog.EnabledBox()->isChecked());
  EXPECT_EQ(dialog.FallbackField()->currentIndex(), 1);
  EXPECT_EQ(Described(dialog.Edited()), Described(Stored()));
  // No desktop here tells the application in front: the line says so, and the rules can
  // still be edited.
  EXPECT_EQ(dialog.StatusLine()->text(), Text("AUTO_NOT_AVAILABLE"));
  EXPECT_EQ(dialog.AppField()->count(), 0);
  for (int id : {kEnabled, kList, kApp, kProfile, kAdd, kRemove, kFallback, kOk, kCancel}) {
    EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
  }
}

TEST_F(AutoSwitchDlgTest, TheFallbackShowsEachProfileOrLeavingItAsItIs) {
  const struct {
    std::optional<int> stored;
    int shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {std::nullopt, kLeaveProfileEntry}};
  for (const auto& c : cases) {
    AutoSwitchSettings settings;
    settings.fallback = c.stored;
    ASSERT_TRUE(SaveAutoSwitch(settings));
    CAutoSwitchDlg& dialog = OpenFromMenu();
    EXPECT_EQ(dialog.FallbackField()->currentIndex(), c.shown);
    EXPECT_EQ(dialog.FallbackField()->count(), 4);
    EXPECT_EQ(dialog.FallbackField()->itemText(kLeaveProfileEntry), Text("AUTO_LEAVE"));
    // Each choice is what OK would store.
    dialog.FallbackField()->setCurrentIndex((c.shown + 1) % 4);
    const int next = (c.shown + 1) % 4;
    EXPECT_EQ(dialog.Edited().fallback,
              next == kLeaveProfileEntry ? std::nullopt : std::optional<int>(next));
    Click(dialog, kCancel);
    EXPECT_FALSE(dialog.IsOpen());
  }
}

TEST_F(AutoSwitchDlgTest, AddsAnOpenApplicationOrATypedNameWithItsProfile) {
  CAutoSwitchDlg& dialog = OpenBesideLink({"firefox", "Gimp", "code"});
  EXPECT_EQ(dialog.StatusLine()->text(), Text("AUTO_AVAILABLE"));
  QComboBox& app = *dialog.AppField();
  ASSERT_EQ(app.count(), 3);  // alphabetical, case ignored
  EXPECT_EQ(app.itemText(0), "code");
  EXPECT_EQ(app.itemText(1), "firefox");
  EXPECT_EQ(app.itemText(2), "Gimp");
  EXPECT_TRUE(app.currentText().isEmpty());

  app.setCurrentIndex(2);  // chosen from the open applications
  dialog.ProfileField()->setCurrentIndex(1);
  Click(dialog, kAdd);
  EXPECT_TRUE(app.currentText().isEmpty());  // ready for the next one

  // Typed, and added with Enter in the name field.
  app.lineEdit()->setFocus();
  QTest::keyClicks(app.lineEdit(), "  steam_app_570 ");
  dialog.ProfileField()->setCurrentIndex(2);
  QTest::keyClick(app.lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(prompts.empty());  // one rule for one Enter, nothing told
  EXPECT_TRUE(dialog.IsOpen());

  // The same application again, in other letters: its rule's profile changes.
  app.setEditText("GIMP");
  dialog.ProfileField()->setCurrentIndex(0);
  Click(dialog, kAdd);
  EXPECT_EQ(Described(dialog.Edited()), "off, others kept: Gimp=1 steam_app_570=3");
  ASSERT_EQ(dialog.RuleList()->rowCount(), 2);
  EXPECT_EQ(dialog.RuleList()->currentRow(), 0);  // the rule just changed
  EXPECT_EQ(Row(dialog, 1), (QStringList{"steam_app_570", Text("PROFILE_3")}));
  EXPECT_TRUE(prompts.empty());
  // The open applications' list is not changed by what was typed.
  EXPECT_EQ(app.count(), 3);
}

TEST_F(AutoSwitchDlgTest, ANameThatIsEmptyOrTooLongIsToldAndAddsNothing) {
  CAutoSwitchDlg& dialog = OpenBesideLink({});
  for (const std::string& name :
       {std::string("   "), std::string(kLongestAutoSwitchApp + 1, 'x')}) {
    prompts.clear();
    dialog.AppField()->setEditText(QString::fromStdString(name));
    Click(dialog, kAdd);
    EXPECT_EQ(prompts, std::vector<std::u16string>{LangText("AUTO_BAD_NAME")});
    EXPECT_EQ(dialog.RuleList()->rowCount(), 0);
  }
}

TEST_F(AutoSwitchDlgTest, OneRuleTooManyIsToldAndAddsNothing) {
  AutoSwitchSettings full;
  for (std::size_t i = 0; i < kMostAutoSwitchRules; ++i) {
    full.rules.push_back({"app" + std::to_string(i), 0});
  }
  ASSERT_TRUE(SaveAutoSwitch(full));
  CAutoSwitchDlg& dialog = OpenBesideLink({});
  ASSERT_EQ(dialog.RuleList()->rowCount(), static_cast<int>(kMostAutoSwitchRules));
  dialog.AppField()->setEditText("one-more");
  Click(dialog, kAdd);
  EXPECT_EQ(prompts, std::vector<std::u16string>{LangText("AUTO_RULES_FULL")});
  EXPECT_EQ(dialog.RuleList()->rowCount(), static_cast<int>(kMostAutoSwitchRules));
}

TEST_F(AutoSwitchDlgTest, RemoveTakesTheSelectedRuleAndSelectsTheNext) {
  ASSERT_TRUE(SaveAutoSwitch(Stored()));
  CAutoSwitchDlg& dialog = OpenFromMenu();
  dialog.RuleList()->setCurrentCell(1, 0);
  // The selected rule is put in the add row, ready to change its profile.
  EXPECT_EQ(dialog.AppField()->currentText(), "steam_app_570");
  EXPECT_EQ(dialog.ProfileField()->currentIndex(), 2);
  Click(dialog, kRemove);
  EXPECT_EQ(Described(dialog.Edited()), "on, others 2: Gimp=1 code=2");
  EXPECT_EQ(dialog.RuleList()->currentRow(), 1);
  Click(dialog, kRemove);  // the last row: the one above it is selected
  EXPECT_EQ(dialog.RuleList()->currentRow(), 0);
  QTest::keyClick(dialog.RuleList(), Qt::Key_Delete);  // Delete in the list does the same
  Click(dialog, kRemove);                              // nothing left: nothing happens
  EXPECT_EQ(Described(dialog.Edited()), "on, others 2:");
}

TEST_F(AutoSwitchDlgTest, OkStoresWhatIsShownAndCancelOrEscapeStoresNothing) {
  ASSERT_TRUE(SaveAutoSwitch(Stored()));
  const std::string before = FileText(AutoSwitchFile());
  const auto edit = [](CAutoSwitchDlg& dialog) {
    dialog.EnabledBox()->click();
    dialog.FallbackField()->setCurrentIndex(kLeaveProfileEntry);
    dialog.RuleList()->setCurrentCell(0, 0);
    Click(dialog, kRemove);
    dialog.AppField()->setEditText("xterm");
    dialog.ProfileField()->setCurrentIndex(2);
    Click(dialog, kAdd);
  };
  CAutoSwitchDlg& dialog = OpenFromMenu();
  edit(dialog);
  Click(dialog, kCancel);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(FileText(AutoSwitchFile()), before);

  OpenFromMenu();  // the edits were dropped
  EXPECT_EQ(Described(dialog.Edited()), Described(Stored()));
  edit(dialog);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(FileText(AutoSwitchFile()), before);

  OpenFromMenu();
  edit(dialog);
  Click(dialog, kOk);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(Described(LoadAutoSwitch()), "off, others kept: steam_app_570=3 code=2 xterm=3");
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(keyboard.Requests().empty());  // it never talks to the keyboard
}

TEST_F(AutoSwitchDlgTest, ARunningLinkTakesTheStoredRulesAtOnce) {
  CAutoSwitchDlg& dialog = OpenBesideLink({"Gimp"});
  EXPECT_EQ(Described(link->Switcher().Settings()), "off, others kept:");
  dialog.EnabledBox()->setChecked(true);
  dialog.FallbackField()->setCurrentIndex(2);
  dialog.AppField()->setCurrentIndex(0);
  dialog.ProfileField()->setCurrentIndex(1);
  Click(dialog, kAdd);
  Click(dialog, kOk);
  ASSERT_FALSE(dialog.IsOpen());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Described(link->Switcher().Settings()) == "on, others 3: Gimp=2"; }, kWaitMs))
      << Described(link->Switcher().Settings());
}

// A fresh home has no settings folder yet: the link watches the nearest folder that exists,
// and takes the rules the dialog stores in the folder it makes.
TEST_F(AutoSwitchDlgTest, ARunningLinkTakesTheRulesWhenTheirFolderIsMadeOnlyThen) {
  std::error_code ec;
  std::filesystem::remove_all(AutoSwitchFile().parent_path(), ec);
  ASSERT_FALSE(std::filesystem::exists(AutoSwitchFile().parent_path()));
  CAutoSwitchDlg& dialog = OpenBesideLink({"Gimp"}, false);
  dialog.EnabledBox()->setChecked(true);
  dialog.AppField()->setCurrentIndex(0);
  dialog.ProfileField()->setCurrentIndex(2);
  Click(dialog, kAdd);
  Click(dialog, kOk);
  ASSERT_FALSE(dialog.IsOpen());
  ASSERT_TRUE(std::filesystem::exists(AutoSwitchFile()));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Described(link->Switcher().Settings()) == "on, others kept: Gimp=3"; }, kWaitMs))
      << Described(link->Switcher().Settings());
}

TEST_F(AutoSwitchDlgTest, ASettingsFileThatCannotBeWrittenIsToldAndTheDialogStays) {
  ASSERT_TRUE(SaveAutoSwitch(Stored()));
  CAutoSwitchDlg& dialog = OpenFromMenu();
  // A folder where the settings file should be: it is neither read nor written.
  std::filesystem::remove(AutoSwitchFile());
  std::filesystem::create_directory(AutoSwitchFile());
  Click(dialog, kOk);
  EXPECT_TRUE(dialog.IsOpen());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].rfind(LangText("AUTO_SAVE_FAILED").substr(0, 10), 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(AutoSwitchFile()));
  Click(dialog, kCancel);
}

TEST_F(AutoSwitchDlgTest, TheProgramsEndClosesItAndNothingIsStoredAfterwards) {
  ASSERT_TRUE(SaveAutoSwitch(Stored()));
  const std::string before = FileText(AutoSwitchFile());
  CAutoSwitchDlg& dialog = OpenFromMenu();
  QPointer<CAutoSwitchDlg> alive(&dialog);
  dialog.EnabledBox()->click();
  dialog.AppField()->setEditText("xterm");
  Click(dialog, kAdd);
  window->ExitCommand();
  ASSERT_TRUE(alive);
  EXPECT_FALSE(dialog.IsOpen());
  dialog.accept();  // a late OK: the end was asked for
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(FileText(AutoSwitchFile()), before);
  // The menu opens nothing more.
  window->OnCommand(main_id::kAutoSwitchRules);
  EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(AutoSwitchDlgTest, TabGoesInReadingOrderAndEveryControlHasItsName) {
  CAutoSwitchDlg& dialog = OpenFromMenu();
  // The focus chain, each control once (an editable list's field stands for it).
  std::vector<int> order;
  QWidget* start = dialog.EnabledBox();
  QWidget* w = start;
  do {
    QWidget* control = w;
    while (control->parentWidget() != &dialog && control->parentWidget() != nullptr) {
      control = control->parentWidget();
    }
    const int id = ControlIdOf(control);
    if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && id != 0 &&
        (order.empty() || order.back() != id)) {
      order.push_back(id);
    }
    w = w->nextInFocusChain();
  } while (w != start && order.size() < 20);
  EXPECT_EQ(order, (std::vector<int>{kEnabled, kList, kApp, kProfile, kAdd, kRemove, kFallback, kOk,
                                     kCancel}));

  const struct {
    int id;
    const char* key;
  } names[] = {
      {kEnabled, "AUTO_ENABLED"},       {kList, "AUTO_RULES"}, {kApp, "AUTO_APP_FIELD"},
      {kProfile, "AUTO_PROFILE_FIELD"}, {kAdd, "AUTO_ADD"},    {kRemove, "AUTO_REMOVE"},
      {kFallback, "AUTO_FALLBACK"},     {kOk, "PROFILE_OK"},   {kCancel, "PROFILE_CANCLE"}};
  for (const auto& n : names) EXPECT_EQ(ReadName(*dialog.Control(n.id)), Text(n.key)) << n.key;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&dialog);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), Text("AUTO_TITLE"));
  EXPECT_EQ(face->text(QAccessible::Description), Text("AUTO_NOT_AVAILABLE"));
  Click(dialog, kCancel);
}

}  // namespace
}  // namespace raderu::test
