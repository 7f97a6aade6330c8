// The main window's pictures as it loads them at start, from the build's skin, at the device
// pixel ratios of common screens: time to decode all four state surfaces and cut the layout's
// rectangles out of them, and the memory the pieces keep ("MB"). At 1 only the 1x files are
// read; above it the 2x set (resampled once between 1 and 2). Also the one-off cost of the
// standard widgets' look made from the skin's colours.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QPainter>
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

// The rectangles the window's buttons draw: each "x,y,w,h" record of Main.ini's BUTTONINFO.
std::vector<QRect> ButtonRects() {
  std::vector<QRect> rects;
  std::ifstream ini(Skins() / "Main.ini");
  std::string line;
  bool inButtons = false;
  while (std::getline(ini, line)) {
    if (!line.empty() && line[0] == '[') inButtons = line.rfind("[BUTTONINFO]", 0) == 0;
    int x = 0, y = 0, w = 0, h = 0;
    const size_t eq = line.find('=');
    if (inButtons && eq != std::string::npos &&
        std::sscanf(line.c_str() + eq + 1, "%d,%d,%d,%d", &x, &y, &w, &h) == 4) {
      rects.emplace_back(x - 1, y - 1, w, h);
    }
  }
  return rects;
}

void BM_LoadMainPictures(benchmark::State& state) {
  const qreal ratio = state.range(0) / 100.0;
  const QSize client = LoadSkinPicture(Skins() / "main_back.jpg").size();
  const std::vector<QRect> rects = ButtonRects();
  QImage target(1, 1, QImage::Format_ARGB32_Premultiplied);
  qint64 bytes = 0;
  for (auto _ : state) {
    const MainPictures pictures = LoadMainPictures(Skins(), client, ratio);
    DecodeRestOfMainPictures(pictures);
    bytes = 0;
    QPainter painter(&target);
    ForEachCut(pictures.first, [&](CutSurface& cut) {
      for (const QRect& r : rects) cut.Want(r);
      cut.Draw(painter, QRectF(0, 0, 1, 1), QRectF(rects.front()));
      bytes += cut.HeldBytes();
    });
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
