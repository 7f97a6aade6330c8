// One preview tick per effect, as the main window's 50 ms timer runs it: multicolour on, so
// that the fading effects draw random hues from the program's clock-seeded generator.
#include <benchmark/benchmark.h>

#include "lighting/EffectPreview.h"

namespace raderu {
namespace {

void PreviewTick(benchmark::State& state) {
  const PreviewInput input{true, static_cast<int>(state.range(0)), 0xFF, true, 0x3080FF};
  EffectPreview preview;
  for (auto _ : state) {
    PreviewFrame frame = preview.Tick(input);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(PreviewTick)->DenseRange(1, 20)->ArgName("effect");

}  // namespace
}  // namespace raderu
