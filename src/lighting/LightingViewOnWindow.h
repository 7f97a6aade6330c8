#pragma once
// LightingViewOnWindow: the lighting model's view as seen from the keyboard worker. The model
// runs its reads and writes on the worker's thread and shows what it learnt on the way; each
// call is carried to the window's thread and the worker waits for it (the window's thread
// never waits for the worker without its events running). On the window's thread the calls go
// straight through.
#include <QObject>

#include "lighting/LightingView.h"

namespace raderu {

class LightingViewOnWindow : public LightingView {
 public:
  // `target` lives on `context`'s thread and outlives this object.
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
  template <typename Call>
  void OnWindow(Call call) const;

  LightingView& target_;
  QObject& context_;
};

}  // namespace raderu
