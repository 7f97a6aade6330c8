// The layout records of the generated skin, read the way the windows read them.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <map>

#include "ExpectedSkin.h"
#include "SkinFiles.h"

namespace raderu::skintest {
namespace {

// Every record of the window that places something: the expected keys and any the skin adds.
std::map<QString, QRect> UsedRecords(const ExpectedWindow& w) {
  // Records that are missing, not four integers, or marked unused (x = 1 and y = 1) are left out.
  std::map<QString, QRect> used;
  QStringList keys = w.keys + IniKeys(SkinFolder() + '/' + w.ini, "BUTTONINFO");
  // A key both expected and present in the file would otherwise be read twice.
  keys.removeDuplicates();
  for (const QString& key : keys) {
    const std::optional<QRect> r = LayoutRecord(w.ini, key);
    if (r && !IsUnused(*r)) used[key] = *r;
  }
  return used;
}

void ExpectNoOverlap(const QString& ini, const QStringList& keys, const QString& context) {
  QHash<QString, QRect> rects;
  for (const QString& key : keys) {
    const std::optional<QRect> r = LayoutRecord(ini, key);
    if (r && !IsUnused(*r)) rects.insert(key, *r);
  }
  // Starting b at the entry after a visits each unordered pair once. QRect::intersects needs
  // shared pixels, so rectangles that only touch at an edge pass.
  for (auto a = rects.cbegin(); a != rects.cend(); ++a) {
    for (auto b = std::next(a); b != rects.cend(); ++b) {
      EXPECT_FALSE(a.value().intersects(b.value()))
          << qPrintable(ini) << " " << qPrintable(context) << ": " << qPrintable(a.key())
          << " overlaps " << qPrintable(b.key());
    }
  }
}

TEST(SkinLayout, EveryWindowNamesItsBackgroundAndMask) {
  for (const ExpectedWindow& w : AllWindows()) {
    const QString ini = SkinFolder() + '/' + w.ini;
    const std::optional<QString> main = IniValue(ini, "SCREEN", "Main");
    const std::optional<QString> mask = IniValue(ini, "SCREEN", "Mask");
    ASSERT_TRUE(main && mask) << qPrintable(w.ini);
    const QImage background = SkinPicture(*main);
    const QImage maskPicture = SkinPicture(*mask);
    ASSERT_FALSE(background.isNull()) << qPrintable(*main);
    ASSERT_FALSE(maskPicture.isNull()) << qPrintable(*mask);
    // The mask is used pixel for pixel over the background, so the two pictures must be the same
    // size.
    EXPECT_EQ(background.size(), maskPicture.size()) << qPrintable(w.ini);
  }
}

TEST(SkinLayout, MainWindowLinksToAWebAddress) {
  const std::optional<QString> link = IniValue(SkinFolder() + "/Main.ini", "SCREEN", "Link");
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->startsWith("https://")) << qPrintable(*link);
}

TEST(SkinLayout, EveryLayoutKeyIsARecordInsideItsWindow) {
  for (const ExpectedWindow& w : AllWindows()) {
    // The window rectangle starts at (0,0) with the background picture's size. A missing or
    // undecodable background gives an empty rectangle, which stops this window's checks.
    const QRect window(QPoint(0, 0), WindowSize(w.ini));
    ASSERT_FALSE(window.isEmpty()) << qPrintable(w.ini);
    for (const QString& key : w.keys) {
      const std::optional<QRect> r = LayoutRecord(w.ini, key);
      ASSERT_TRUE(r) << qPrintable(w.ini) << ": " << qPrintable(key) << " missing or not x,y,w,h";
      EXPECT_TRUE(window.contains(*r)) << qPrintable(w.ini) << ": " << qPrintable(key);
      // Required keys must be a real rectangle: not marked unused, and wider and taller than 1
      // pixel, which rules out 1,1,1,1.
      if (w.required.contains(key)) {
        EXPECT_FALSE(IsUnused(*r)) << qPrintable(w.ini) << ": " << qPrintable(key) << " unused";
        EXPECT_GT(r->width(), 1) << qPrintable(key);
        EXPECT_GT(r->height(), 1) << qPrintable(key);
      }
    }
    // Keys the skin has beyond the expected ones must also lie inside the window.
    for (const auto& [key, rect] : UsedRecords(w)) {
      EXPECT_TRUE(window.contains(rect)) << qPrintable(w.ini) << ": " << qPrintable(key);
    }
  }
}

TEST(SkinLayout, KeyButtonsAreAllThereAndDoNotOverlap) {
  const QStringList keys = KeyButtonKeys();
  // 104 key buttons plus 9 G keys plus Fn make 114 keys.
  ASSERT_EQ(keys.size(), 104 + 9 + 1);
  // Two equal keys would shrink the set, so this catches a key listed twice.
  ASSERT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
  for (const QString& key : keys) {
    const std::optional<QRect> r = LayoutRecord("Main.ini", key);
    ASSERT_TRUE(r && !IsUnused(*r)) << qPrintable(key);
  }
  // The six FUNC_D keys are checked together with the key buttons because they share the main
  // window.
  ExpectNoOverlap(
      "Main.ini",
      keys + QStringList{"FUNC_D1", "FUNC_D2", "FUNC_D3", "FUNC_D4", "FUNC_D5", "FUNC_D6"},
      "key buttons");
}

TEST(SkinLayout, MainWindowControlsShownTogetherDoNotOverlap) {
  ExpectNoOverlap("Main.ini", MainControlsAlwaysShown(), "key view");
  for (int effect = 1; effect <= 20; ++effect) {
    // Every effect adds its own lighting controls to the always-shown set, and each of the 20
    // combinations is checked on its own.
    ExpectNoOverlap("Main.ini", MainControlsAlwaysShown() + LightingControlsShown(effect),
                    QStringLiteral("lighting view, effect %1").arg(effect));
  }
}

TEST(SkinLayout, KeySettingViewsDoNotOverlap) {
  // Views 0 to 3 are shown one at a time, so each is checked only against the controls every view
  // shows.
  for (int view = 0; view < 4; ++view) {
    ExpectNoOverlap("Composite.ini", KeySettingAlwaysShown() + KeySettingViewControls(view),
                    QStringLiteral("view %1").arg(view));
  }
}

TEST(SkinLayout, SmallDialogsDoNotOverlap) {
  for (const ExpectedWindow& w : {ProfileWindow(), UpdateWindow(), AutoSwitchWindow()}) {
    ExpectNoOverlap(w.ini, w.keys, "all controls");
  }
}

// The window's shape comes from the mask: white pixels are cut away. Every control must lie
// on the window, and the corners are rounded off.
TEST(SkinLayout, MasksKeepEveryControlOnTheWindow) {
  for (const ExpectedWindow& w : AllWindows()) {
    const QRegion shape = WindowRegion(w.ini);
    const QSize size = WindowSize(w.ini);
    ASSERT_FALSE(shape.isEmpty()) << qPrintable(w.ini);
    // Both the top-left and bottom-right corner pixels must be cut away by the mask, while the
    // centre pixel must stay.
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << qPrintable(w.ini) << ": corner not cut";
    EXPECT_FALSE(shape.contains(QPoint(size.width() - 1, size.height() - 1))) << qPrintable(w.ini);
    EXPECT_TRUE(shape.contains(QPoint(size.width() / 2, size.height() / 2))) << qPrintable(w.ini);
    for (const auto& [key, rect] : UsedRecords(w)) {
      // A control that lies wholly within the shape leaves nothing after the shape is subtracted.
      // Any pixel left over is a part the mask cuts off.
      EXPECT_TRUE(QRegion(rect).subtracted(shape).isEmpty())
          << qPrintable(w.ini) << ": " << qPrintable(key) << " is cut by the mask";
    }
  }
}

}  // namespace
}  // namespace raderu::skintest
