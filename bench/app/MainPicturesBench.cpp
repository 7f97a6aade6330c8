// The main window's pictures as it loads them at start, from the build's skin, at the device
// pixel ratios of common screens: time, and the memory their surfaces take ("MB"). At 1 only
// the 1x files are read; above it the 2x set (resampled once between 1 and 2). Also the one-off
// cost of the standard widgets' look made from the skin's colours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "app/MainPictures.h"
#include "platform/ExeFolder.h"
#include "skin/SkinLook.h"
#include "skin/SkinPictures.h"

namespace raderu {
namespace {

std::filesystem::path Skins() {
  return ExecutableFolder() / "Skins";
}

qint64 Bytes(const QPixmap& p) {
  return static_cast<qint64>(p.width()) * p.height() * p.depth() / 8;
}

void BM_LoadMainPictures(benchmark::State& state) {
  const qreal ratio = state.range(0) / 100.0;
  const QSize client = LoadSkinPicture(Skins() / "main_back.jpg").size();
  qint64 bytes = 0;
  for (auto _ : state) {
    const MainPictures pictures = LoadMainPictures(Skins(), client, ratio);
    bytes = 0;
    for (const QPixmap* p : {&pictures.first.normal, &pictures.first.over, &pictures.first.down,
                             &pictures.first.disabled}) {
      bytes += Bytes(*p);
    }
    for (const QPixmap& p : pictures.progress) bytes += Bytes(p);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["MB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_LoadMainPictures)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ApplySkinLook(benchmark::State& state) {
  const QString style = QApplication::style()->name();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ApplySkinLook(Skins()));
    state.PauseTiming();
    qApp->setStyleSheet(QString());
    QApplication::setStyle(QStyleFactory::create(style));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ApplySkinLook)->Unit(benchmark::kMillisecond);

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
