/*
 * Tests a coloured text label and a combo box that hands user choices to a callback. The label is
 * rendered over a black backdrop and its pixels are counted: by default the text is white on no
 * background, and after colours are set the green text shows while the corner stays black. The
 * combo tests check that only `activated`, not `setCurrentIndex`, reaches the callback, that the
 * call is posted to the event loop rather than made at once, and that nothing arrives with no
 * target or once the target is destroyed.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <vector>

#include "SkinFixture.h"
#include "skin/ColorStatic.h"
#include "skin/ComboBox4ListCtrl.h"

namespace raderu {
namespace {

TEST(ColorStatic, WhiteTextOnNoBackgroundByDefault) {
  ColorStatic label;
  label.resize(80, 30);
  label.SetFontSize(18);
  label.setText(QStringLiteral("WWW"));
  EXPECT_EQ(label.TextColor(), QColor(Qt::white));
  const QImage shown = test::Render(label, Qt::black);
  // `white` counts exact white pixels; `other` counts pixels whose channels differ, so grey
  // antialiased edges between white text and the black backdrop pass but any tint fails.
  int white = 0, other = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      if (c == QColor(Qt::white))
        ++white;
      else if (c.red() != c.green() || c.green() != c.blue())
        ++other;
    }
  }
  EXPECT_GT(white, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(shown.pixelColor(79, 0), QColor(Qt::black));  // backdrop shows through

  // With a red background set, the corner pixel at (79, 0) is still expected to read black.
  label.SetBackgroundColor(Qt::red);
  label.SetTextColor(QColor(0, 255, 0));
  const QImage green = test::Render(label, Qt::black);
  EXPECT_EQ(green.pixelColor(79, 0), QColor(Qt::black));
  bool anyGreen = false;
  for (int y = 0; y < green.height(); ++y) {
    for (int x = 0; x < green.width(); ++x) anyGreen |= green.pixelColor(x, y) == QColor(0, 255, 0);
  }
  EXPECT_TRUE(anyGreen);
}

// One recorded callback; the defaulted `==` lets a whole vector of them be compared in one
// `EXPECT_EQ`.
struct Posted {
  uint32_t message;
  uint32_t wParam;
  intptr_t lParam;
  bool operator==(const Posted&) const = default;
};

TEST(ComboBox4ListCtrl, UserChoicePostsTheConfiguredMessageLater) {
  CComboBox4ListCtrl combo;
  combo.addItems({QStringLiteral("Press"), QStringLiteral("Release")});
  QObject target;
  std::vector<Posted> posted;
  combo.SetTarget(&target, [&](uint32_t m, uint32_t w, intptr_t l) {
    posted.push_back({m, w, l});
  });
  // These three values must come back unchanged through the callback, as `{0x1234, 7, 3}` in the
  // final check.
  combo.SetMessage(0x1234, 7, 3);

  combo.setCurrentIndex(1);  // the program's own choice: nothing
  EXPECT_TRUE(posted.empty());

  // Emitting `activated` directly is how the test makes a user's choice without clicking the
  // drop-down.
  emit combo.activated(0);
  EXPECT_TRUE(posted.empty());  // posted, not sent
  // `qWaitFor` spins the event loop for up to 2000 ms so the posted call can run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, 2000));
  // Anything the program's own choice had posted would have come first.
  EXPECT_EQ(posted, (std::vector<Posted>{{0x1234, 7, 3}}));
}

TEST(ComboBox4ListCtrl, NothingIsPostedWithoutATargetOrAfterItIsGone) {
  CComboBox4ListCtrl combo;
  combo.addItem(QStringLiteral("x"));
  std::vector<Posted> posted;
  // No target has been set yet, so this choice must post nothing.
  emit combo.activated(0);
  auto target = std::make_unique<QObject>();
  combo.SetTarget(target.get(), [&](uint32_t m, uint32_t w, intptr_t l) {
    posted.push_back({m, w, l});
  });
  emit combo.activated(0);
  // The choice at 273 was posted to this target, which is destroyed before the event loop runs, so
  // that call must be dropped.
  target.reset();  // gone before the posted message runs
  emit combo.activated(0);
  // The sentinel: a message to a new target, posted after the others and so run after them.
  QObject sentinel;
  combo.SetTarget(&sentinel, [&](uint32_t m, uint32_t w, intptr_t l) {
    posted.push_back({m, w + 1000, l});
  });
  // The sentinel adds 1000 to `wParam`, so a single entry of 1000 or more proves that both earlier
  // choices were dropped.
  emit combo.activated(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !posted.empty(); }, 2000));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_GE(posted[0].wParam, 1000u) << "only the sentinel arrived";
}

}  // namespace
}  // namespace raderu
