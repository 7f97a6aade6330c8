#include "skin/CutSurface.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/FreedMemory.h"
#include "platform/ThreadPriority.h"
#include "skin/SkinPictures.h"

namespace raderu {
namespace {

// A logical rectangle in device pixels, widened to whole pixels: between 1 and 2 the edges
// fall inside pixels, and the piece must hold every pixel the button may sample.
QRect DevicePixels(const QRect& logical, qreal ratio) {
  const QRectF exact(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio);
  QRect pixels = exact.toAlignedRect();
  if (ratio != 1 && ratio != 2) pixels.adjust(-1, -1, 1, 1);
  return pixels;
}

}  // namespace

CutSurface::CutSurface(std::filesystem::path file, QSize clientSize, qreal devicePixelRatio)
    : file_(std::move(file)), clientSize_(clientSize), ratio_(devicePixelRatio) {}

CutSurface::~CutSurface() {
  HandWanted();  // the worker must not wait for a window that is gone
}

void CutSurface::Want(const QRect& logical) {
  if (logical.isEmpty()) return;
  for (const QRect& w : wanted_) {
    if (w.contains(logical)) return;
  }
  wanted_.push_back(logical);
}

void CutSurface::StartDecoding(Urgency urgency) {
  if (cut_ || decoding_.valid()) return;
  if (wanted_.empty()) {
    // Started before the buttons were placed: decoded now, cut once they say what they draw.
    wantedForWorker_ = std::promise<std::vector<QRect>>();
    workerWaitsForWanted_ = true;
    decoding_ = std::async(std::launch::async, [file = file_, size = clientSize_, ratio = ratio_,
                                                wanted = wantedForWorker_.get_future()]() mutable {
      QImage surface = StateSurfaceImage(file, size, ratio);
      return CutOnWorker(std::move(surface), wanted.get());
    });
    return;
  }
  // The rectangles known by now are cut on the worker, so that the whole picture is not kept
  // until the first draw.
  decoding_ = std::async(std::launch::async, [file = file_, size = clientSize_, ratio = ratio_,
                                              wanted = wanted_, urgency] {
    if (urgency == Urgency::kAheadOfNeed) LowerThisThreadPriority();
    return CutOnWorker(StateSurfaceImage(file, size, ratio), wanted);
  });
}

CutSurface::Decoded CutSurface::CutOnWorker(QImage surface, std::vector<QRect> wanted) {
  // With no rectangle to cut for, the whole surface goes back to be cut at the first draw.
  Decoded decoded{std::move(surface), {}, std::move(wanted)};
  if (!decoded.cutFor.empty()) {
    decoded.pieces = CutPieces(decoded.surface, decoded.cutFor);
    decoded.surface = QImage();
  }
  ReturnFreedMemory();  // the decoder's buffers, freed in this thread's own heap
  return decoded;
}

void CutSurface::HandWanted() {
  if (!workerWaitsForWanted_) return;
  workerWaitsForWanted_ = false;
  wantedForWorker_.set_value(wanted_);
}

void CutSurface::Release() {
  HandWanted();
  if (decoding_.valid()) decoding_.wait();
  decoding_ = {};
  pieces_.clear();
  pieces_.shrink_to_fit();
  cut_ = false;
}

qsizetype CutSurface::HeldBytes() const {
  qsizetype bytes = 0;
  for (const Piece& p : pieces_) bytes += p.image.sizeInBytes();
  return bytes;
}

std::vector<CutSurface::Piece> CutSurface::CutPieces(const QImage& surface,
                                                     const std::vector<QRect>& wanted) {
  std::vector<Piece> pieces;
  if (surface.isNull()) return pieces;  // nothing to draw: the buttons stay blank
  for (const QRect& logical : wanted) {
    // Cut at the surface's edge as drawing from the whole surface clips there.
    const QRect pixels =
        DevicePixels(logical, surface.devicePixelRatio()).intersected(surface.rect());
    if (pixels.isEmpty()) continue;
    pieces.push_back({logical, pixels.topLeft(), surface.copy(pixels)});
  }
  return pieces;
}

bool CutSurface::Ensure() {
  if (cut_) return false;
  if (decoding_.valid()) {
    HandWanted();
    Decoded decoded = decoding_.get();
    decoding_ = {};
    if (decoded.surface.isNull() && decoded.cutFor == wanted_) {
      pieces_ = std::move(decoded.pieces);
      cut_ = true;
      return false;  // cut on the worker, which gave its memory back there
    }
    if (!decoded.surface.isNull()) {
      CutFrom(decoded.surface);
      return true;
    }
  }
  CutFrom(StateSurfaceImage(file_, clientSize_, ratio_));
  return true;
}

void CutSurface::CutFrom(const QImage& surface) {
  pieces_ = CutPieces(surface, wanted_);
  cut_ = true;
}

void CutSurface::EnsureAndTrim() {
  if (Ensure()) ReturnFreedMemory();  // the whole surface just dropped on this thread
}

const CutSurface::Piece* CutSurface::Find(const QRect& logical) const {
  for (const Piece& p : pieces_) {
    if (p.logical.contains(logical)) return &p;
  }
  return nullptr;
}

void CutSurface::Draw(QPainter& painter, const QRectF& to, const QRectF& from) {
  EnsureAndTrim();
  const QRect logical = from.toAlignedRect();
  const Piece* piece = Find(logical);
  if (piece == nullptr &&
      std::find(cutAgainFor_.begin(), cutAgainFor_.end(), logical) == cutAgainFor_.end()) {
    // A rectangle announced after the cut, or not at all (a button moved or grew): decoded
    // again and cut too, once.
    cutAgainFor_.push_back(logical);
    Want(logical);
    Release();
    Ensure();
    piece = Find(logical);
  }
  if (piece == nullptr) return;  // outside the surface, or the picture cannot be decoded
  const qreal ratio = piece->image.devicePixelRatio();
  const QRectF pixels(from.topLeft() * ratio - QPointF(piece->origin), from.size() * ratio);
  painter.drawImage(to, piece->image, pixels);
}

}  // namespace raderu
