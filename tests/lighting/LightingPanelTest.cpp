// The lighting panel of the real main window against the virtual keyboard: which controls an
// effect shows, what each control writes (the keyboard's request log and memory), painting
// read back with command 16, the profile buttons, restore defaults, the keyboard's lighting
// key and the effect preview on the key buttons.
#include <sys/stat.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <set>

#include "../app/MainWindowFixture.h"
#include "keycodes/KeyCatalogue.h"
#include "lighting/LightingColour.h"
#include "lighting/LightingPanel.h"
#include "platform/LangText.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCodec.h"
#include "platform/TextFormat.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreLocks.h"
#include "skin/BitmapSlider.h"
#include "skin/ControlId.h"
#include "skin/SkinColorBtn.h"
#include "skin/SkinLayout.h"
#include "skin/SkinPictures.h"

namespace raderu::test {
namespace {

constexpr uint32_t Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

constexpr int kKeyAButton = 1058;  // slot 64
constexpr int kKeySButton = 1059;  // slot 65
constexpr int kG1Button = 1000;

// Every control of the panel that an effect may show or hide.
const std::vector<int> kEffectControls = {
    1146, 1172, 1178, 1166, 1179, 1148, 1149, 1150, 1154, 1155, 1173, 1156, 1151, 1152,
    1175, 1176, 1194, 1195, 1196, 1197, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1198};

// Hues from a fixed sequence, restarted at every reseed, for a preview and its twin.
class SequenceRandom final : public PreviewRandom {
 public:
  void Reseed() override { next_ = 17; }
  uint8_t NextHue() override {
    next_ = static_cast<uint8_t>((next_ * 31 + 7) % 255);
    return next_;
  }

 private:
  uint8_t next_ = 17;
};

class LightingPanelTest : public MainWindowTest {
 protected:
  CLightingPanel& Panel() { return *window->LightingPanel(); }
  Lighting& Model() { return session->LightingModel(); }

  // Requests since the last call: "1", "2", "6:<address>=<bytes>", "17:<address>=<bytes>"
  // (longer writes "+<count>"), other commands by number.
  std::vector<std::string> Sent() {
    WaitForKeyboard();  // what was asked for has reached the keyboard
    std::vector<std::string> sent;
    for (const Report& r : keyboard.Requests()) {
      const int address = r[5] | (r[6] << 8);
      std::string text = std::to_string(r[3]);
      if (r[3] == 6 || r[3] == 17) {
        text += ":" + std::to_string(address);
        if (r[4] > 3) {
          text += "+" + std::to_string(r[4]);
        } else {
          for (int i = 0; i < r[4]; ++i) text += (i == 0 ? "=" : ",") + std::to_string(r[8 + i]);
        }
      }
      sent.push_back(text);
    }
    return sent;
  }

  std::string IniValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key) {
    return Utf16ToUtf8(ReadIniValue(file, AsciiToUtf16(section), AsciiToUtf16(key), u"<missing>"));
  }

  std::string DengCheck() {
    return Utf16ToUtf8(ReadIniValue(Paths().userSettingsFile, u"KEYCOLOR", u"DengCheck", u"-"));
  }

  // The view toggle clicked into the lighting view; the requests of the switch are dropped.
  void EnterLightingView() {
    ASSERT_FALSE(Panel().IsLightingView());
    Button(1167).click();
    WaitForKeyboard();
    ASSERT_TRUE(Panel().IsLightingView());
    keyboard.Requests();
  }

  // The user picks `effect` in the effect list.
  void ChooseEffect(int effect) {
    auto* list = window->ControlAs<QComboBox>(1146);
    ASSERT_NE(list, nullptr);
    const int position = Model().FindEffectPosition(effect);
    ASSERT_GE(position, 0) << effect;
    list->setCurrentIndex(position);
    emit list->activated(position);
    WaitForKeyboard();
  }

  // Slider notifications are posted to the window: delivered here, not waited for.
  void PressOnSlider(int id, Qt::Key key) {
    auto* slider = window->ControlAs<CBitmapSlider>(id);
    ASSERT_NE(slider, nullptr);
    QTest::keyClick(slider, key);
    QCoreApplication::sendPostedEvents();
  }

  void PickColour(int pickerId, uint32_t colour) {
    auto* picker = window->ControlAs<CSkinColorBtn>(pickerId);
    ASSERT_NE(picker, nullptr);
    picker->SetColor(ToQColor(colour));
    emit picker->colorPicked(ToQColor(colour));
    WaitForKeyboard();
  }

  std::vector<int> VisibleEffectControls() {
    std::vector<int> visible;
    for (int id : kEffectControls) {
      if (!window->Control(id)->isHidden()) visible.push_back(id);
    }
    return visible;
  }

  // Pairs of shown panel controls (the view toggle and the number boxes among them) whose
  // rectangles overlap.
  std::vector<std::pair<int, int>> OverlappingControls() {
    std::vector<std::pair<int, int>> overlapping;
    for (size_t i = 0; i < kLightControls.size(); ++i) {
      const QWidget* a = window->Control(kLightControls[i].id);
      if (a == nullptr || a->isHidden()) continue;
      for (size_t j = i + 1; j < kLightControls.size(); ++j) {
        const QWidget* b = window->Control(kLightControls[j].id);
        if (b == nullptr || b->isHidden()) continue;
        if (a->geometry().intersects(b->geometry())) {
          overlapping.emplace_back(kLightControls[i].id, kLightControls[j].id);
        }
      }
    }
    return overlapping;
  }

  std::array<uint8_t, 3> KeyColourOnKeyboard(int profile, int slot) {
    std::array<uint8_t, 3> rgb{};
    EXPECT_EQ(session->Link().ReadKeyColours(profile, slot, rgb), TransactResult::kSuccess);
    return rgb;
  }

  void RemapAToB() {
    {
      std::lock_guard lock(StoreLock());
      KeyAssignment& record = session->Store().Block(0)[CatalogueRow(0x01E)];
      record = KeyAssignment{};
      record.type = static_cast<uint16_t>(AssignmentType::kKey);
      record.value = 0x030;
      window->RefreshPanel();
    }
    window->SetModified(true);
  }
};

TEST_F(LightingPanelTest, EachEffectShowsItsControlsOnlyInTheLightingView) {
  // The key view shows none of them, whatever the effect.
  EXPECT_TRUE(VisibleEffectControls().empty());
  EXPECT_FALSE(window->Control(1167)->isHidden());
  EXPECT_FALSE(window->Control(1171)->isHidden());
  EnterLightingView();
  const struct {
    int effect;
    std::vector<int> visible;
  } cases[] = {
      {6, {1146, 1172, 1178, 1151, 1152, 1175, 1176}},
      {1, {1146, 1172, 1178, 1166, 1179, 1148, 1149, 1150, 1154, 1155, 1173, 1156}},
      {10, {1146, 1172, 1178, 1166, 1179, 1154, 1155, 1173, 1156}},
      {12, {1146, 1172, 1178, 1166, 1179, 1148, 1149, 1150}},
      {17, {1146, 1172, 1178, 1194, 1195, 1196, 1197}},
      {18, {1146, 1172, 1178, 1148, 1149, 1150}},
      {20, {1146, 1172, 1178, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1198}},
  };
  for (const auto& c : cases) {
    ChooseEffect(c.effect);
    EXPECT_EQ(VisibleEffectControls(), c.visible) << "effect " << c.effect;
    EXPECT_EQ(session->LightingModel().State().effect, c.effect);
  }
}

TEST_F(LightingPanelTest, EveryControlStandsAtItsRecordWithItsCaption) {
  std::set<int> ids;
  for (const LightControl& control : kLightControls) {
    SCOPED_TRACE(Utf16ToUtf8(control.layoutKey));
    EXPECT_TRUE(ids.insert(control.id).second);
    QWidget* widget = window->Control(control.id);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(ControlIdOf(widget), control.id);
    // The direction controls stand where the effect of the last read-back puts them.
    const DirectionLayoutKeys direction = DirectionLayoutFor(Model().State().effect);
    std::u16string_view key = control.layoutKey;
    if (control.id == 1148) key = direction.caption;
    if (control.id == 1149) key = direction.left;
    if (control.id == 1150) key = direction.right;
    const SkinButtonInfo info = ReadSkinButtonInfo(window->SkinFile(), u"BUTTONINFO", key);
    EXPECT_EQ(widget->pos(), QPoint(info.x, info.y));
    if (control.kind == LightControlKind::kSlider) {
      EXPECT_EQ(widget->size(), window->ControlAs<CBitmapSlider>(control.id)->Picture().size());
      EXPECT_FALSE(window->ControlAs<CBitmapSlider>(control.id)->Picture().isNull());
    } else {
      EXPECT_EQ(widget->size(), QSize(info.w, info.h));
    }
    if (control.kind == LightControlKind::kLabel) {
      EXPECT_EQ(window->ControlAs<QLabel>(control.id)->text().toStdU16String(),
                GetLightText(control.textKey, CurrentLanguageIndex()));
      EXPECT_NE(window->ControlAs<QLabel>(control.id)->text(), QStringLiteral("#Error"));
    }
  }
  // Every picture of the panel is in the skin.
  for (const char* picture : {"dengup.bmp", "lanok.bmp", "kuosandown.bmp", "10.bmp"}) {
    EXPECT_FALSE(LoadSkinPicture(window->SkinFolder() / picture).isNull()) << picture;
  }
}

TEST_F(LightingPanelTest, DirectionControlsMoveAndChangePicturesWithTheEffect) {
  EnterLightingView();
  const CIniFile& skin = window->SkinFile();
  const struct {
    int effect;
    const char16_t* key;
    std::string left;
  } cases[] = {{2, u"CONTROL_BLFXLStaPic2", "leftdown.bmp"},
               {12, u"CONTROL_BLFXLStaPic3", "updown.bmp"},
               {18, u"CONTROL_BLFXLStaPic", "kuosandown.bmp"}};
  for (const auto& c : cases) {
    ChooseEffect(c.effect);
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", c.key);
    EXPECT_EQ(window->Control(1149)->pos(), QPoint(info.x, info.y)) << c.effect;
    EXPECT_EQ(Panel().PictureOf(1149), c.left) << c.effect;  // the factory direction: left
  }
  keyboard.Requests();
  Button(1150).click();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:3=0", "2"}));
  EXPECT_EQ(Panel().PictureOf(1149), "kuosan.bmp");
  EXPECT_EQ(Panel().PictureOf(1150), "julongdown.bmp");
}

TEST_F(LightingPanelTest, TheSpeedSlidersRightEndWritesSpeedZero) {
  EnterLightingView();
  ASSERT_EQ(Model().State().speed, 2);
  PressOnSlider(1179, Qt::Key_End);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:2=0", "2"}));
  EXPECT_EQ(Panel().PictureOf(1179), "10.bmp");
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, 2, 1).at(0), 0);
}

TEST_F(LightingPanelTest, ABrightnessNotificationWithTheCurrentValueWritesNothing) {
  EnterLightingView();
  ASSERT_EQ(Model().State().brightness, 4);
  PressOnSlider(1178, Qt::Key_End);  // posts 4 although the slider stands at 4
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Panel().PictureOf(1178), "4.bmp");
  PressOnSlider(1178, Qt::Key_Left);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:1=3", "2"}));
  EXPECT_EQ(Panel().PictureOf(1178), "3.bmp");
}

TEST_F(LightingPanelTest, AGroupAColourTurnsMulticolourOffInTheKeyboardAndBothToggles) {
  EnterLightingView();
  ASSERT_TRUE(Model().State().multicolour);  // profile 0 of the factory keyboard
  ASSERT_EQ(Panel().PictureOf(1156), "sjsdown.bmp");
  PickColour(1155, Colour(0x12, 0x34, 0x56));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:4=0", "6:5=18,52,86", "2"}));
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, 4, 1).at(0), 0);
  EXPECT_EQ(Panel().PictureOf(1156), "sjsup.bmp");
  EXPECT_EQ(Panel().PictureOf(1175), "sjsup.bmp");
  EXPECT_EQ(window->ControlAs<CSkinColorBtn>(1152)->Color(), QColor(0x12, 0x34, 0x56));

  Button(1175).click();  // group B's toggle turns it on again for both
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:4=1", "2"}));
  EXPECT_EQ(Panel().PictureOf(1156), "sjsdown.bmp");
}

TEST_F(LightingPanelTest, GridColourButtonsShowOneChosenAndWriteTheIndex) {
  EnterLightingView();
  ChooseEffect(17);
  keyboard.Requests();
  Button(1196).click();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "6:17=2", "2"}));
  EXPECT_EQ(Panel().PictureOf(1194), "hong.bmp");
  EXPECT_EQ(Panel().PictureOf(1196), "lvok.bmp");
}

TEST_F(LightingPanelTest, AProfileButtonInTheLightingViewReturnsToTheKeyView) {
  EnterLightingView();
  EXPECT_EQ(DengCheck(), "1");
  Button(kKeyAButton).click();  // painting is not possible outside effect 20: nothing
  EXPECT_TRUE(Sent().empty());

  Button(main_id::kProfile1 + 1).click();
  WaitForKeyboard();  // the read-back and the switch run on the keyboard worker
  EXPECT_FALSE(Panel().IsLightingView());
  EXPECT_EQ(DengCheck(), "0");
  EXPECT_EQ(Panel().PictureOf(1167), "dengup.bmp");
  EXPECT_TRUE(VisibleEffectControls().empty());
  EXPECT_EQ(Model().State().editedProfile, 1);
  EXPECT_EQ(Model().State().effect, 5);  // profile 1's block
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, 1).at(0), 1);
  EXPECT_TRUE(Button(main_id::kProfile1 + 1).Chosen());
  EXPECT_FALSE(Button(main_id::kProfile1).Chosen());
  EXPECT_FALSE(Button(kKeyAButton).ColorFrameOn());
}

// The lighting view was on when the program last ended (DengCheck 1).
class LightingViewKeptTest : public LightingPanelTest {
 protected:
  void BeforeStart() override {
    std::filesystem::create_directories(Paths().userSettingsFile.parent_path());
    ASSERT_TRUE(WriteIniString(Paths().userSettingsFile, u"KEYCOLOR", u"DengCheck", u"1"));
  }

  void ExpectLightingView() {
    EXPECT_TRUE(Panel().IsLightingView());
    EXPECT_EQ(DengCheck(), "1");
    EXPECT_EQ(Panel().PictureOf(1167), "dengdown.bmp");
    EXPECT_FALSE(window->Control(1146)->isHidden());  // the effect list of the keyboard's effect
  }
};

// Every attach shows the view the user left: at the start, and after the keyboard came back
// with another profile chosen by its own keys (the window follows that profile and stays in
// the lighting view).
TEST_F(LightingViewKeptTest, TheLightingViewOfTheLastRunIsShownAfterEveryAttach) {
  EXPECT_TRUE(Button(main_id::kProfile1).Chosen());
  ExpectLightingView();

  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Presence().Presence() == 0; }, kWaitMs));
  const uint8_t profile = 1;
  ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, &profile, 1),
            1);
  ASSERT_EQ(keyboard.Attach(), 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Button(main_id::kProfile1 + 1).Chosen() && Model().State().editedProfile == 1; },
      kWaitMs));
  WaitForKeyboard();
  EXPECT_FALSE(Button(main_id::kProfile1).Chosen());
  EXPECT_EQ(Model().State().effect, 5);  // profile 1's block
  ExpectLightingView();
}

TEST_F(LightingPanelTest, RestoreDefaultsInTheKeyViewLeavesTheLightingAlone) {
  answer = PromptAnswer::kYes;
  const std::vector<uint8_t> before = keyboard.Area(ZURAZID_AREA_SETTINGS, 0, 126);
  Button(main_id::kDefaults).click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  for (const std::string& request : Sent()) EXPECT_NE(request.substr(0, 2), "6:") << request;
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, 0, 126), before);
}

TEST_F(LightingPanelTest, RestoreDefaultsInTheLightingViewWritesTheDefaultBlock) {
  EnterLightingView();
  PressOnSlider(1178, Qt::Key_Home);
  ChooseEffect(6);
  keyboard.Requests();
  answer = PromptAnswer::kYes;
  Button(main_id::kDefaults).click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  const std::vector<uint8_t> block = keyboard.Area(ZURAZID_AREA_SETTINGS, 0, 18);
  EXPECT_EQ(block, (std::vector<uint8_t>{1, 4, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0}));
  const std::vector<std::string> sent = Sent();
  ASSERT_GE(sent.size(), 4U);
  // The effect selection first (effect 1 with the multicolour state), then the default block.
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 4),
            (std::vector<std::string>{"1", "6:0=1", "6:4=1", "2"}));
  EXPECT_NE(std::find(sent.begin(), sent.end(), "6:0+35"), sent.end());
  EXPECT_EQ(Panel().PictureOf(1178), "4.bmp");
  EXPECT_EQ(Panel().PictureOf(1179), "8.bmp");
  EXPECT_EQ(Panel().PictureOf(1150), "rightdown.bmp");
  EXPECT_EQ(Panel().PictureOf(1156), "sjsdown.bmp");
  EXPECT_EQ(Panel().PictureOf(1194), "hongok.bmp");
  EXPECT_TRUE(window->ReportRatePanel()->ReportButton(0)->Chosen());
  EXPECT_EQ(Model().State().effect, 1);
}

TEST_F(LightingPanelTest, NumberBoxesKeepAtMost255) {
  auto* box = window->ControlAs<QLineEdit>(1208);
  ASSERT_NE(box, nullptr);
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"300", "255"},
               {"255", "255"},
               {"12", "12"},
               {"256", "255"},
               {"99999999999999999999999", "255"},
               {"", ""}};
  for (const auto& c : cases) {
    box->clear();
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
  }
  QTest::keyClicks(box, "x");  // digits only
  EXPECT_EQ(box->text().toStdString(), "");
  EXPECT_TRUE(Sent().empty());  // the numbers go nowhere
}

TEST_F(LightingPanelTest, PaintingWithEachBrushReachesTheKeyboardsKeyColours) {
  EnterLightingView();
  ChooseEffect(20);
  const uint32_t paint = Colour(10, 200, 30);
  const uint32_t base = Colour(0, 0, 255);
  PickColour(1160, paint);
  PickColour(1162, base);  // recolours the linked keys: the template links every key
  keyboard.Requests();
  const struct {
    int toolButton;
    int keyButton;
    int slot;
    uint32_t colour;
    const char* entry;
  } cases[] = {{1164, kKeyAButton, 64, paint, "10,200,30,0"},
               {1165, kKeySButton, 65, base, "0,0,255,1"},
               {1164, kFnButtonId, kFnKeySlot, paint, "10,200,30,0"}};
  for (const auto& c : cases) {
    Button(c.toolButton).click();
    Button(c.keyButton).click();
    const std::string address = std::to_string(c.slot * 3);
    const std::string rgb = std::to_string(c.colour & 0xFF) + "," +
                            std::to_string((c.colour >> 8) & 0xFF) + "," +
                            std::to_string(c.colour >> 16);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"1", "17:" + address + "=" + rgb, "2"})) << c.slot;
    const std::array<uint8_t, 3> onKeyboard = KeyColourOnKeyboard(0, c.slot);
    EXPECT_EQ(Colour(onKeyboard[0], onKeyboard[1], onKeyboard[2]), c.colour) << c.slot;
    EXPECT_EQ(Button(c.keyButton).ColorFrameColor(), ToQColor(c.colour));
    const std::filesystem::path file = Paths().userColourPrefix.string() + "0.userd";
    const std::u16string section =
        u"Mode" + Utf8ToUtf16(std::to_string(Model().UserEffect().layoutIndex));
    EXPECT_EQ(Utf16ToUtf8(ReadIniValue(file, section, Utf8ToUtf16(std::to_string(c.slot)), u"")),
              c.entry);
    keyboard.Requests();  // the read-back's command 16
  }
  // G keys are never painted: a click opens the key setting dialog (none here) and sends
  // nothing.
  keyboard.Requests();
  Button(kG1Button).click();
  EXPECT_TRUE(Sent().empty());
}

// A colour file whose name holds a pipe is left alone: the painted key still reaches the
// keyboard, and the window names the pipe once (an OK box the keyboard worker does not wait
// for), not at every key.
TEST_F(LightingPanelTest, PaintingIntoAPipeNamesItOnceAndStillColoursTheKey) {
  EnterLightingView();
  ChooseEffect(20);
  const std::filesystem::path file = Paths().userColourPrefix.string() + "0.userd";
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  prompts.clear();
  keyboard.Requests();

  Button(1164).click();
  Button(kKeyAButton).click();
  Button(kKeySButton).click();
  WaitForKeyboard();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.empty(); }, 10000));
  QApplication::processEvents();

  const std::u16string where = file.u16string();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{
                         FormatText(LangText("FILE_REFUSED_PIPE"), {std::u16string_view(where)})}));
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  const std::array<uint8_t, 3> onKeyboard = KeyColourOnKeyboard(0, 65);
  EXPECT_EQ(Colour(onKeyboard[0], onKeyboard[1], onKeyboard[2]), Model().UserEffect().paintColour);
}

TEST_F(LightingPanelTest, TheUserEffectShowsThePaintedColoursOnTheKeys) {
  EnterLightingView();
  ChooseEffect(20);
  PickColour(1160, Colour(250, 1, 2));
  Button(1164).click();
  Button(kKeyAButton).click();
  WaitForKeyboard();
  ChooseEffect(1);
  EXPECT_FALSE(Button(kKeyAButton).ColorFrameOn());  // selecting an effect clears the keys
  ChooseEffect(20);
  const int profile = Model().State().editedProfile;
  for (const KeySlotEntry& key : kKeySlotTable) {
    const CPngButton& button = Button(key.controlId);
    ASSERT_TRUE(button.ColorFrameOn()) << key.controlId;
    EXPECT_EQ(button.ColorFrameColor(), ToQColor(Model().KeyColours().Colour(profile, key.slot)))
        << key.controlId;
  }
  EXPECT_EQ(Button(kKeyAButton).ColorFrameColor(), QColor(250, 1, 2));
  // The preview leaves them as they are.
  Panel().PreviewTick();
  EXPECT_EQ(Button(kKeyAButton).ColorFrameColor(), QColor(250, 1, 2));
}

TEST_F(LightingPanelTest, TheLayoutListSelectsAndRenamesLayouts) {
  EnterLightingView();
  ChooseEffect(20);
  auto* list = window->ControlAs<QComboBox>(1198);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), kLayoutCount);
  keyboard.Requests();
  list->setCurrentIndex(3);
  emit list->activated(3);
  WaitForKeyboard();
  const std::filesystem::path file = Paths().userColourPrefix.string() + "0.userd";
  EXPECT_EQ(Utf16ToUtf8(ReadIniValue(file, u"PRESENTMODE", u"mode", u"")), "3");
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& r) { return r.rfind("17:", 0) == 0; }),
            7);  // the layout's whole colour table

  const QString before = list->itemText(3);
  list->lineEdit()->end(false);
  QTest::keyClicks(list->lineEdit(), "ab");
  EXPECT_EQ(list->itemText(3), before + "ab");
  EXPECT_EQ(list->lineEdit()->text(), before + "ab");
  EXPECT_EQ(Utf16ToUtf8(ReadIniValue(file, u"MODENAME", u"3", u"")), (before + "ab").toStdString());
  EXPECT_EQ(list->count(), kLayoutCount);
}

// Typing into the layout list renames the chosen layout only: Qt's completion and its
// matching of the typed text against the other entries (Tab, Return) never choose another
// layout, and the cursor stays where the user types.
TEST_F(LightingPanelTest, TypingInTheLayoutListRenamesOnlyTheChosenLayout) {
  const std::filesystem::path file = Paths().userColourPrefix.string() + "0.userd";
  const struct {
    int layout;
    int cursor;  // -1: the whole name selected, as a click into a chosen name leaves it
    const char* typed;
    Qt::Key finish;
    std::string stored;
  } cases[] = {
      {1, 2, "ZZ", Qt::Key_Tab, "OcZZean"},       // in the middle of "Ocean"
      {0, -1, "O", Qt::Key_Tab, "O"},             // the start of "Ocean" over "Sunset"
      {2, -1, "O", Qt::Key_Tab, "O"},             // the same over "Meadow", after "Ocean"
      {2, -1, "Ocean", Qt::Key_Return, "Ocean"},  // the name of another entry
      {2, -1, "Sun", Qt::Key_Return, "Sun"},      // the start of "Sunset"
  };
  auto* list = window->ControlAs<QComboBox>(1198);
  ASSERT_NE(list, nullptr);
  QLineEdit* edit = list->lineEdit();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The names and the chosen layout in the file, read back by the profile button, and the
  // user effect's controls shown with the focus in the layout list.
  const auto prepare = [&](int mode) {
    ASSERT_TRUE(WriteIniString(file, u"MODENAME", u"0", u"Sunset"));
    ASSERT_TRUE(WriteIniString(file, u"MODENAME", u"1", u"Ocean"));
    ASSERT_TRUE(WriteIniString(file, u"MODENAME", u"2", u"Meadow"));
    ASSERT_TRUE(WriteIniString(file, u"PRESENTMODE", u"mode", AsciiToUtf16(std::to_string(mode))));
    if (Panel().IsLightingView()) Button(1167).click();
    Button(main_id::kProfile1).click();
    EnterLightingView();
    ChooseEffect(20);
    window->activateWindow();
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, kWaitMs));
    keyboard.Requests();
  };
  const auto layoutWrites = [&] {
    const std::vector<std::string> sent = Sent();
    return std::count_if(sent.begin(), sent.end(),
                         [](const std::string& r) { return r.rfind("17:", 0) == 0; });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    prepare(c.layout);
    ASSERT_EQ(list->currentIndex(), c.layout);
    if (c.cursor < 0) {
      edit->selectAll();
    } else {
      edit->setCursorPosition(c.cursor);
    }
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.stored);
    QTest::keyClick(edit, c.finish);
    if (c.finish == Qt::Key_Tab) {
      EXPECT_FALSE(edit->hasFocus());
    }

    EXPECT_EQ(list->currentIndex(), c.layout);
    EXPECT_EQ(list->itemText(c.layout).toStdString(), c.stored);
    EXPECT_EQ(edit->text().toStdString(), c.stored);
    EXPECT_EQ(IniValue(file, "MODENAME", std::to_string(c.layout)), c.stored);
    EXPECT_EQ(IniValue(file, "PRESENTMODE", "mode"), std::to_string(c.layout));
    EXPECT_EQ(Model().UserEffect().layoutIndex, c.layout);
    for (const auto& [layout, name] :
         {std::pair{0, "Sunset"}, std::pair{1, "Ocean"}, std::pair{2, "Meadow"}}) {
      if (layout != c.layout) {
        EXPECT_EQ(IniValue(file, "MODENAME", std::to_string(layout)), name);
      }
    }
    EXPECT_EQ(layoutWrites(), 0);
  }

  // A layout number outside 0-9 in the file chooses no entry: typing an entry's name renames
  // nothing and chooses nothing.
  prepare(12);
  ASSERT_EQ(list->currentIndex(), -1);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("Ocean"));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(IniValue(file, "PRESENTMODE", "mode"), "12");
  EXPECT_EQ(IniValue(file, "MODENAME", "1"), "Ocean");
  EXPECT_EQ(layoutWrites(), 0);
}

// A key setting dialog that stays open.
class OpenKeyDialog : public KeyDialogRoute {
 public:
  bool IsOpen() const override { return true; }
  void Close() override {}
  void OpenForKey(int) override {}
  void OnLanguage(int) override {}
};

TEST_F(LightingPanelTest, TheLightingViewStaysOffWhenTheProfileSelectionIsRefused) {
  OpenKeyDialog dialog;
  window->SetKeyDialogRoute(&dialog);
  Button(1167).click();
  WaitForKeyboard();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{LangText("PROFILE_SEELCT_PROMPT2")}));
  EXPECT_FALSE(Panel().IsLightingView());
  EXPECT_EQ(Panel().PictureOf(1167), "dengup.bmp");
  EXPECT_NE(DengCheck(), "1");
  EXPECT_TRUE(VisibleEffectControls().empty());
  window->SetKeyDialogRoute(nullptr);
}

TEST_F(LightingPanelTest, AProfileSwitchWithUnappliedChangesAsksFirst) {
  for (const PromptAnswer choice : {PromptAnswer::kYes, PromptAnswer::kNo}) {
    SCOPED_TRACE(choice == PromptAnswer::kYes ? "Yes" : "No");
    const int target = choice == PromptAnswer::kYes ? 1 : 2;
    const int from = session->Link().Values().currentProfile.load();
    RemapAToB();
    answer = choice;
    prompts.clear();
    Button(main_id::kProfile1 + target).click();
    WaitForKeyboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
    EXPECT_EQ(prompts, (std::vector<std::u16string>{LangText("PROFILE_SELECT_PROMPT")}));
    EXPECT_EQ(keyboard.Area(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, 1).at(0), target);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(Model().State().editedProfile, target);
    // Yes applied the change to the profile it was made in; No dropped it.
    std::array<uint8_t, kKeyMapBytes> keyMap{};
    ASSERT_EQ(session->Link().ReadKeyMap(from, keyMap), TransactResult::kSuccess);
    std::lock_guard lock(StoreLock());
    const KeyAssignment& kept = session->Store().Block(from)[CatalogueRow(0x01E)];
    if (choice == PromptAnswer::kYes) {
      EXPECT_EQ(kept.value, 0x030);
    } else {
      EXPECT_EQ(kept.type, static_cast<uint16_t>(AssignmentType::kDefault));
    }
  }
}

// Apply's write group must not enclose lighting writes or the read-back's reads: while it
// runs the lighting controls are ignored and the keyboard's lighting key waits for its end.
TEST_F(LightingPanelTest, LightingWaitsWhileApplyWritesTheKeyboard) {
  EnterLightingView();
  RemapAToB();
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 40, 40), 1);
  window->ApplyCommand();
  ASSERT_TRUE(window->Applying());
  const bool multicolour = Model().State().multicolour;
  Button(1156).click();
  EXPECT_EQ(Model().State().multicolour, multicolour);
  EXPECT_EQ(Panel().PictureOf(1156), multicolour ? "sjsdown.bmp" : "sjsup.bmp");
  const std::vector<uint8_t> block = {5};
  ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_SETTINGS, 0, block.data(), 1), 1);
  ASSERT_EQ(keyboard.SendConsumer(0x0401), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Model().State().effect == 5; }, kWaitMs));
  // Every group the keyboard saw was whole: no command 1 before the previous command 2.
  bool open = false;
  for (const std::string& request : Sent()) {
    if (request == "1") {
      EXPECT_FALSE(open) << "a group inside a group";
      open = true;
    } else if (request == "2") {
      open = false;
    } else if (request.rfind("6:", 0) == 0) {
      ADD_FAILURE() << "a lighting write: " << request;
    }
  }
}

TEST_F(LightingPanelTest, TheKeyboardsLightingKeyReadsTheLightingBack) {
  EnterLightingView();
  const std::vector<uint8_t> block = {5, 1, 3};
  ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_SETTINGS, 0, block.data(), 3), 3);
  ASSERT_EQ(keyboard.SendConsumer(0x0401), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().PictureOf(1178) == "1.bmp"; }, kWaitMs));
  EXPECT_EQ(Panel().PictureOf(1179), "7.bmp");
  EXPECT_EQ(window->ControlAs<QComboBox>(1146)->currentIndex(), Model().FindEffectPosition(5));
  EXPECT_EQ(VisibleEffectControls(),
            (std::vector<int>{1146, 1172, 1178, 1166, 1179, 1154, 1155, 1173, 1156}));
}

TEST_F(LightingPanelTest, Effect19HidesEveryControlAndWritesNothing) {
  std::vector<uint8_t> effects = {1, 19, 20};
  effects.resize(kEffectListSize);
  ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_DEVICE_STATE, kEffectListOffset, effects.data(),
                               kEffectListSize),
            static_cast<int32_t>(kEffectListSize));
  EnterLightingView();
  ASSERT_EQ(keyboard.SendConsumer(0x0401), 1);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return window->ControlAs<QComboBox>(1146)->count() == 3; }, kWaitMs));
  keyboard.Requests();
  ChooseEffect(19);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(VisibleEffectControls().empty());
  EXPECT_FALSE(window->Control(1167)->isHidden());
}

// An effect the keyboard reports that has no row of the table (19, 0, 21) selects nothing in
// the refilled list, shows no effect's controls in the lighting view, whether the read-back
// came before or after the view was switched on, and writes nothing.
TEST_F(LightingPanelTest, AnEffectOutsideTheTableSelectsNothingAndShowsNoControls) {
  auto* list = window->ControlAs<QComboBox>(1146);
  ASSERT_NE(list, nullptr);
  for (const int effect : {19, 0, 21}) {
    for (const bool readInLightingView : {true, false}) {
      SCOPED_TRACE(testing::Message() << "effect " << effect
                                      << (readInLightingView ? " read in the lighting view"
                                                             : " read in the key view"));
      ChooseEffect(1);
      if (Panel().IsLightingView() != readInLightingView) Button(1167).click();
      WaitForKeyboard();
      ASSERT_EQ(Panel().IsLightingView(), readInLightingView);
      // The brightness changes with every read-back: its picture shows that the panel is
      // refreshed.
      const uint8_t brightness = Model().State().brightness == 1 ? 2 : 1;
      const uint8_t block[] = {static_cast<uint8_t>(effect), brightness};
      ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_SETTINGS, 0, block, 2), 2);
      ASSERT_EQ(keyboard.SendConsumer(0x0401), 1);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return Panel().PictureOf(1178) == std::to_string(brightness) + ".bmp"; }, kWaitMs));
      ASSERT_EQ(Model().State().effect, effect);
      ASSERT_GT(list->count(), 0);
      if (!readInLightingView) Button(1167).click();
      WaitForKeyboard();
      ASSERT_TRUE(Panel().IsLightingView());
      keyboard.Requests();
      EXPECT_EQ(list->currentIndex(), -1);
      EXPECT_EQ(VisibleEffectControls(), std::vector<int>{});
      EXPECT_EQ(OverlappingControls(), (std::vector<std::pair<int, int>>{}));
      // Out of the lighting view and back in: still nothing chosen, nothing written.
      Button(1167).click();
      Button(1167).click();
      WaitForKeyboard();
      EXPECT_EQ(list->currentIndex(), -1);
      EXPECT_EQ(VisibleEffectControls(), std::vector<int>{});
      for (const std::string& request : Sent()) {
        EXPECT_NE(request.rfind("6:", 0), 0u) << "a lighting write: " << request;
      }
      // A key click paints nothing.
      Button(kKeyAButton).click();
      EXPECT_EQ(Sent(), std::vector<std::string>{});
    }
  }
}

// The preview on the real key buttons against a twin engine fed the same values and hues.
TEST_F(LightingPanelTest, PreviewTicksShowTheEnginesColoursOnTheKeyButtons) {
  EnterLightingView();
  ASSERT_FALSE(window->PreviewTimerActive());  // the window is hidden: only these ticks run
  for (const int effect : {1, 10}) {
    SCOPED_TRACE(effect);
    ChooseEffect(effect);
    SequenceRandom panelRandom;
    SequenceRandom twinRandom;
    Panel().UsePreviewRandom(&panelRandom);
    EffectPreview twin(twinRandom);
    const LightingState& state = Model().State();
    const PreviewInput input{true, effect, state.direction, state.multicolour, state.colourA};
    int lit = 0;
    for (int tick = 0; tick < 40; ++tick) {
      Panel().PreviewTick();
      const PreviewFrame frame = twin.Tick(input);
      ASSERT_EQ(frame.Outcome(), PreviewOutcome::kColours);
      for (const KeyButtonColour& key : frame.Colours()) {
        const CPngButton& button = Button(key.controlId);
        ASSERT_TRUE(button.ColorFrameOn()) << key.controlId << " tick " << tick;
        EXPECT_EQ(button.ColorFrameColor(), ToQColor(key.colour)) << key.controlId;
        EXPECT_EQ(button.ColorFrameIntensity(), 50);
        if (key.colour != 0) ++lit;
      }
    }
    EXPECT_GT(lit, 0);
    Panel().UsePreviewRandom(nullptr);
  }
  // In the key view a tick changes nothing.
  Button(1167).click();
  ASSERT_FALSE(Panel().IsLightingView());
  Panel().PreviewTick();
  for (const KeySlotEntry& key : kKeySlotTable) EXPECT_FALSE(Button(key.controlId).ColorFrameOn());
}

TEST_F(LightingPanelTest, ThePreviewTimerFollowsTheViewToggle) {
  window->OpenCommand();
  EXPECT_FALSE(window->PreviewTimerActive());
  Button(1167).click();
  WaitForKeyboard();
  EXPECT_TRUE(window->PreviewTimerActive());
  // The timer animates the keys: effect 1 lights every key.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Button(kKeyAButton).ColorFrameOn(); }, kWaitMs));
  Button(1167).click();
  EXPECT_FALSE(window->PreviewTimerActive());
  EXPECT_FALSE(Button(kKeyAButton).ColorFrameOn());
  // Hidden, the timer stands still even in the lighting view.
  Button(1167).click();
  WaitForKeyboard();
  ASSERT_TRUE(window->PreviewTimerActive());
  window->hide();
  EXPECT_FALSE(window->PreviewTimerActive());
}

}  // namespace
}  // namespace raderu::test
