// The key setting dialog offscreen: opening it the first time (skin and the pictures it draws
// decoded) and again (decoded again: a closed dialog gives its pictures back), showing and
// inserting a macro of 2000 events, and the recorder adding one event from a key event.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/AppState.h"
#include "keys/CompositeDialog.h"
#include "keys/CompositeIds.h"
#include "keys/KeyDialogHost.h"
#include "keys/MacroEventModel.h"
#include "keys/MacroPanel.h"
#include "keys/StoreEdits.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "platform/LangText.h"
#include "platform/SettingsKey.h"
#include "platform/UserPrompts.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreLocks.h"

namespace raderu {
namespace {

constexpr int kButtonA = 1058;
constexpr uint32_t kX11KeyA = 30 + 8;

class NoPrompts : public UserPrompts {
 public:
  PromptAnswer ShowPrompt(std::u16string_view, std::u16string_view, PromptKind, bool) override {
    return PromptAnswer::kNo;
  }
};

class BenchHost : public KeyDialogHost {
 public:
  int RecordIndexOfButton(int id) override { return id == kButtonA ? 0x1E : -1; }
  bool ColourView() override { return false; }
  void FlipColourMark(int) override {}
  QRect ButtonScreenRect(int) override { return {100, 100, 40, 40}; }
  void ShowButtonOpened(int, bool) override {}
  void SetButtonChosen(int, bool) override {}
  void RefreshTooltips() override {}
  void RefreshKeyTooltip(int) override {}
  void SetModified(bool) override {}
  int CurrentProfile() override { return 0; }
  uint32_t MacroSpace() override { return 64 * 128; }
  UserPrompts& Prompts() override { return prompts; }
  NoPrompts prompts;
};

// The program's folders and language choice, a store with one macro of 2000 events.
struct Setup {
  Setup() {
    SetAppPaths(FormAppPaths(ExecutableFolder() / "Raderu"));
    settings.WriteDword(u"dwLanguageId", 0x0409);
    store.SetHeaderBlock(std::make_unique<HeaderBlock>());
    MacroRecord m{};
    SetMacroName(m, u"Long");
    m.macroId = 1;
    m.repeatCount = 1;
    m.eventCount = kMaxMacroEvents;
    for (int i = 0; i < kMaxMacroEvents; ++i) {
      m.events[i] = {10, static_cast<uint16_t>(0x10 + i % 20), static_cast<uint16_t>(i % 2)};
    }
    store.Macros() = {m};
  }
  std::unique_ptr<Raderu_DlgComposite> MakeDialog() {
    return std::make_unique<Raderu_DlgComposite>(
        Raderu_DlgComposite::Links{ExecutableFolder() / "Skins" / "Composite.ini",
                                   ExecutableFolder() / "Skins", edits, host, nullptr, nullptr});
  }
  void Open(Raderu_DlgComposite& dialog) {
    dialog.PrepareForKey(kButtonA);
    dialog.show();
    QCoreApplication::processEvents();  // the first paint
  }

  MemorySettingsKey settings;
  LanguageSettingScope language{settings};
  ProfileStore store;
  StoreEdits edits{store};
  BenchHost host;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_OpenFirstTime(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseCompositePictures();
    state.ResumeTiming();
    auto dialog = s.MakeDialog();
    s.Open(*dialog);
    state.PauseTiming();
    dialog->CloseIfOpen();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenFirstTime)->Unit(benchmark::kMillisecond);

// Decoding all five picture sets (17 surfaces), as if every part of each were drawn; an
// opening decodes only what it draws.
void BM_LoadPictureSets(benchmark::State& state) {
  TheSetup();
  QImage target(1, 1, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ReleaseCompositePictures();
    const CompositePictures* p =
        LoadCompositePictures(ExecutableFolder() / "Skins", QSize(600, 460));
    QPainter painter(&target);
    for (const ButtonSurfaces* set : {&p->key, &p->macro, &p->recording, &p->media, &p->function}) {
      ForEachCut(*set, [&painter](CutSurface& cut) {
        cut.Want(QRect(0, 0, 700, 560));
        cut.Draw(painter, QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1));
      });
    }
  }
}
BENCHMARK(BM_LoadPictureSets)->Unit(benchmark::kMillisecond);

void BM_OpenAgain(benchmark::State& state) {
  Setup& s = TheSetup();
  auto dialog = s.MakeDialog();
  s.Open(*dialog);
  dialog->CloseIfOpen();
  for (auto _ : state) {
    s.Open(*dialog);
    state.PauseTiming();
    dialog->CloseIfOpen();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAgain)->Unit(benchmark::kMillisecond);

void BM_ShowMacroOf2000Events(benchmark::State& state) {
  Setup& s = TheSetup();
  auto dialog = s.MakeDialog();
  s.Open(*dialog);
  dialog->OnTab(composite::kTabMacro);
  MacroPanel& panel = dialog->Macros();
  for (auto _ : state) {
    state.PauseTiming();
    panel.Events()->Clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    panel.ShowMacro();
    QCoreApplication::processEvents();  // painted
  }
  state.counters["rows"] = panel.Events()->rowCount();
  dialog->CloseIfOpen();
}
BENCHMARK(BM_ShowMacroOf2000Events)->Unit(benchmark::kMillisecond);

void BM_Insert2000Events(benchmark::State& state) {
  Setup& s = TheSetup();
  auto dialog = s.MakeDialog();
  s.Open(*dialog);
  dialog->OnTab(composite::kTabMacro);
  MacroPanel& panel = dialog->Macros();
  for (auto _ : state) {
    state.PauseTiming();
    panel.Events()->Clear();
    state.ResumeTiming();
    for (int i = 0; i < kMaxMacroEvents; ++i) {
      panel.InsertEvent({10, 0x1E, static_cast<uint16_t>(i % 2)}, true, true, true);
    }
    QCoreApplication::processEvents();  // painted
  }
  state.counters["rows"] = panel.Events()->rowCount();
  dialog->CloseIfOpen();
}
BENCHMARK(BM_Insert2000Events)->Unit(benchmark::kMillisecond);

// One key event through the application's event filter into the event list, and the pass of
// the event loop that selects its row and measures the gauge (a list of up to 1000 rows).
void BM_RecorderAddsAnEvent(benchmark::State& state) {
  Setup& s = TheSetup();
  auto dialog = s.MakeDialog();
  s.Open(*dialog);
  dialog->OnTab(composite::kTabMacro);
  MacroPanel& panel = dialog->Macros();
  panel.Events()->Clear();
  panel.StartRecording();
  uint32_t stamp = 1;
  bool release = false;
  for (auto _ : state) {
    if (panel.Events()->rowCount() >= 1000) {
      state.PauseTiming();
      panel.Events()->Clear();
      state.ResumeTiming();
    }
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                    kX11KeyA, 0, 0);
    event.setTimestamp(stamp += 10);
    QCoreApplication::sendEvent(dialog.get(), &event);
    QCoreApplication::processEvents();  // the row selected and the gauge measured, as live
    release = !release;
  }
  panel.StopRecording();
  dialog->CloseIfOpen();
}
BENCHMARK(BM_RecorderAddsAnEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace raderu

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
