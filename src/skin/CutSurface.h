#pragma once
// A state surface that keeps only what its buttons draw. Buttons copy small rectangles out of
// a state surface of the whole window; the surface is decoded from its picture (on a worker
// thread when asked to start early), the rectangles its buttons announced are cut out, and the
// whole picture is dropped. Release() drops the pieces too (a closed window's pictures); the
// next draw decodes the picture again. Used on the window's thread only.
#include <QImage>
#include <QRect>
#include <QSize>
#include <filesystem>
#include <future>
#include <vector>

class QPainter;
class QRectF;

namespace raderu {

class CutSurface {
 public:
  // The state picture `file` as a surface of the client size plus 100 pixels, from the set
  // for the device pixel ratio (as StateSurfaceImage makes it).
  CutSurface(std::filesystem::path file, QSize clientSize, qreal devicePixelRatio);
  ~CutSurface();
  CutSurface(const CutSurface&) = delete;
  CutSurface& operator=(const CutSurface&) = delete;

  // A button will draw this rectangle (logical pixels) of the surface.
  void Want(const QRect& logical);
  // Whether a draw is about to wait for the decoding, or it is done ahead of need (then on a
  // thread that gives way to the window's).
  enum class Urgency { kNeededSoon, kAheadOfNeed };
  // Starts decoding on a worker thread, unless the pieces are there or decoding runs. With no
  // rectangle announced yet the worker decodes, then waits for HandWanted (or the first draw)
  // to cut, so that the window's thread neither cuts nor holds the whole picture.
  void StartDecoding(Urgency urgency = Urgency::kNeededSoon);
  // The buttons have announced their rectangles: a worker waiting for them may cut.
  void HandWanted();
  // Draws the part `from` (logical pixels) of the surface into `to`. Decodes the picture (or
  // waits for its decoding) when the pieces are not there, and again, once, for a rectangle
  // that was not announced.
  void Draw(QPainter& painter, const QRectF& to, const QRectF& from);
  // Drops the pieces (and a decoding under way); the wanted rectangles are kept.
  void Release();

  bool HasPieces() const { return cut_; }
  // Bytes of pixels held (the pieces), for tests and benchmarks.
  qsizetype HeldBytes() const;

 private:
  struct Piece {
    QRect logical;  // the wanted rectangle
    QPoint origin;  // where the image lies in the surface's device pixels
    QImage image;
  };
  // What a worker hands back: the pieces of the rectangles known when it started, or (none
  // known) the whole surface.
  struct Decoded {
    QImage surface;
    std::vector<Piece> pieces;
    std::vector<QRect> cutFor;
  };
  static std::vector<Piece> CutPieces(const QImage& surface, const std::vector<QRect>& wanted);
  static Decoded CutOnWorker(QImage surface, std::vector<QRect> wanted);
  const Piece* Find(const QRect& logical) const;
  void CutFrom(const QImage& surface);
  // Whether a whole surface was cut, and dropped, on this thread.
  bool Ensure();
  void EnsureAndTrim();

  std::filesystem::path file_;
  QSize clientSize_;
  qreal ratio_;
  std::vector<QRect> wanted_;
  std::vector<Piece> pieces_;
  std::vector<QRect> cutAgainFor_;  // rectangles that made a second cut
  std::future<Decoded> decoding_;
  std::promise<std::vector<QRect>> wantedForWorker_;
  bool workerWaitsForWanted_ = false;
  bool cut_ = false;
};

}  // namespace raderu
