#include "lighting/LightingViewOnWindow.h"

#include <string>

#include "platform/qt/WindowThreadCall.h"

namespace raderu {

template <typename Call>
void LightingViewOnWindow::OnWindow(Call call) const {
  CallOnThreadOf(context_, std::move(call));
}

void LightingViewOnWindow::SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) {
  OnWindow([&] { target_.SetKeyColourFrame(controlId, colour, on); });
}

void LightingViewOnWindow::ClearKeyLooks() {
  OnWindow([&] { target_.ClearKeyLooks(); });
}

void LightingViewOnWindow::ClearEffectList() {
  OnWindow([&] { target_.ClearEffectList(); });
}

void LightingViewOnWindow::AddEffectName(std::u16string_view name) {
  OnWindow([&] { target_.AddEffectName(name); });
}

void LightingViewOnWindow::SelectEffectPosition(int position) {
  OnWindow([&] { target_.SelectEffectPosition(position); });
}

int LightingViewOnWindow::EffectListPosition() const {
  int position = -1;
  OnWindow([&] { position = target_.EffectListPosition(); });
  return position;
}

void LightingViewOnWindow::ClearLayoutList() {
  OnWindow([&] { target_.ClearLayoutList(); });
}

void LightingViewOnWindow::AddLayoutName(std::u16string_view name) {
  OnWindow([&] { target_.AddLayoutName(name); });
}

void LightingViewOnWindow::SelectLayoutPosition(int position) {
  OnWindow([&] { target_.SelectLayoutPosition(position); });
}

void LightingViewOnWindow::ReplaceLayoutName(int position, std::u16string_view name) {
  OnWindow([&] { target_.ReplaceLayoutName(position, name); });
}

void LightingViewOnWindow::ShowBaseColour(uint32_t colour) {
  OnWindow([&] { target_.ShowBaseColour(colour); });
}

void LightingViewOnWindow::ShowPaintColour(uint32_t colour) {
  OnWindow([&] { target_.ShowPaintColour(colour); });
}

void LightingViewOnWindow::ShowToolPictures(std::string_view paintBrush,
                                            std::string_view baseBrush) {
  OnWindow([&] { target_.ShowToolPictures(paintBrush, baseBrush); });
}

}  // namespace raderu
