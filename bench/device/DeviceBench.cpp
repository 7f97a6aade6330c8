// Transactions against the virtual keyboard inside libZurazid.so, loaded from the bin folder
// the program's way, with the program's own timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "../../tests/support/TempDir.h"
#include "device/DeviceLink.h"
#include "device/ReportTrace.h"
#include "platform/ExeFolder.h"

namespace raderu {
namespace {

CDeviceLink& Link() {
  static test::TempDir dir;
  static CDeviceLink* link = [] {
    ::setenv("ZURAZID_VIRTUAL", (dir / "bench-keyboard.img").c_str(), 1);
    auto* l = new CDeviceLink();
    if (l->Load(ExecutableFolder() / "libZurazid.so") == LinkLoadResult::kReady) l->OpenUnits();
    return l;
  }();
  return *link;
}

// Median and 99th percentile of the samples, in microseconds, as counters.
void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

template <typename F>
void Measure(benchmark::State& state, F&& once) {
  if (!Link().IsKeyboardPresent()) {
    state.SkipWithError("no virtual keyboard");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!once()) {
      state.SkipWithError("command failed");
      return;
    }
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  ReportSpread(state, micros);
}

// One request and its answer: 56 bytes of the settings area.
void BM_TransactRoundTrip(benchmark::State& state) {
  ReportPacket request = ReportPacket::Request(5, 56, 0);
  StoreChecksum(request);
  std::array<uint8_t, kReportSize> answer{};
  Measure(state, [&] {
    uint32_t received = 0;
    return Link().Transact(request.bytes, answer, received) == TransactResult::kSuccess;
  });
}
BENCHMARK(BM_TransactRoundTrip)->UseRealTime();

// The same with the report trace writing to a file: what RADERU_TRACE costs per exchange.
void BM_TransactRoundTripTraced(benchmark::State& state) {
  static test::TempDir dir;
  if (!StartReportTraceFile(dir / "bench-trace.txt", TraceFileMode::kReplace)) {
    state.SkipWithError("no trace file");
    return;
  }
  BM_TransactRoundTrip(state);
  StopReportTraceFile();
}
BENCHMARK(BM_TransactRoundTripTraced)->UseRealTime();

// What a report costs the link while no trace is on: the one check before each tap.
void BM_TraceCheckWhileOff(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReportTapsAttached());
}
BENCHMARK(BM_TraceCheckWhileOff);

// A command that changes the keyboard: the virtual keyboard saves its image before it answers.
void BM_WriteCommandRoundTrip(benchmark::State& state) {
  std::array<uint8_t, 3> colour = {1, 2, 3};
  Measure(state, [&] {
    ++colour[0];
    return Link().WriteKeyColours(0, 5, colour) == TransactResult::kSuccess;
  });
}
BENCHMARK(BM_WriteCommandRoundTrip)->UseRealTime();

// The key maps of all three profiles: command 1, 3 x 7 chunks of command 8, command 2 (after
// its fixed 10 ms pause).
void BM_WriteThreeKeyMaps(benchmark::State& state) {
  std::array<uint8_t, kKeyMapBytes> keyMap{};
  Measure(state, [&] {
    ++keyMap[0];  // a change every time, so every chunk's save is real
    Link().BeginGroup();
    bool ok = true;
    for (int p = 0; p < kProfileCount; ++p) ok = ok && Succeeded(Link().WriteKeyMap(p, keyMap));
    return Succeeded(Link().EndGroup()) && ok;
  });
}
BENCHMARK(BM_WriteThreeKeyMaps)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raderu
