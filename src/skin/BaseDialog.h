#pragma once
// The base of every window of the program: a frameless dialog drawn entirely from its skin.
// The skin file's section "SCREEN" names the background picture ("Main") and the mask
// picture ("Mask"), both in the skin folder; white mask pixels are cut out of the window.
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <filesystem>
#include <map>

#include "skin/IniFile.h"
#include "skin/SkinPictures.h"

namespace raderu {

class CBaseDialog : public QDialog {
  Q_OBJECT

 public:
  CBaseDialog(int resourceId, QWidget* parent, std::filesystem::path skinFile,
              std::filesystem::path skinFolder);

  int ResourceId() const { return resourceId_; }
  const CIniFile& SkinFile() const { return skinFile_; }
  const std::filesystem::path& SkinFolder() const { return skinFolder_; }

  // The base part of the dialog's initialisation: loads the background and mask pictures,
  // sizes the window to the background (keeping its position) and sets the window region.
  // kEndProgram when either picture is missing or cannot be decoded; the caller then ends
  // the program with exit code 0 and no message.
  [[nodiscard]] SkinStatus SkinWindow();

  // The region built from the mask (empty for an all-white mask). An empty region leaves no
  // part of the window visible; the window still exists.
  const QRegion& WindowRegion() const { return region_; }
  const QPixmap& Background() const { return background_; }
  bool HasMaskPicture() const { return !maskPicture_.isNull(); }

  // A state picture of this dialog drawn into a surface of the client size plus 100 pixels,
  // from the picture set for the window's device pixel ratio.
  [[nodiscard]] SkinStatus LoadStatePicture(const std::filesystem::path& file,
                                            QPixmap& surface) const;

  // Controls by id: the ids the layout records, handlers and notifications speak of.
  void AddControl(int id, QWidget* control);
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // OK: frees the background and mask pictures, then closes the dialog.
  void accept() override;

 protected:
  void FreeSkinPictures();

  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The window system cuts the window to its region. The region is given to the native
  // window only, not to the widget: Qt would intersect every child's repaint with a widget
  // mask, which was a fifth of the effect preview's cost, and outside the region nothing is
  // shown anyway.
  void ApplyWindowShape();

  int resourceId_;
  CIniFile skinFile_;
  std::filesystem::path skinFolder_;
  QPixmap background_;
  QImage maskPicture_;
  QRegion region_;
  std::map<int, QPointer<QWidget>> controls_;
  bool dragging_ = false;  // moved by hand where the window system cannot move it for us
  QPoint dragOffset_;
};

}  // namespace raderu
