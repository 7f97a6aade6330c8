#include "skin/BaseDialog.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "platform/TextCodec.h"
#include "skin/ControlId.h"
#include "skin/SkinRegion.h"

namespace raderu {
namespace {

// With an empty mask the window system shows the whole window; a region outside it shows nothing.
const QRegion kNothingVisible(-1, -1, 1, 1);

std::filesystem::path ScreenPicture(const CIniFile& skin, const std::filesystem::path& folder,
                                    std::u16string_view key) {
  const auto name = skin.GetString(u"SCREEN", key, u"");
  if (!name) return {};
  return folder / Utf16ToUtf8(*name);
}

}  // namespace

CBaseDialog::CBaseDialog(int resourceId, QWidget* parent, std::filesystem::path skinFile,
                         std::filesystem::path skinFolder)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      resourceId_(resourceId),
      skinFile_(std::move(skinFile)),
      skinFolder_(std::move(skinFolder)) {
  // The background picture covers the whole window; nothing is erased before painting.
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinStatus CBaseDialog::SkinWindow() {
  const std::filesystem::path mainFile = ScreenPicture(skinFile_, skinFolder_, u"Main");
  const std::filesystem::path maskFile = ScreenPicture(skinFile_, skinFolder_, u"Mask");
  // The background at the window's density; the mask at 1x, since the window's shape is set
  // in logical pixels.
  const QImage background =
      mainFile.empty() ? QImage() : LoadSkinPicture(mainFile, devicePixelRatioF());
  const QImage mask = maskFile.empty() ? QImage() : LoadSkinPicture(maskFile);
  if (background.isNull() || mask.isNull()) return SkinStatus::kEndProgram;

  background_ = QPixmap::fromImage(background);
  maskPicture_ = mask;
  resize(background.deviceIndependentSize().toSize());
  region_ = RegionFromMask(mask);
  ApplyWindowShape();
  update();
  return SkinStatus::kOk;
}

SkinStatus CBaseDialog::LoadStatePicture(const std::filesystem::path& file,
                                         QPixmap& surface) const {
  return LoadStateSurface(file, size(), surface, devicePixelRatioF());
}

void CBaseDialog::AddControl(int id, QWidget* control) {
  SetControlId(control, id);
  controls_[id] = control;
}

QWidget* CBaseDialog::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.data();
}

void CBaseDialog::accept() {
  FreeSkinPictures();
  QDialog::accept();
}

void CBaseDialog::FreeSkinPictures() {
  background_ = QPixmap();
  maskPicture_ = QImage();
}

void CBaseDialog::ApplyWindowShape() {
  if (QWindow* window = windowHandle()) {
    window->setMask(region_.isEmpty() ? kNothingVisible : region_);
  }
}

// Before the window is mapped: it never shows uncut.
void CBaseDialog::showEvent(QShowEvent* event) {
  ApplyWindowShape();
  QDialog::showEvent(event);
}

void CBaseDialog::paintEvent(QPaintEvent* event) {
  if (background_.isNull()) return;
  QPainter painter(this);
  // Only the damaged rectangles: the effect preview repaints about a hundred key rectangles
  // twenty times a second, and one draw of the whole background clipped to them costs many
  // times more (Qt spreads it over its thread pool).
  const qreal ratio = background_.devicePixelRatio();
  for (const QRect& damaged : event->region()) {
    const QRectF source(damaged.x() * ratio, damaged.y() * ratio, damaged.width() * ratio,
                        damaged.height() * ratio);
    painter.drawPixmap(QRectF(damaged), background_, source);
  }
}

// A press on the background (or on a label, which passes the press on) moves the window as
// if its caption had been grabbed. Buttons and sliders keep their presses.
void CBaseDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  event->accept();
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) {
    update();
    return;
  }
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    QDialog::mouseMoveEvent(event);
    return;
  }
  move(event->globalPosition().toPoint() - dragOffset_);
  update();
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    update();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

}  // namespace raderu
