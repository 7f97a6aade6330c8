#include "lighting/LightingViewOnWindow.h"

#include <QMetaObject>
#include <QThread>
#include <string>

#include "platform/qt/WindowThreadCall.h"

namespace raderu {

template <typename Call>
void LightingViewOnWindow::Post(Call call) const {
  if (QThread::currentThread() == context_.thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

void LightingViewOnWindow::SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) {
  Post([this, controlId, colour, on] { target_.SetKeyColourFrame(controlId, colour, on); });
}

void LightingViewOnWindow::ClearKeyLooks() {
  Post([this] { target_.ClearKeyLooks(); });
}

void LightingViewOnWindow::ClearEffectList() {
  Post([this] { target_.ClearEffectList(); });
}

void LightingViewOnWindow::AddEffectName(std::u16string_view name) {
  Post([this, name = std::u16string(name)] { target_.AddEffectName(name); });
}

void LightingViewOnWindow::SelectEffectPosition(int position) {
  Post([this, position] { target_.SelectEffectPosition(position); });
}

int LightingViewOnWindow::EffectListPosition() const {
  return CallOnThreadOf(context_, [this] { return target_.EffectListPosition(); });
}

void LightingViewOnWindow::ClearLayoutList() {
  Post([this] { target_.ClearLayoutList(); });
}

void LightingViewOnWindow::AddLayoutName(std::u16string_view name) {
  Post([this, name = std::u16string(name)] { target_.AddLayoutName(name); });
}

void LightingViewOnWindow::SelectLayoutPosition(int position) {
  Post([this, position] { target_.SelectLayoutPosition(position); });
}

void LightingViewOnWindow::ReplaceLayoutName(int position, std::u16string_view name) {
  Post(
      [this, position, name = std::u16string(name)] { target_.ReplaceLayoutName(position, name); });
}

void LightingViewOnWindow::ShowBaseColour(uint32_t colour) {
  Post([this, colour] { target_.ShowBaseColour(colour); });
}

void LightingViewOnWindow::ShowPaintColour(uint32_t colour) {
  Post([this, colour] { target_.ShowPaintColour(colour); });
}

void LightingViewOnWindow::ShowToolPictures(std::string_view paintBrush,
                                            std::string_view baseBrush) {
  Post([this, paint = std::string(paintBrush), base = std::string(baseBrush)] {
    target_.ShowToolPictures(paint, base);
  });
}

}  // namespace raderu
