// The user effect against the virtual keyboard inside libZurazid.so, loaded from the bin
// folder the program's way, with the program's own timing (command 2 follows a 10 ms pause).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../../tests/support/TempDir.h"
#include "device/DeviceLink.h"
#include "lighting/Lighting.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "zurazid/Zurazid.h"

namespace raderu {
namespace {

struct Bench {
  test::TempDir dir;
  CDeviceLink link;
  ZurazidVirtualVoidFn writeCalls = nullptr;
  bool ready = false;

  Bench() {
    ::setenv("ZURAZID_VIRTUAL", (dir / "bench-keyboard.img").c_str(), 1);
    AppPaths paths = FormAppPaths(dir / "program" / "Raderu");
    FormUserPaths(paths, dir.path());
    std::filesystem::create_directories(paths.userFolder);
    SetAppPaths(paths);
    if (link.Load(ExecutableFolder() / "libZurazid.so") != LinkLoadResult::kReady) return;
    link.OpenUnits();
    writeCalls =
        reinterpret_cast<ZurazidVirtualVoidFn>(link.ResolveLibraryName("ZurazidVirtualWriteCalls"));
    ready = writeCalls != nullptr && link.IsKeyboardPresent();
  }
};

Bench& TheBench() {
  static Bench* bench = new Bench();
  return *bench;
}

template <typename F>
void Measure(benchmark::State& state, F&& once) {
  Bench& bench = TheBench();
  if (!bench.ready) {
    state.SkipWithError("no virtual keyboard");
    return;
  }
  const int32_t writesBefore = bench.writeCalls();
  for (auto _ : state) once();
  state.counters["packets"] = benchmark::Counter(
      static_cast<double>(bench.writeCalls() - writesBefore), benchmark::Counter::kAvgIterations);
}

// Command 1, seven command-17 chunks of 54 bytes, command 2.
void BM_SendKeyColorTable(benchmark::State& state) {
  Lighting lighting(TheBench().link);
  lighting.SetEditedProfile(1);
  Measure(state, [&] { lighting.SendKeyColorTable(); });
}
BENCHMARK(BM_SendKeyColorTable)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new base colour with every key linked (the defaults of a missing layout): 105 key entries
// rewritten in the user file, then the whole table sent.
void BM_SetBaseColourAllLinked(benchmark::State& state) {
  Lighting lighting(TheBench().link);
  lighting.LoadUserLayout();
  uint32_t colour = 0;
  Measure(state, [&] { lighting.SetBaseColour(++colour & 0xFFFFFF); });
}
BENCHMARK(BM_SetBaseColourAllLinked)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raderu
