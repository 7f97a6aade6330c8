/*
 * Draws from either kind of skin surface and builds the four cut surfaces of a window's buttons.
 * States may share one surface, and ForEachCut visits each shared surface once.
 */
#include "skin/SkinSurface.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace raderu {

void SkinSurface::Draw(QPainter& painter, const QRectF& to, const QRectF& from) const {
  if (cut_ != nullptr) {
    cut_->Draw(painter, to, from);
    return;
  }
  if (whole_.isNull()) return;
  // The rectangle is in logical pixels; a surface of a denser set holds more pixels for each.
  const qreal ratio = whole_.devicePixelRatio();
  // At ratio 2, a source rectangle at (10, 20) of size 30×40 in logical pixels becomes (20, 40) of
  // size 60×80 in the pixmap.
  painter.drawPixmap(to, whole_, QRectF(from.topLeft() * ratio, from.size() * ratio));
}

ButtonSurfaces MakeCutSurfaces(const std::filesystem::path& folder, const std::string& prefix,
                               QSize clientSize, qreal devicePixelRatio, bool ownDisabled) {
  const auto cut = [&](const char* suffix) {
    return SkinSurface(
        std::make_shared<CutSurface>(folder / (prefix + suffix), clientSize, devicePixelRatio));
  };
  ButtonSurfaces set;
  set.normal = cut("_normal.jpg");
  set.over = cut("_over.jpg");
  set.down = cut("_down.jpg");
  // Copying normal shares its CutSurface, so the disabled state draws the same pixels.
  set.disabled = ownDisabled ? cut("_disable.jpg") : set.normal;
  return set;
}

void ForEachCut(const ButtonSurfaces& set, const std::function<void(CutSurface&)>& action) {
  std::vector<CutSurface*> seen;
  for (const SkinSurface* s : {&set.normal, &set.over, &set.down, &set.disabled}) {
    CutSurface* cut = s->Cut();
    // Comparing pointers skips a surface already visited through another state.
    if (cut == nullptr || std::find(seen.begin(), seen.end(), cut) != seen.end()) continue;
    seen.push_back(cut);
    action(*cut);
  }
}

}  // namespace raderu
