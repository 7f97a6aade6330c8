#pragma once
// Keyboard-panel tests: the panel on a plain window with the generated default skin, a real
// profile store, the virtual keyboard (its bank key reaches the panel as it does in the
// program), a language file of known texts, and a host that records what the panel asked of
// the main window.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../device/VirtualKeyboardFixture.h"
#include "device/DeviceNotifications.h"
#include "keys/KeyPanelHost.h"
#include "keys/KeyboardPanel.h"
#include "keys/StoreEdits.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "platform/UserPrompts.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreLocks.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

namespace raderu::test {

// The main skin the build generates beside the tests.
inline std::filesystem::path GeneratedSkinFolder() {
  return ExecutableFolder() / "Skins";
}

// The panel's pictures as the window makes them (cut surfaces, decoded when drawn); `whole`
// receives the whole state surfaces, to compare the keys' pixels with.
inline KeyPanelPictures LoadPanelPictures(QSize* windowSize = nullptr,
                                          StateSurfaces* whole = nullptr) {
  const std::filesystem::path skins = GeneratedSkinFolder();
  const QSize size = LoadSkinPicture(skins / "main_back.jpg").size();
  if (windowSize != nullptr) *windowSize = size;
  if (whole != nullptr) {
    EXPECT_EQ(LoadStateSurfaces(skins, "main", size, *whole), SkinStatus::kOk);
  }
  KeyPanelPictures pictures;
  pictures.first = MakeCutSurfaces(skins, "main", size, 1.0);
  pictures.unmarked =
      SkinSurface(std::make_shared<CutSurface>(skins / "main_color0.jpg", size, 1.0));
  pictures.marked = SkinSurface(std::make_shared<CutSurface>(skins / "main_color1.jpg", size, 1.0));
  return pictures;
}

// The texts the tests expect, the same in the three language files (the language is chosen
// from the environment).
inline constexpr const char* kPanelTexts =
    "[TEXT]\n"
    "KEY_PROMPT_SET=\" set\"\n"
    "KEY_PROMPT_SINGLE=\" (key: \"\n"
    "KEY_PROMPT_MACRO=\" (macro: \"\n"
    "KEY_PROMPT_MEDIA=\" (media: \"\n"
    "KEY_PROMPT_FUNCTION=\" (function: \"\n"
    "UNKNOWN_KEY=Key 0x%03X\n"
    "IDS_KEYBOARD_A=A\n"
    "IDS_KEYBOARD_B=B\n"
    "IDS_KEYBOARD_LSHIFT=Left Shift\n"
    "MEDIA_V_ADD_7=Volume up\n"
    "FUNC_KEY_DESC3=Windows key lock\n"
    "MAIN_PROMPT_DEFAULT=Restore the default key functions?\n"
    "PROFILE_MACRO=Macros\n"
    "[LIGHT]\n"
    "Usb=Report rate\n";

inline void WriteLanguageFiles(const std::filesystem::path& programFolder) {
  for (const char* name : {"Lang0409.ini", "Lang0804.ini", "Lang0404.ini"}) {
    WriteFile(programFolder / name, kPanelTexts);
  }
}

class RecordingPanelHost : public KeyPanelHost, public UserPrompts, public DeviceNotificationSink {
 public:
  RecordingPanelHost(ProfileStore& store, CDeviceLink& link) : edits_(store), link_(link) {}

  StoreEdits& Edits() override { return edits_; }
  int CurrentProfile() override { return profile; }
  int CurrentBank() override { return link_.CurrentBank(); }
  bool IsLightingView() override { return lightingView; }
  bool ColourView() override { return colourView; }
  void SetModified(bool on) override { calls.push_back(on ? "SetModified(1)" : "SetModified(0)"); }
  void ApplyFlip() override { calls.push_back("ApplyFlip"); }
  void OpenForKey(int controlId) override {
    calls.push_back("OpenForKey(" + std::to_string(controlId) + ")");
    if (whileOpen) whileOpen(controlId);
  }
  void PaintKey(int controlId) override {
    calls.push_back("PaintKey(" + std::to_string(controlId) + ")");
  }
  UserPrompts& Prompts() override { return *this; }

  PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view, PromptKind kind,
                          bool) override {
    prompts.emplace_back(text);
    promptKinds.push_back(kind);
    return answer;
  }

  // The device layer's thread: the window shows the bank on its own thread.
  void SetTrayIcon(bool, int) override {}
  void StartLightingReadBack() override {}
  void ShowBank(const BankDisplay&) override {
    QMetaObject::invokeMethod(
        qApp,
        [this] {
          if (panel != nullptr) panel->ShowBank();
        },
        Qt::QueuedConnection);
  }

  int profile = 0;
  bool lightingView = false;
  bool colourView = false;
  PromptAnswer answer = PromptAnswer::kNo;
  CKeyboardPanel* panel = nullptr;
  std::function<void(int)> whileOpen;
  std::vector<std::string> calls;
  std::vector<std::u16string> prompts;
  std::vector<PromptKind> promptKinds;

 private:
  StoreEdits edits_;
  CDeviceLink& link_;
};

class KeyPanelTest : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    const std::filesystem::path program = dir / "program";
    std::filesystem::create_directories(program);
    SetAppPaths(FormAppPaths(program / "Raderu"));
    WriteLanguageFiles(program);

    store.SetHeaderBlock(std::make_unique<HeaderBlock>());
    ResetAllBlocks(store.Header()->records);
    link.SetNotificationSink(&host);

    QSize size;
    pictures = LoadPanelPictures(&size, &whole);
    window.resize(size);
    panel = std::make_unique<CKeyboardPanel>(window, host, skin, pictures);
    host.panel = panel.get();
  }
  void TearDown() override {
    link.SetNotificationSink(nullptr);
    host.panel = nullptr;
    panel.reset();
    VirtualKeyboardTest::TearDown();
  }

  KeyAssignment& Record(int profile, int index) {
    return store.Block(profile)[static_cast<size_t>(index)];
  }
  CPngButton& Key(int controlId) {
    CPngButton* button = panel->Button(controlId);
    EXPECT_NE(button, nullptr) << controlId;
    return *button;
  }
  // Presses the keyboard's bank key and waits until the panel shows the new bank.
  void FlipBank() {
    const int before = link.CurrentBank();
    ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
    const QString caption = before == 0 ? QStringLiteral("B1") : QStringLiteral("A1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->GKeyButton(0)->text() == caption; }, 5000));
    ASSERT_NE(link.CurrentBank(), before);
  }

  ProfileStore store;
  RecordingPanelHost host{store, link};
  CIniFile skin{GeneratedSkinFolder() / "Main.ini"};
  KeyPanelPictures pictures;
  StateSurfaces whole;  // the whole surfaces the keys' pictures are cut from
  QDialog window;
  std::unique_ptr<CKeyboardPanel> panel;
};

}  // namespace raderu::test
