// How long the window's event loop stalls while the keyboard stops answering: the real main
// window against the in-process virtual keyboard, every request answered by silence. A 5 ms
// timer on the window's thread measures the longest gap between its ticks, from the click on
// each control until the keyboard worker has given up on it. A window that transacts on its
// own thread stalls for the whole wait (three attempts of one second for each packet).
//
// Usage: window_stall_probe [ROUNDS]   (offscreen unless QT_QPA_PLATFORM names another)
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "../../tests/support/TempDir.h"
#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "keycodes/KeyCatalogue.h"
#include "lighting/LightingPanel.h"
#include "lighting/ReportRatePanel.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "profiles/StoreLocks.h"
#include "skin/PngButton.h"
#include "zurazid/Zurazid.h"

namespace raderu {
namespace {

class NoLockLeds : public LockLedSource {
 public:
  LockLedStates ReadLockLeds() override { return {}; }
};

struct Program {
  Program() {
    ::setenv("ZURAZID_VIRTUAL", (dir / "keyboard.img").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    TheAppState().autoOpenDone = true;
    AppPaths paths = FormAppPaths(ExecutableFolder() / "Raderu");
    FormUserPaths(paths, dir / "data");
    SetAppPaths(paths);
    session = std::make_unique<AppSession>(paths);  // the program's own time-outs
    window = std::make_unique<CRaderuDlg>(*session);
    window->SetTrayAvailable(true);
    window->SetLockLedSource(std::make_unique<NoLockLeds>());
    window->SetPromptResponder([](const std::u16string&, PromptKind) { return PromptAnswer::kNo; });
    ready = window->OnInitDialog() &&
            QTest::qWaitFor([&] { return session->Link().Values().currentProfile.load() == 0; },
                            30000) &&
            QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, 30000);
    if (!ready) return;
    inject = reinterpret_cast<ZurazidVirtualFaultFn>(
        session->Link().ResolveLibraryName("ZurazidVirtualInjectFault"));
    reset = reinterpret_cast<ZurazidVirtualVoidFn>(
        session->Link().ResolveLibraryName("ZurazidVirtualReset"));
    ready = inject != nullptr && reset != nullptr;
    window->OpenCommand();
  }
  ~Program() {
    window->ExitCommand();
    session->UnbindWindow();
    DrainNotificationThreads(session->Link());
    window.reset();
    session.reset();
  }

  CPngButton* Button(int id) { return window->ControlAs<CPngButton>(id); }

  // The longest gap between ticks of a 5 ms timer from `ask` until the worker is idle again.
  qint64 LongestStall(const std::function<void()>& ask) {
    if (inject(ZURAZID_FAULT_NO_ANSWER, 100000, 0) != 1) return -1;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    clock.start();
    probe.start();
    ask();  // a click's handler runs on the window's thread: counted in the first gap
    if (!QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, 120000)) return -1;
    longest = std::max(longest, clock.elapsed() - last);
    reset();
    return window->Jobs().WaitUntilIdle(30000) ? longest : -1;
  }

  test::TempDir dir;
  std::unique_ptr<AppSession> session;
  std::unique_ptr<CRaderuDlg> window;
  ZurazidVirtualFaultFn inject = nullptr;
  ZurazidVirtualVoidFn reset = nullptr;
  bool ready = false;
};

}  // namespace
}  // namespace raderu

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  using raderu::Program;
  Program program;
  if (!program.ready) {
    std::fprintf(stderr, "the window did not start against the virtual keyboard\n");
    return 1;
  }
  struct Request {
    const char* name;
    std::function<void()> ask;
  };
  const std::vector<Request> requests = {
      {"profile button", [&] { QTest::mouseClick(program.Button(1136), Qt::LeftButton); }},
      {"lighting switch", [&] { QTest::mouseClick(program.Button(1167), Qt::LeftButton); }},
      {"brightness slider", [&] { program.window->LightingPanel()->OnSliderPosition(1178, 2); }},
      {"report rate",
       [&] {
         QTest::mouseClick(program.window->ReportRatePanel()->ReportButton(1), Qt::LeftButton);
       }},
      {"Apply",
       [&] {
         {
           std::lock_guard lock(raderu::StoreLock());
           raderu::KeyAssignment& record =
               program.session->Store().Block(0)[raderu::CatalogueRow(0x01E)];
           record = raderu::KeyAssignment{};
           record.type = static_cast<uint16_t>(raderu::AssignmentType::kKey);
           record.value = 0x030;
         }
         program.window->SetModified(true);
         QTest::mouseClick(program.Button(1006), Qt::LeftButton);
       }},
  };
  std::printf("%-18s %s\n", "request", "longest stall of the window's event loop (ms)");
  for (const Request& request : requests) {
    qint64 worst = 0;
    for (int round = 0; round < rounds; ++round) {
      worst = std::max(worst, program.LongestStall(request.ask));
    }
    std::printf("%-18s %lld\n", request.name, static_cast<long long>(worst));
  }
  return 0;
}
