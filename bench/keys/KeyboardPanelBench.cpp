// RefreshPanel as the program runs it: the 9 G keys and 104 main keys of the default skin,
// every key assigned (single keys, macros, media, functions, so every kind of tooltip is
// built), texts from the generated language files beside the benchmark, the language chosen
// through the settings key on every lookup.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "app/AppState.h"
#include "keycodes/KeyLists.h"
#include "keys/KeyPanelHost.h"
#include "keys/KeyboardPanel.h"
#include "keys/PanelKeys.h"
#include "keys/StoreEdits.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "platform/LangText.h"
#include "platform/UserPrompts.h"
#include "platform/qt/QtSettingsKey.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreLocks.h"

namespace raderu {
namespace {

// Serves as both the panel's host and its prompt source. Every call is a no-op or a fixed answer:
// profile 0, bank 0, neither lighting nor colour view, and every prompt answered No. Prompts()
// hands back this same object.
class BenchHost : public KeyPanelHost, public UserPrompts {
 public:
  // edits_ works on the store passed in, so that store must outlive the host.
  explicit BenchHost(ProfileStore& store) : edits_(store) {}
  StoreEdits& Edits() override { return edits_; }
  int CurrentProfile() override { return 0; }
  int CurrentBank() override { return 0; }
  bool IsLightingView() override { return false; }
  bool ColourView() override { return false; }
  void SetModified(bool) override {}
  void ApplyFlip() override {}
  void OpenForKey(int) override {}
  void PaintKey(int) override {}
  UserPrompts& Prompts() override { return *this; }
  PromptAnswer ShowPrompt(std::u16string_view, std::u16string_view, PromptKind, bool) override {
    return PromptAnswer::kNo;
  }

 private:
  StoreEdits edits_;
};

// Only the first call builds the application; later calls return the same static one. argc and
// argv are static because QApplication keeps them. The setenv call with overwrite 0 leaves a
// platform that is already set in place.
QApplication& App() {
  static int argc = 1;
  static char name[] = "keys_panel_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

// Gives the header all-reset blocks and adds 20 macros with ids 1 to 20. Block 0 then gets a cycle
// of four assignment kinds.
void FillStore(ProfileStore& store) {
  store.SetHeaderBlock(std::make_unique<HeaderBlock>());
  ResetAllBlocks(store.Header()->records);
  for (uint16_t id = 1; id <= 20; ++id) {
    MacroRecord macro;
    macro.macroId = id;
    SetMacroName(macro, u"A recorded macro of moderate name length");
    store.Macros().push_back(macro);
  }
  const std::span<KeyAssignment> block = store.Block(0);
  int n = 0;
  auto assign = [&n](KeyAssignment& r) {
    // n is read before it is incremented. So the first key takes case 0, and the second takes case
    // 1 with n already 2, giving macro id 1 + 2 % 20 = 3. The macro id 1 + n % 20 always stays
    // within 1..20, the macros just added.
    switch (n++ % 4) {
      case 0:
        r = {2, 0, 0x02A, 0, 0};
        break;
      case 1:
        r = {4, 1, static_cast<uint32_t>(1 + n % 20), 0, 0};
        break;
      case 2:
        r = {7, 0, static_cast<uint32_t>(n % kMediaCount), 0, 0};
        break;
      default:
        r = {8, 0, static_cast<uint32_t>(n % kKeyboardFunctionCount), 0, 0};
        break;
    }
  };
  // The 9 G key records come first, then each panel key's catalogue row. The four-kind cycle
  // carries on across both loops.
  for (int c = 0; c < 9; ++c) assign(block[static_cast<size_t>(kGKeyRecordBase + c)]);
  for (const PanelKeyButton& key : PanelKeyButtons()) assign(block[CatalogueRow(key.keyId)]);
}

// The panel is built, shown and painted once before the loop, so only RefreshPanel is timed. A
// missing background picture gives an empty size and skips the run.
void BM_RefreshPanel(benchmark::State& state) {
  App();
  SetAppPaths(FormAppPaths(ExecutableFolder() / "Raderu"));
  QtSettingsKey settingsKey;
  LanguageSettingScope language(settingsKey);
  ProfileStore store;
  FillStore(store);
  BenchHost host(store);

  const std::filesystem::path skins = ExecutableFolder() / "Skins";
  const QSize size = LoadSkinPicture(skins / "main_back.jpg").size();
  if (size.isEmpty()) {
    state.SkipWithError("no skin");
    return;
  }
  KeyPanelPictures pictures;
  pictures.first = MakeCutSurfaces(skins, "main", size, 1.0);
  QWidget window;
  window.resize(size);
  CKeyboardPanel panel(window, host, CIniFile(skins / "Main.ini"), pictures);
  window.show();
  QApplication::processEvents();

  for (auto _ : state) {
    // The store lock is held around each refresh.
    std::lock_guard lock(StoreLock());
    panel.RefreshPanel();
  }
  // A fixed count of the buttons refreshed, G keys plus main keys.
  state.counters["buttons"] = kGKeyButtonCount + kPanelKeyCount;
}
BENCHMARK(BM_RefreshPanel)->Unit(benchmark::kMicrosecond);

// Creating and placing the panel's 122 buttons (part of the main window's start).
void BM_CreatePanel(benchmark::State& state) {
  App();
  SetAppPaths(FormAppPaths(ExecutableFolder() / "Raderu"));
  ProfileStore store;
  FillStore(store);
  BenchHost host(store);
  const std::filesystem::path skins = ExecutableFolder() / "Skins";
  const QSize size = LoadSkinPicture(skins / "main_back.jpg").size();
  if (size.isEmpty()) {
    state.SkipWithError("no skin");
    return;
  }
  KeyPanelPictures pictures;
  pictures.first = MakeCutSurfaces(skins, "main", size, 1.0);
  const CIniFile skin(skins / "Main.ini");
  // The window and panel are made and destroyed in each pass, so their teardown is timed too. The
  // window is never shown.
  for (auto _ : state) {
    QWidget window;
    window.resize(size);
    CKeyboardPanel panel(window, host, skin, pictures);
    benchmark::DoNotOptimize(panel.Button(1058));
  }
}
BENCHMARK(BM_CreatePanel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raderu
