// The lighting panel in the real main window against the in-process virtual keyboard, with
// the program's own timing (10 ms pause before each command 2):
// - PreviewTick/<effect>: one tick of the effect preview with its repaint (the window's
//   pending paints are done before the iteration ends), the window shown in the lighting
//   view; 13, 15 and 16 are the busiest effects;
// - Click/<control>: a lighting control clicked until its write group (on the keyboard worker)
//   has ended, and
//   WriteGroupAlone: that group sent directly. The program's own time from the click to the
//   keyboard write is the difference.
// Runs offscreen unless QT_QPA_PLATFORM names another platform (xcb under Xvfb paints to a
// real X server).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../../tests/support/TempDir.h"
#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "lighting/LightingPanel.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "skin/BitmapSlider.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

class NoLockLeds : public LockLedSource {
 public:
  LockLedStates ReadLockLeds() override { return {}; }
};

// One program: the main window shown in the lighting view, the keyboard attached.
struct Program {
  Program() {
    ::setenv("ZURAZID_VIRTUAL", (dir / "keyboard.img").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    TheAppState().autoOpenDone = true;
    AppPaths paths = FormAppPaths(ExecutableFolder() / "Raderu");
    FormUserPaths(paths, dir / "data");
    SetAppPaths(paths);
    session = std::make_unique<AppSession>(paths);
    window = std::make_unique<CRaderuDlg>(*session);
    window->SetTrayAvailable(true);
    window->SetLockLedSource(std::make_unique<NoLockLeds>());
    window->SetPromptResponder([](const std::u16string&, PromptKind) { return PromptAnswer::kNo; });
    ready = window->OnInitDialog() &&
            QTest::qWaitFor([&] { return session->Link().Values().currentProfile.load() == 0; },
                            30000) &&
            window->Jobs().WaitUntilIdle(30000);
    if (!ready) return;
    window->OpenCommand();
    window->ControlAs<CPngButton>(light_id::kViewToggle)->click();
    ready = window->Jobs().WaitUntilIdle(30000) && window->LightingPanel()->IsLightingView() &&
            window->isVisible();
    // The window's own timer would tick beside the measured ticks.
    QApplication::processEvents();
  }
  ~Program() {
    window->ExitCommand();
    session->UnbindWindow();
    DrainNotificationThreads(session->Link());
    window.reset();
    session.reset();
  }

  void ChooseEffect(int effect) {
    auto* list = window->ControlAs<QComboBox>(light_id::kEffectList);
    const int position = session->LightingModel().FindEffectPosition(effect);
    list->setCurrentIndex(position);
    emit list->activated(position);
    window->Jobs().WaitUntilIdle(30000);
    QApplication::processEvents();
  }

  test::TempDir dir;
  std::unique_ptr<AppSession> session;
  std::unique_ptr<CRaderuDlg> window;
  bool ready = false;
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "lighting_panel_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

Program& TheProgram() {
  App();
  static Program program;
  return program;
}

void PreviewTick(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.ready) return state.SkipWithError("the window did not start");
  const int effect = static_cast<int>(state.range(0));
  program.ChooseEffect(effect);
  CLightingPanel& panel = *program.window->LightingPanel();
  for (auto _ : state) {
    panel.PreviewTick();
    QApplication::processEvents();  // the repaint of the buttons that changed
  }
}
BENCHMARK(PreviewTick)->Arg(13)->Arg(15)->Arg(16)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Each click writes: the multicolour toggle flips, the brightness slider goes between its
// ends, the grid colour between red and blue.
void Click(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.ready) return state.SkipWithError("the window did not start");
  CRaderuDlg& window = *program.window;
  const int control = static_cast<int>(state.range(0));
  program.ChooseEffect(control == light_id::kGridRed ? 17 : 1);
  int n = 0;
  for (auto _ : state) {
    ++n;
    if (control == light_id::kBrightnessSlider) {
      auto* slider = window.ControlAs<CBitmapSlider>(control);
      QTest::keyClick(slider, n % 2 == 0 ? Qt::Key_End : Qt::Key_Home);
      QCoreApplication::sendPostedEvents();  // the slider's posted notification
    } else if (control == light_id::kGridRed) {
      window.ControlAs<CPngButton>(control + (n % 2 == 0 ? 0 : 3))->click();
    } else {
      window.ControlAs<CPngButton>(control)->click();
    }
    // The write runs on the keyboard worker: the click ends when its group has.
    if (!window.Jobs().WaitUntilIdle(30000)) return state.SkipWithError("the write did not end");
  }
}
BENCHMARK(Click)
    ->Arg(light_id::kMulticolourA)
    ->Arg(light_id::kBrightnessSlider)
    ->Arg(light_id::kGridRed)
    ->Unit(benchmark::kMillisecond);

// The group a one-byte change sends: command 1, one command 6, command 2.
void WriteGroupAlone(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.ready) return state.SkipWithError("the window did not start");
  CDeviceLink& link = program.session->Link();
  uint8_t value = 0;
  for (auto _ : state) {
    value ^= 1;
    link.BeginGroup();
    link.WriteSettings(4, std::span<const uint8_t>(&value, 1));
    link.EndGroup();
  }
}
BENCHMARK(WriteGroupAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raderu
