// The lighting model's view as the keyboard worker sees it: calls carried to the window's
// thread in order, without the worker waiting for a window that is busy.
#include "lighting/LightingViewOnWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace raderu {
namespace {

constexpr int kWaitMs = 10000;

std::string Utf8(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// Records the calls, on the window's thread.
class RecordingView : public LightingView {
 public:
  void SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) override {
    Record("frame " + std::to_string(controlId) + " " + std::to_string(colour) + (on ? " on" : ""));
  }
  void ClearEffectList() override { Record("clear effects"); }
  void AddEffectName(std::u16string_view name) override { Record("effect " + Utf8(name)); }
  void AddLayoutName(std::u16string_view name) override { Record("layout " + Utf8(name)); }
  void ReplaceLayoutName(int position, std::u16string_view name) override {
    Record("replace " + std::to_string(position) + " " + Utf8(name));
  }
  void ShowToolPictures(std::string_view paint, std::string_view base) override {
    Record("tools " + std::string(paint) + " " + std::string(base));
  }
  // The number of calls seen so far.
  int EffectListPosition() const override {
    EXPECT_EQ(std::this_thread::get_id(), windowThread);
    return static_cast<int>(calls.size());
  }

  const std::thread::id windowThread = std::this_thread::get_id();
  std::vector<std::string> calls;

 private:
  void Record(std::string call) {
    EXPECT_EQ(std::this_thread::get_id(), windowThread);
    calls.push_back(std::move(call));
  }
};

// The calls a worker makes, with arguments that are gone as soon as each call returns.
void MakeCalls(LightingView& view) {
  view.ClearEffectList();
  view.AddEffectName(std::u16string(u"Breathing ") + u"\u5468");
  view.SetKeyColourFrame(1001, 0x00FF00, true);
  view.AddLayoutName(std::u16string(u"Mine"));
  view.ReplaceLayoutName(0, std::u16string(u"Ours"));
  view.ShowToolPictures(std::string("brush.bmp"), std::string("fill.bmp"));
}

const std::vector<std::string> kExpected = {"clear effects",       "effect Breathing \u5468",
                                            "frame 1001 65280 on", "layout Mine",
                                            "replace 0 Ours",      "tools brush.bmp fill.bmp"};

TEST(LightingViewOnWindow, AWorkerGoesOnWhileTheWindowIsBusy) {
  QObject context;
  RecordingView target;
  LightingViewOnWindow view(target, context);
  std::atomic<bool> done = false;
  std::thread worker([&] {
    MakeCalls(view);
    done = true;
  });
  // The window's thread is busy: it takes no event until the worker is through.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(done) << "the worker waited for the window";
  if (!done) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs));  // let it end
  }
  worker.join();
  EXPECT_TRUE(target.calls.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(target.calls, kExpected);
}

// A call that answers waits, and so comes after every call made before it.
TEST(LightingViewOnWindow, AnAnswerComesAfterEveryCallMadeBeforeIt) {
  QObject context;
  RecordingView target;
  LightingViewOnWindow view(target, context);
  std::atomic<int> answer = -2;
  std::thread worker([&] {
    MakeCalls(view);
    answer = view.EffectListPosition();
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer != -2; }, kWaitMs));
  worker.join();
  EXPECT_EQ(answer, static_cast<int>(kExpected.size()));
}

TEST(LightingViewOnWindow, OnTheWindowsThreadCallsGoStraightThrough) {
  QObject context;
  RecordingView target;
  LightingViewOnWindow view(target, context);
  MakeCalls(view);
  EXPECT_EQ(target.calls, kExpected);
  EXPECT_EQ(view.EffectListPosition(), static_cast<int>(kExpected.size()));
}

// Calls still waiting when the window goes are dropped, not run on what is gone.
TEST(LightingViewOnWindow, CallsWaitingWhenTheWindowGoesAreDropped) {
  RecordingView target;
  auto context = std::make_unique<QObject>();
  LightingViewOnWindow view(target, *context);
  std::thread worker([&] { MakeCalls(view); });
  worker.join();
  context.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(target.calls.empty());
}

}  // namespace
}  // namespace raderu
