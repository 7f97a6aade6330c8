// The pictures of the generated skin: present, decodable, of the size their windows and
// controls need, and drawn where the layout records put the controls.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ExpectedSkin.h"
#include "SkinFiles.h"

namespace raderu::skintest {
namespace {

// JPEG leaves small errors; a real difference in look is far above this.
constexpr int kVisible = 48;

int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

QImage Background(const ExpectedWindow& w) {
  return SkinPicture(IniValue(SkinFolder() + '/' + w.ini, "SCREEN", "Main").value_or(""))
      .convertToFormat(QImage::Format_RGB32);
}

// A state picture of the window as its controls see it.
QImage Surface(const ExpectedWindow& w, const QString& name) {
  return StateSurface(name, WindowSize(w.ini));
}

QImage MainSurface(const QString& name) {
  return Surface(MainWindow(), name);
}

bool DiffersInside(const QImage& a, const QImage& b, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (Difference(a.pixel(x, y), b.pixel(x, y)) > kVisible) return true;
    }
  }
  return false;
}

std::vector<QRect> ButtonRects(const ExpectedWindow& w) {
  std::vector<QRect> rects;
  for (const QString& key : w.buttons) {
    const std::optional<QRect> r = LayoutRecord(w.ini, key);
    if (r && !IsUnused(*r)) rects.push_back(*r);
  }
  return rects;
}

TEST(SkinPictures, StatePicturesCoverTheirWindow) {
  for (const ExpectedWindow& w : AllWindows()) {
    const QSize size = Background(w).size();
    ASSERT_FALSE(size.isEmpty()) << qPrintable(w.ini);
    for (const QString& name : w.pictures) {
      const QImage picture = SkinPicture(name);
      ASSERT_FALSE(picture.isNull()) << qPrintable(name);
      EXPECT_GE(picture.width(), size.width()) << qPrintable(name);
      EXPECT_GE(picture.height(), size.height()) << qPrintable(name);
    }
  }
  EXPECT_FALSE(SkinPicture("Arrow.jpg").isNull());
}

// Buttons copy their rectangle out of the state surfaces at their layout position, so whatever
// a state picture adds to the background, once loaded, must lie inside some button's
// rectangle — and the surface must show the background everywhere else in the window.
TEST(SkinPictures, StatePicturesDrawOnlyWhereButtonsAre) {
  for (const ExpectedWindow& w : AllWindows()) {
    const QImage background = Background(w);
    const std::vector<QRect> rects = ButtonRects(w);
    for (const QString& name : w.pictures) {
      const QImage picture = Surface(w, name);
      int stray = 0;
      QPoint first;
      for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
          if (Difference(picture.pixel(x, y), background.pixel(x, y)) <= kVisible) continue;
          const QPoint p(x, y);
          if (std::none_of(rects.begin(), rects.end(),
                           [&](const QRect& r) { return r.contains(p); })) {
            if (stray++ == 0) first = p;
          }
        }
      }
      EXPECT_EQ(stray, 0) << qPrintable(name) << ": drawing outside every button, first at "
                          << first.x() << "," << first.y();
    }
  }
}

TEST(SkinPictures, EveryButtonShowsWhenThePointerIsOverIt) {
  for (const ExpectedWindow& w : AllWindows()) {
    const QString prefix = w.pictures.first().section('_', 0, -2);
    const QImage normal = Surface(w, prefix + "_normal.jpg");
    const QImage over = Surface(w, prefix + "_over.jpg");
    for (const QString& key : w.buttons) {
      // The title and view pictures are disabled buttons: they never light up.
      if (key == "CONTROL_TITLE" || key == "CONTROL_MASK") continue;
      const std::optional<QRect> r = LayoutRecord(w.ini, key);
      if (!r || IsUnused(*r)) continue;
      EXPECT_TRUE(DiffersInside(normal, over, *r)) << qPrintable(w.ini) << ": " << qPrintable(key);
    }
  }
}

TEST(SkinPictures, KeysShowTheirAssignedLookAndColourViewMarks) {
  const QImage normal = MainSurface("main_normal.jpg");
  const QImage chosen = MainSurface("main_disable.jpg");
  const QImage unmarked = MainSurface("main_color0.jpg");
  const QImage marked = MainSurface("main_color1.jpg");
  QStringList keys = KeyButtonKeys();
  keys.removeAll("KEY_FN");
  for (const QString& key : keys + QStringList{"FUNC_REPORT1", "FUNC_REPORT4", "FUNC_PROFILE2"}) {
    const QRect r = LayoutRecord("Main.ini", key).value_or(QRect());
    ASSERT_FALSE(r.isEmpty()) << qPrintable(key);
    EXPECT_TRUE(DiffersInside(normal, chosen, r)) << "chosen look of " << qPrintable(key);
    if (key.startsWith("KEY_") || key.startsWith("FUNC_G")) {
      EXPECT_TRUE(DiffersInside(unmarked, marked, r)) << "colour mark of " << qPrintable(key);
    }
  }
}

TEST(SkinPictures, TheKeySettingViewPictureShowsEachView) {
  const QRect view = LayoutRecord("Composite.ini", "CONTROL_MASK").value_or(QRect());
  ASSERT_FALSE(view.isEmpty());
  // The view picture is a disabled button: it shows each set's disabled picture.
  const QStringList sets = {"key_normal.jpg", "macro_disable.jpg", "media_normal.jpg",
                            "function_normal.jpg"};
  for (int a = 0; a < sets.size(); ++a) {
    for (int b = a + 1; b < sets.size(); ++b) {
      EXPECT_TRUE(DiffersInside(Surface(KeySettingWindow(), sets[a]),
                                Surface(KeySettingWindow(), sets[b]), view))
          << qPrintable(sets[a]) << " and " << qPrintable(sets[b]);
    }
  }
}

TEST(SkinPictures, PictureControlsHaveTheSizeOfTheirPictures) {
  for (const PictureControl& c : LightingPictureControls()) {
    const QSize size = SkinPicture(c.pictures.first()).size();
    ASSERT_FALSE(size.isEmpty()) << qPrintable(c.pictures.first());
    for (const QString& name : c.pictures) {
      const QImage picture = SkinPicture(name);
      ASSERT_FALSE(picture.isNull()) << qPrintable(name);
      EXPECT_EQ(picture.size(), size) << qPrintable(name);
    }
    for (const QString& key : c.keys) {
      const std::optional<QRect> r = LayoutRecord("Main.ini", key);
      ASSERT_TRUE(r) << qPrintable(key);
      EXPECT_EQ(r->size(), size) << qPrintable(key);
    }
  }
}

TEST(SkinPictures, PicturesOfTwoStatesDiffer) {
  for (const PictureControl& c : LightingPictureControls()) {
    for (int i = 0; i + 1 < c.pictures.size(); i += 2) {
      const QImage a = SkinPicture(c.pictures[i]).convertToFormat(QImage::Format_RGB32);
      const QImage b = SkinPicture(c.pictures[i + 1]).convertToFormat(QImage::Format_RGB32);
      EXPECT_TRUE(DiffersInside(a, b, a.rect()))
          << qPrintable(c.pictures[i]) << " and " << qPrintable(c.pictures[i + 1]);
    }
  }
}

// The arrow picture is loaded like a state picture; each sprite record must show an arrow.
TEST(SkinPictures, ArrowRecordsPointAtArrows) {
  const QImage sprite = MainSurface("Arrow.jpg");
  ASSERT_FALSE(sprite.isNull());
  for (const QString& key : ArrowSpriteKeys()) {
    const std::optional<QRect> r = LayoutRecord("Main.ini", key, "BUTTONINFO2");
    ASSERT_TRUE(r) << qPrintable(key);
    ASSERT_TRUE(sprite.rect().contains(*r)) << qPrintable(key);
    const QImage plain(r->size(), QImage::Format_RGB32);
    QImage ground = plain;
    ground.fill(sprite.pixel(sprite.width() - 1, sprite.height() - 1));
    EXPECT_TRUE(DiffersInside(sprite.copy(*r), ground, ground.rect())) << qPrintable(key);
  }
}

TEST(SkinPictures, TrayIconsAreSquarePngPictures) {
  for (const char* name :
       {"tray_nokeyboard.png", "tray_keyboard.png", "tray_activity.png", "app_icon.png"}) {
    const QImage icon = SkinPicture(name);
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_EQ(icon.width(), icon.height()) << name;
    EXPECT_GE(icon.width(), 32) << name;
    EXPECT_TRUE(icon.hasAlphaChannel()) << name;
  }
  EXPECT_NE(SkinPicture("tray_keyboard.png"), SkinPicture("tray_nokeyboard.png"));
  EXPECT_NE(SkinPicture("tray_keyboard.png"), SkinPicture("tray_activity.png"));
}

// Every picture but the window masks (window shapes are set in logical pixels) and the program
// icon (already larger than any use of it) has a twin at twice the density beside it: twice the
// size, and showing the same thing.
TEST(SkinPictures, EveryPictureHasATwinAtTwiceTheDensity) {
  QStringList masks;
  for (const char* ini :
       {"Main.ini", "Composite.ini", "Profile.ini", "UpdateDlg.ini", "AutoSwitch.ini"}) {
    masks << IniValue(SkinFolder() + '/' + ini, "SCREEN", "Mask").value_or(QString());
  }
  const QStringList names =
      QDir(SkinFolder()).entryList({"*.jpg", "*.bmp", "*.png"}, QDir::Files, QDir::Name);
  int pairs = 0;
  for (const QString& name : names) {
    if (name.contains(QLatin1String("@2x")) || masks.contains(name) ||
        name == QLatin1String("app_icon.png")) {
      continue;
    }
    const QString dot = name.mid(name.lastIndexOf('.'));
    const QString twinName = name.left(name.lastIndexOf('.')) + QStringLiteral("@2x") + dot;
    const QImage one = SkinPicture(name).convertToFormat(QImage::Format_ARGB32);
    const QImage two = SkinPicture(twinName);
    ASSERT_FALSE(two.isNull()) << qPrintable(twinName);
    ASSERT_EQ(two.size(), one.size() * 2) << qPrintable(twinName);
    // Halved, the twin matches the 1x picture but for the finer edges.
    const QImage halved = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    double total = 0;
    for (int y = 0; y < one.height(); ++y) {
      for (int x = 0; x < one.width(); ++x)
        total += Difference(one.pixel(x, y), halved.pixel(x, y));
    }
    EXPECT_LT(total / (one.width() * one.height()), 4.0) << qPrintable(twinName);
    ++pairs;
  }
  EXPECT_GE(pairs, 80);
}

}  // namespace
}  // namespace raderu::skintest
