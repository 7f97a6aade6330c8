#pragma once
// The push button of every dialog, drawn from the dialog's state surfaces: the button's
// rectangle is copied out of the surface of its current look. It keeps the behaviour of a
// button (clicks, focus, keyboard, accessibility); only its look is the skin's.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "skin/SkinSurface.h"

namespace raderu {

// Caption colours per look.
struct ButtonTextColors {
  QColor normal = Qt::black;
  QColor over = Qt::black;
  QColor down = Qt::black;
  QColor disabled = Qt::black;
  QColor chosen = Qt::black;
};

// Caption format: the DrawText flags the skins were written for (37 = centred on one line).
constexpr uint32_t kDefaultTextFormat = 37;

class CPngButton : public QAbstractButton {
  Q_OBJECT

 public:
  // What the button is to a screen reader: a push button, a toggle (checked while chosen) or
  // one of a group of which the chosen one is checked.
  enum class Kind { kPush, kToggle, kOneOfMany };
  // The look the button takes, in order of precedence (see CurrentLook).
  enum class Look { kDisabled, kFirst, kSecond, kDown, kOver, kChosen, kNormal };
  // Called after every paint with the button and whether the normal picture was used.
  using AfterDraw = std::function<void(CPngButton& button, bool usedNormal)>;

  explicit CPngButton(QWidget* parent = nullptr);

  // The picture offset is where the button's rectangle lies in the state surfaces; the
  // rectangle is copied from (x - 1, y - 1).
  void SetPictures(int x, int y, const SkinSurface& normal, const SkinSurface& over,
                   const SkinSurface& down, const SkinSurface& disabled, const SkinSurface& chosen,
                   bool redraw = true);
  void SetPictures(const SkinSurface& normal, const SkinSurface& over, const SkinSurface& down,
                   const SkinSurface& disabled, const SkinSurface& chosen);
  void SetOffset(int x, int y);

  // Two-picture mode: while on, the selector picks the second picture (else the first).
  void SetTwoPictures(const SkinSurface& first, const SkinSurface& second, bool on, bool selector,
                      bool redraw = true);
  void SetChosen(bool chosen, bool redraw = true);

  // A frame of the colour instead of the picture. The intensity (0-100, clamped to 100 when
  // the frame is switched on) is kept but not drawn. Always redraws.
  void SetColorFrame(const QColor& color, int intensity, bool on);

  // Caption drawing: size in points, font face, colours per look and the DrawText format.
  void SetTextStyle(bool on, int pointSize, const QString& face, const ButtonTextColors& colors,
                    uint32_t format = kDefaultTextFormat);
  void SetTextMargins(int left, int right, int top, int bottom);
  // Escapement in tenths of a degree, counter-clockwise; bold draws with weight 956.
  void SetEscapement(int tenthsOfDegree, bool bold);

  // Shown 300 ms after the pointer came to rest on the button. Also the accessible
  // description, and the accessible name while the button has neither caption nor name.
  void SetTooltipText(const QString& text);
  // The caption (the button's text); also its accessible name.
  void SetCaption(const QString& caption);
  const QString& TooltipText() const { return tooltip_; }

  void SetAfterDraw(AfterDraw callback);

  void SetKind(Kind kind) { kind_ = kind; }
  Kind ButtonKind() const { return kind_; }

  Look CurrentLook() const;
  bool Chosen() const { return chosen_; }
  bool Hovering() const { return hovering_; }
  bool ColorFrameOn() const { return frameOn_; }
  QColor ColorFrameColor() const { return frameColor_; }
  int ColorFrameIntensity() const { return frameIntensity_; }
  QPoint PictureOffset() const { return offset_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // A button hidden with its dialog gets no leave event: its tooltip must not come after it.
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  static bool IsEnterKey(const QKeyEvent& event);
  const SkinSurface& PictureOf(Look look) const;
  // The rectangle of the surfaces the button draws, in logical pixels.
  QRect SourceRect() const;
  // Tells every surface which rectangle the button draws from it.
  void AnnounceSourceRect() const;
  QColor TextColorOf(Look look) const;
  void DrawCaption(QPainter& painter, Look look);
  void ShowTooltip();
  void NotifyAccessibleName();

  QPoint offset_{1, 1};
  SkinSurface normal_, over_, down_, disabled_, chosenPicture_;
  SkinSurface first_, second_;
  bool twoPictures_ = false;
  bool selector_ = false;
  bool chosen_ = false;
  bool hovering_ = false;

  bool frameOn_ = false;
  QColor frameColor_ = Qt::black;
  int frameIntensity_ = 0;

  bool textOn_ = false;
  int pointSize_ = 8;
  QString face_ = QStringLiteral("Tahoma Unicode MS");
  ButtonTextColors textColors_;
  uint32_t format_ = kDefaultTextFormat;
  int marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
  int escapement_ = 0;
  bool bold_ = false;

  QString tooltip_;
  QTimer tooltipTimer_;
  AfterDraw afterDraw_;
  Kind kind_ = Kind::kPush;
};

}  // namespace raderu
