#pragma once
// LightingViewOnWindow: the lighting model's view as seen from the keyboard worker. The model
// runs its reads and writes on the worker's thread and shows what it learnt on the way; each
// call is carried to the window's thread in the order it was made. A call that only shows
// something is posted with copies of its arguments, and the worker goes on: it never waits
// for a window busy painting. A call that answers (EffectListPosition) waits, and so comes
// after every call posted before it; so does whatever the worker posts to the window's thread
// afterwards (a job's end). On the window's thread the calls go straight through.
#include <QObject>

#include "lighting/LightingView.h"

namespace raderu {

class LightingViewOnWindow : public LightingView {
 public:
  // `target` lives on `context`'s thread and goes no sooner than `context` (a posted call still
  // waiting when `context` goes is dropped), nor sooner than this object.
  LightingViewOnWindow(LightingView& target, QObject& context)
      : target_(target), context_(context) {}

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
  // Runs `call` on the window's thread without waiting for it; dropped when the target goes
  // first (the target is the context, or is destroyed with it).
  template <typename Call>
  void Post(Call call) const;

  LightingView& target_;
  QObject& context_;
};

}  // namespace raderu
