// Moving through a window with the keyboard: the reading order Tab follows, the arrows'
// nearest neighbour on the on-screen keyboard, an arrow group's single Tab stop, and what a
// screen reader reads of a picture button and a picture slider.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QTest>
#include <memory>

#include "skin/ArrowGroup.h"
#include "skin/BitmapSlider.h"
#include "skin/FocusMark.h"
#include "skin/PngButton.h"
#include "skin/ReadingOrder.h"

namespace raderu {
namespace {

// A piece of keyboard: two rows of 35-pixel keys, the lower one shifted as on a real keyboard,
// and a wide key at the end of the lower row.
const std::vector<QRect> kKeys = {
    {0, 0, 35, 35},   {38, 0, 35, 35},  {76, 0, 35, 35},  {114, 0, 35, 35},   // Q W E R
    {10, 38, 35, 35}, {48, 38, 35, 35}, {86, 38, 35, 35}, {124, 38, 80, 35},  // A S D Enter
};

TEST(KeyboardNavigation, ArrowsGoToTheNearestKeyThatWay) {
  const struct {
    const char* what;
    int from;
    ArrowDirection direction;
    int to;
  } cases[] = {
      {"Q right: W", 0, ArrowDirection::kRight, 1},
      {"W left: Q", 1, ArrowDirection::kLeft, 0},
      {"Q left: nothing", 0, ArrowDirection::kLeft, -1},
      {"W down: S (the row below, shifted)", 1, ArrowDirection::kDown, 5},
      {"S up: W", 5, ArrowDirection::kUp, 1},
      {"R down: the wide Enter", 3, ArrowDirection::kDown, 7},
      {"Enter up: R", 7, ArrowDirection::kUp, 3},
      {"D right: Enter, not R above", 6, ArrowDirection::kRight, 7},
      {"Q up: nothing", 0, ArrowDirection::kUp, -1},
      {"A down: nothing", 4, ArrowDirection::kDown, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NearestInDirection(kKeys, c.from, c.direction), c.to) << c.what;
}

TEST(KeyboardNavigation, ReadingOrderGoesByRowsThenLeftToRight) {
  // Out of order: a bottom-row button, a title-row button right of another, a control of the
  // title row that sits a little lower than its neighbours.
  const std::vector<QRect> areas = {{700, 490, 100, 34},  // 0 bottom row, right
                                    {900, 8, 34, 28},     // 1 title row, right
                                    {12, 52, 100, 34},    // 2 second row
                                    {842, 12, 34, 28},    // 3 title row, left, lower
                                    {28, 490, 28, 30}};   // 4 bottom row, left
  EXPECT_EQ(ReadingOrder(areas), (std::vector<int>{3, 1, 2, 4, 0}));
  EXPECT_TRUE(ReadingOrder({}).empty());
}

class ArrowGroupTest : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 200);
    for (size_t i = 0; i < kKeys.size(); ++i) {
      auto* key = new CPngButton(&window);
      key->setGeometry(kKeys[i].translated(10, 10));
      keys.push_back(key);
    }
    before = new CPngButton(&window);
    before->setGeometry(0, 150, 30, 30);
    group = new ArrowGroup(ArrowGroup::Kind::kByPosition, &window);
    group->SetMembers({keys.begin(), keys.end()});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  QDialog window;
  std::vector<QWidget*> keys;
  CPngButton* before = nullptr;
  ArrowGroup* group = nullptr;
};

TEST_F(ArrowGroupTest, TheGroupIsOneTabStopAndTheArrowsMoveInside) {
  // Only the entry takes the focus by Tab: the first key in reading order.
  EXPECT_EQ(group->Entry(), keys[0]);
  for (size_t i = 1; i < keys.size(); ++i) EXPECT_EQ(keys[i]->focusPolicy(), Qt::NoFocus) << i;
  EXPECT_EQ(keys[0]->focusPolicy(), Qt::TabFocus);

  keys[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(keys[0], Qt::Key_Right);
  EXPECT_TRUE(keys[1]->hasFocus());
  QTest::keyClick(keys[1], Qt::Key_Down);
  EXPECT_TRUE(keys[5]->hasFocus());
  EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));  // the focus mark shows
  EXPECT_TRUE(ShowsFocusMark(*keys[5]));
  // Tab comes back to where the arrows left the focus.
  EXPECT_EQ(group->Entry(), keys[5]);
  EXPECT_EQ(keys[5]->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(keys[0]->focusPolicy(), Qt::NoFocus);
  // At the edge the focus stays.
  keys[4]->setFocus();
  QTest::keyClick(keys[4], Qt::Key_Down);
  EXPECT_TRUE(keys[4]->hasFocus());
}

TEST_F(ArrowGroupTest, AnEntrySwitchedOffHandsTheTabStopOn) {
  keys[0]->setEnabled(false);
  EXPECT_EQ(group->Entry(), keys[1]);
  EXPECT_EQ(keys[1]->focusPolicy(), Qt::TabFocus);
  // Arrows pass over keys that are switched off.
  keys[1]->setFocus();
  keys[2]->setEnabled(false);
  QTest::keyClick(keys[1], Qt::Key_Right);
  EXPECT_TRUE(keys[3]->hasFocus());
}

TEST(PngButtonKeys, EnterAndSpaceClickTheFocusedButton) {
  CPngButton button;
  int clicks = 0;
  QObject::connect(&button, &CPngButton::clicked, [&] { ++clicks; });
  QTest::keyPress(&button, Qt::Key_Return);
  EXPECT_EQ(clicks, 0);  // on the release, as Space
  EXPECT_TRUE(button.isDown());
  QTest::keyRelease(&button, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(&button, Qt::Key_Enter);
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_EQ(clicks, 3);
  button.setEnabled(false);
  QTest::keyClick(&button, Qt::Key_Return);
  EXPECT_EQ(clicks, 3);
}

TEST(SkinAccessibility, APictureButtonReadsAsWhatItIs) {
  CPngButton button;
  button.SetTooltipText(QStringLiteral("A \u2014 changed (key: B)"));
  button.setAccessibleName(QStringLiteral("A"));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Button);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("A"));
  EXPECT_EQ(a->text(QAccessible::Description), button.TooltipText());
  EXPECT_FALSE(a->state().checkable);

  CPngButton rate;
  rate.SetKind(CPngButton::Kind::kOneOfMany);
  rate.setAccessibleName(QStringLiteral("Report rate 2"));
  QAccessibleInterface* r = QAccessible::queryAccessibleInterface(&rate);
  EXPECT_EQ(r->role(), QAccessible::RadioButton);
  EXPECT_FALSE(r->state().checked);
  rate.SetChosen(true);
  EXPECT_TRUE(r->state().checked);
  // Its action is a click, which the owner turns into the choice.
  int clicks = 0;
  QObject::connect(&rate, &CPngButton::clicked, [&] { ++clicks; });
  ASSERT_NE(r->actionInterface(), nullptr);
  r->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(clicks, 1);

  CPngButton toggle;
  toggle.SetKind(CPngButton::Kind::kToggle);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&toggle)->role(), QAccessible::CheckBox);
}

TEST(SkinAccessibility, APictureSliderGivesItsValueAndRange) {
  CBitmapSlider slider;
  slider.SetRange(0, 4);
  slider.SetPosition(3);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&slider);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Slider);
  QAccessibleValueInterface* value = a->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 3);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 4);
  // A value a screen reader sets is the person's: notified like a drag.
  std::vector<int> notified;
  QObject::connect(&slider, &CBitmapSlider::positionNotified,
                   [&](int, int position) { notified.push_back(position); });
  value->setCurrentValue(7);
  EXPECT_EQ(slider.Position(), 4);
  EXPECT_EQ(notified, std::vector<int>{4});
}

}  // namespace
}  // namespace raderu
