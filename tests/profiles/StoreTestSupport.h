#pragma once
// What the profile store's tests share: paths in a temporary folder with a language file
// whose texts show their keys, and a recording fake of the window side.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../device/RecordingFakes.h"
#include "../support/TempDir.h"
#include "platform/AppPaths.h"
#include "platform/LangText.h"
#include "platform/SettingsKey.h"
#include "platform/TextCodec.h"
#include "platform/UserPrompts.h"
#include "profiles/KeyMap.h"
#include "profiles/StoreContext.h"
#include "profiles/StoreOperations.h"
#include "profiles/StoreUi.h"

namespace raderu::test {

// The text the language file gives a key: the key in brackets, so that a test sees both
// that a message was shown and that it went through the language file.
inline std::u16string Shown(std::string_view key) {
  return u"[" + AsciiToUtf16(key) + u"]";
}

// Program and per-user folders inside `dir`, English texts, a fresh application state.
class StoreEnvironment {
 public:
  explicit StoreEnvironment(const TempDir& dir) {
    AppPaths paths = FormAppPaths(dir / "program" / "Raderu");
    FormUserPaths(paths, dir / "data");
    SetAppPaths(paths);
    std::filesystem::create_directories(paths.skinFolder);
    WriteFile(paths.exeFolder / "Lang0409.ini", LanguageFile());
    WriteFile(paths.skinFolder / "UserDengColor_3.userd", "[COLORS]\nK1=255,0,0\n");

    settings_.WriteDword(u"dwLanguageId", 0x0409);
    SetKeyboardDefaultKeyMap(BuiltInDefaultKeyMap());
  }

 private:
  static std::string LanguageFile() {
    std::string text = "[TEXT]\nPROFILE_FORMAT_ERROR=[PROFILE_FORMAT_ERROR %s]\n";
    for (const char* key :
         {"MAIN_PROMPT_INPORT", "EXTRA_MACRO_TOO_LONG", "EXTRA_PROFILE_SPACE_TIGHT",
          "PROFILE_SEELCT_PROMPT2", "PROFILE_SELECT_PROMPT", "MAIN_DEFAULT_MATRIX_PROMPT"}) {
      text += std::string(key) + "=[" + key + "]\n";
    }
    return text + "MACRO_NEW_PREFIX=Macro \n";
  }

  MemorySettingsKey settings_;
  LanguageSettingScope language_{settings_};
};

struct ShownPrompt {
  std::u16string text;
  PromptKind kind;
  bool topmost;
  friend bool operator==(const ShownPrompt&, const ShownPrompt&) = default;
};

// The window side as the store sees it. It handles the PROF message and Apply the way the
// main window does (ReloadStore, ApplyChanges) and records everything else. Posted messages
// wait in a queue until the test, standing for the window's thread, handles them.
class FakeWindow : public StoreUi, public UserPrompts, public MainWindowLink {
 public:
  StoreContext* context = nullptr;

  // State the test sets.
  std::atomic<bool> modified{false};
  std::atomic<bool> keyDialogOpen{false};
  std::atomic<bool> managerChanges{false};
  std::atomic<bool> initDone{true};
  std::atomic<bool> ending{false};  // the program's end has been asked for
  PromptAnswer answer = PromptAnswer::kNo;
  std::function<void()> whilePromptShown;  // what the user does while a message box is up

  // What happened.
  Recording<ShownPrompt> prompts;
  Recording<WindowMessage> messages;
  Recording<int> tray;
  Recording<int> selectedRows;
  std::atomic<int> panelRefreshes{0};
  std::atomic<int> menuRebuilds{0};
  std::atomic<int> hides{0};
  std::atomic<int> applies{0};

  void RefreshPanel() override { ++panelRefreshes; }
  bool IsKeyDialogOpen() override { return keyDialogOpen; }
  bool ProfileManagerHasChanges() override { return managerChanges; }
  void SelectProfileManagerRow(int profile) override {
    selectedRows.Add(profile);
    managerChanges = false;
  }
  bool IsModified() override { return modified; }
  void SetModified(bool on) override { modified = on; }
  void RunApply() override {
    ++applies;
    ApplyChanges(*context);
  }
  void RebuildProfileMenu() override { ++menuRebuilds; }
  bool ProgramEnding() override { return ending; }
  void HideMainWindow() override { ++hides; }
  bool WaitForInitDone(std::chrono::milliseconds) override { return initDone; }
  void SetTrayIcon(int picture) override { tray.Add(picture); }

  PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view, PromptKind kind,
                          bool topmost) override {
    prompts.Add({std::u16string(text), kind, topmost});
    if (whilePromptShown) std::exchange(whilePromptShown, nullptr)();
    return kind == PromptKind::kOk ? PromptAnswer::kOk : answer;
  }

  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    messages.Add({message, wParam, lParam, true});
    if (message == msg::kProfile && wParam == code::kProf) ReloadStore(*context, false);
    return 0;
  }
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    {
      std::lock_guard lock(postedMutex_);
      posted_.push_back({message, wParam, lParam, false});
    }
    messages.Add({message, wParam, lParam, false});
  }
  // The window's thread handles what was posted so far, in order.
  void HandlePosted() {
    std::vector<WindowMessage> posted;
    {
      std::lock_guard lock(postedMutex_);
      posted.swap(posted_);
    }
    for (const WindowMessage& m : posted) {
      if (m.message == msg::kProfile && m.wParam == code::kProf) ReloadStore(*context, false);
    }
  }

  std::vector<std::u16string> PromptTexts() {
    std::vector<std::u16string> texts;
    for (const ShownPrompt& p : prompts.Now()) texts.push_back(p.text);
    return texts;
  }

 private:
  std::mutex postedMutex_;
  std::vector<WindowMessage> posted_;
};

}  // namespace raderu::test
