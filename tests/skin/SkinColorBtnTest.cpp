/*
 * Tests the colour button, which paints its colour at the left and a drop-down part at the right.
 * Clicking it opens a palette pop-up with colour cells, an automatic entry and an other entry. A
 * pick sets the colour, emits `colorPicked` and closes the pop-up. The fixture builds a shown 60 x
 * 20 button with 10 columns, a white automatic colour, the other entry and a starting colour. A
 * spy records each `colorPicked`.
 */
#include "skin/SkinColorBtn.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "SkinFixture.h"

namespace raderu {
namespace {

class SkinColorBtnTest : public testing::Test {
 protected:
  SkinColorBtnTest() {
    button.resize(60, 20);
    button.SetColumnsNumber(10);
    button.EnableAutomaticButton(QStringLiteral("Automatic"), QColor(255, 255, 255));
    button.EnableOtherButton(QStringLiteral("other"));
    button.SetColor(QColor(0, 128, 255));
    button.show();
  }

  CSkinColorBtn button;
  // Declared after `button`, so the spy is constructed after the button and destroyed before it.
  QSignalSpy picked{&button, &CSkinColorBtn::colorPicked};
};

TEST_F(SkinColorBtnTest, DrawsTheColourLeftAndTheDropDownPartRight) {
  const QImage shown = test::Render(button);
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 128, 255));
  EXPECT_EQ(shown.pixelColor(50, 4), kColorButtonArrowPart);
  // (10, 10) lies in the colour part, (50, 4) in the drop-down part, and (44, 9) on its black
  // triangle.
  EXPECT_EQ(shown.pixelColor(44, 9), QColor(Qt::black));  // the triangle

  button.SetAutomatic();
  EXPECT_EQ(test::Render(button).pixelColor(10, 10), QColor(255, 255, 255));
  button.setEnabled(false);
  const QImage disabled = test::Render(button);
  // Disabled, the colour part is left undrawn and shows the backdrop, while the drop-down part is
  // still painted.
  EXPECT_EQ(disabled.pixelColor(10, 10), QColor(Qt::magenta));
  EXPECT_EQ(disabled.pixelColor(50, 4), kColorButtonArrowPart);
}

TEST_F(SkinColorBtnTest, PickingACellSetsTheColourAndNotifies) {
  QTest::mouseClick(&button, Qt::LeftButton);
  ColorPalettePopup* popup = button.Popup();
  ASSERT_NE(popup, nullptr);
  const QList<QToolButton*> cells = popup->findChildren<QToolButton*>();
  // There are exactly as many tool buttons in the pop-up as entries in the default palette, so
  // every cell is a `QToolButton` and no other tool button is present.
  EXPECT_EQ(cells.size(), static_cast<qsizetype>(DefaultPickerPalette().size()));
  auto* red = popup->findChild<QToolButton*>(QStringLiteral("cell_#ff0000"));
  ASSERT_NE(red, nullptr);
  red->click();
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(button.Color(), QColor(255, 0, 0));
  EXPECT_FALSE(button.IsAutomatic());
  // `Popup()` only turns null later, so the test waits on the event loop instead of checking at
  // once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return button.Popup() == nullptr; }, 2000));
}

TEST_F(SkinColorBtnTest, TheAutomaticEntryYieldsTheAutomaticColour) {
  // `ShowPalette` opens the pop-up without a mouse click.
  button.ShowPalette();
  auto* automatic = button.Popup()->findChild<QPushButton*>(QStringLiteral("automatic"));
  ASSERT_NE(automatic, nullptr);
  automatic->click();
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(255, 255, 255));
  EXPECT_TRUE(button.IsAutomatic());
}

// The pop-up is the button's child: a button destroyed with its palette open (its window
// closing) ends the pop-up while it is still a whole colour button, whose state the pop-up's
// end resets.
TEST(SkinColorBtnLifetime, DestroyedWithItsPaletteOpenItEndsThePopUpFirst) {
  auto button = std::make_unique<CSkinColorBtn>();
  button->show();
  button->ShowPalette();
  ASSERT_NE(button->Popup(), nullptr);
  QObject* owner = button.get();
  bool ownerWasWhole = false;
  // `owner` is kept as a plain `QObject*`. While the button's own destructor body runs,
  // `qobject_cast` still sees a `CSkinColorBtn`; once base-class destruction has begun, it yields
  // null.
  QObject::connect(button->Popup(), &QObject::destroyed,
                   [&] { ownerWasWhole = qobject_cast<CSkinColorBtn*>(owner) != nullptr; });
  button.reset();
  EXPECT_TRUE(ownerWasWhole);
}

TEST_F(SkinColorBtnTest, OtherAsksForAnyColour) {
  button.ShowPalette();
  auto* other = button.Popup()->findChild<QPushButton*>(QStringLiteral("other"));
  ASSERT_NE(other, nullptr);
  bool answered = false;
  QTimer answer;
  // The colour dialog runs modally and blocks the click below. This 20 ms timer polls for it, sets
  // the colour, accepts it, and then stops so it does not keep firing.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->setCurrentColor(QColor(12, 34, 56));
    dialog->accept();
    answered = true;
    answer.stop();
  });
  answer.start(20);
  other->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return picked.count() == 1; }, 5000));
  EXPECT_TRUE(answered);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(12, 34, 56));
  EXPECT_EQ(button.Color(), QColor(12, 34, 56));
}

TEST_F(SkinColorBtnTest, PaletteRowsHaveTheChosenNumberOfColumns) {
  button.SetColumnsNumber(10);
  button.ShowPalette();
  // Looks up the first, tenth and eleventh palette entries by their cell names.
  auto* first = button.Popup()->findChild<QToolButton*>(QStringLiteral("cell_#000000"));
  auto* tenth = button.Popup()->findChild<QToolButton*>(QStringLiteral("cell_#808000"));
  auto* eleventh = button.Popup()->findChild<QToolButton*>(QStringLiteral("cell_#008000"));
  ASSERT_TRUE(first && tenth && eleventh);
  // Lays the pop-up out before the cell positions are read.
  button.Popup()->adjustSize();
  EXPECT_EQ(first->y(), tenth->y());
  EXPECT_GT(eleventh->y(), first->y());
  // With 10 columns, the eleventh cell starts the second row: lower than the first cell, at the
  // same x.
  EXPECT_EQ(eleventh->x(), first->x());
  button.Popup()->close();
}

}  // namespace
}  // namespace raderu
