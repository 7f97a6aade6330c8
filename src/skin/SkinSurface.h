#pragma once
// What a picture button draws from: a whole state surface (a pixmap), or a cut surface that
// keeps only the buttons' rectangles (CutSurface). Copies share the surface.
#include <QPixmap>
#include <functional>
#include <memory>
#include <string>

#include "skin/CutSurface.h"
#include "skin/SkinPictures.h"

namespace raderu {

class SkinSurface {
 public:
  SkinSurface() = default;
  SkinSurface(const QPixmap& whole) : whole_(whole) {}  // NOLINT: a pixmap is a whole surface
  explicit SkinSurface(std::shared_ptr<CutSurface> cut) : cut_(std::move(cut)) {}

  bool isNull() const { return cut_ == nullptr && whole_.isNull(); }
  // A button will draw this rectangle (logical pixels).
  void Want(const QRect& logical) const {
    if (cut_ != nullptr) cut_->Want(logical);
  }
  // Draws the part `from` (logical pixels) into `to`.
  void Draw(QPainter& painter, const QRectF& to, const QRectF& from) const;
  CutSurface* Cut() const { return cut_.get(); }

 private:
  QPixmap whole_;
  std::shared_ptr<CutSurface> cut_;
};

// The four state surfaces of a window's picture buttons.
struct ButtonSurfaces {
  ButtonSurfaces() = default;
  ButtonSurfaces(const StateSurfaces& whole)  // NOLINT: whole surfaces
      : normal(whole.normal), over(whole.over), down(whole.down), disabled(whole.disabled) {}
  SkinSurface normal;
  SkinSurface over;
  SkinSurface down;
  SkinSurface disabled;
};

// Cut surfaces of <folder>/<prefix>_normal.jpg ... _disable.jpg, none decoded yet; with
// `ownDisabled` false the disabled surface is the normal one.
ButtonSurfaces MakeCutSurfaces(const std::filesystem::path& folder, const std::string& prefix,
                               QSize clientSize, qreal devicePixelRatio, bool ownDisabled = true);

// Each cut surface of the set once (a shared one, such as a disabled surface that is the
// normal one, once).
void ForEachCut(const ButtonSurfaces& set, const std::function<void(CutSurface&)>& action);

}  // namespace raderu
