#pragma once
// LightingViewOnWindow: the lighting model's view as seen from the keyboard worker. The model
// runs its reads and writes on the worker's thread and shows what it learnt on the way; each
// call is carried to the window's thread in the order it was made. A call that only shows
// something is queued with copies of its arguments, and the worker goes on: it never waits for
// a window busy painting. The window's thread runs what is queued at one wake-up. A call that
// answers (EffectListPosition) waits, and runs what was queued before it first; whatever the
// worker posts to the window's thread afterwards (a job's end) also comes after them. On the
// window's thread the calls go straight through, after anything still queued.
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <mutex>

#include "lighting/LightingView.h"

namespace raderu {

class LightingViewOnWindow : public LightingView {
 public:
  // Made on `context`'s thread. `target` lives there too and goes no sooner than `context`
  // (calls still queued when `context` goes are dropped), nor sooner than this object.
  LightingViewOnWindow(LightingView& target, QObject& context);
  ~LightingViewOnWindow() override;
  LightingViewOnWindow(const LightingViewOnWindow&) = delete;
  LightingViewOnWindow& operator=(const LightingViewOnWindow&) = delete;

  void SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) override;
  void ClearKeyLooks() override;
  void ClearEffectList() override;
  void AddEffectName(std::u16string_view name) override;
  void SelectEffectPosition(int position) override;
  int EffectListPosition() const override;
  void ClearLayoutList() override;
  void AddLayoutName(std::u16string_view name) override;
  void SelectLayoutPosition(int position) override;
  void ReplaceLayoutName(int position, std::u16string_view name) override;
  void ShowBaseColour(uint32_t colour) override;
  void ShowPaintColour(uint32_t colour) override;
  void ShowToolPictures(std::string_view paintBrush, std::string_view baseBrush) override;
  // Straight through: the target only posts a message, which it may do from any thread.
  void TellColourFileRefused(std::u16string_view text) override {
    target_.TellColourFileRefused(text);
  }

 private:
  // Wakes the window's thread for the queued calls. A child of `context`, so that it goes, and
  // its wake-up with it, when `context` goes.
  class Courier : public QObject {
   public:
    explicit Courier(LightingViewOnWindow& view) : view_(view) {}
    bool event(QEvent* event) override;

   private:
    LightingViewOnWindow& view_;
  };

  // Runs `call` on the window's thread without waiting for it, after every call queued before.
  void Post(std::function<void()> call);
  // On the window's thread: runs the queued calls in order.
  void RunQueued() const;

  LightingView& target_;
  QObject& context_;
  // The queue is ours, under our mutex, so that the thread checkers see how a call reaches
  // the window's thread; Qt only carries the wake-up.
  mutable std::mutex mutex_;
  mutable std::deque<std::function<void()>> queued_;
  mutable bool wakeUpPosted_ = false;
  Courier* const courier_;          // for the worker: posting needs no look at the pointer
  QPointer<Courier> courierAlive_;  // for this object's end
};

}  // namespace raderu
