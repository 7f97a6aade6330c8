// The standard widgets take the skin's colours from the application: lists, tables, edit
// fields, combo boxes and menus are drawn dark on a dark skin, with no colour of their own.
#include "skin/SkinLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolTip>

#include "SkinFixture.h"

namespace raderu {
namespace {

using test::TempDir;
using test::WriteFile;

const char kPalette[] =
    "[PALETTE]\nBackground=#121419\nFace=#1a1d24\nText=#e9ebf0\nAccent=#ff8a1f\n"
    "Disabled=#5c626f\n";

TEST(SkinLook, ReadsTheFiveColours) {
  TempDir dir;
  WriteFile(dir / "Palette.ini", kPalette);
  const std::optional<SkinColours> c = ReadSkinColours(dir.path());
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->background, QColor(0x12, 0x14, 0x19));
  EXPECT_EQ(c->face, QColor(0x1a, 0x1d, 0x24));
  EXPECT_EQ(c->text, QColor(0xe9, 0xeb, 0xf0));
  EXPECT_EQ(c->accent, QColor(0xff, 0x8a, 0x1f));
  EXPECT_EQ(c->disabled, QColor(0x5c, 0x62, 0x6f));
}

TEST(SkinLook, ASkinWithoutAllFiveHasNoColours) {
  const struct {
    const char* name;
    const char* file;  // nullptr: no Palette.ini
  } cases[] = {
      {"no file", nullptr},
      {"a colour missing",
       "[PALETTE]\nBackground=#121419\nFace=#1a1d24\nText=#e9ebf0\n"
       "Accent=#ff8a1f\n"},
      {"not a colour",
       "[PALETTE]\nBackground=#121419\nFace=dark\nText=#e9ebf0\n"
       "Accent=#ff8a1f\nDisabled=#5c626f\n"},
      {"another section",
       "[COLOURS]\nBackground=#121419\nFace=#1a1d24\nText=#e9ebf0\n"
       "Accent=#ff8a1f\nDisabled=#5c626f\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.file != nullptr) WriteFile(dir / "Palette.ini", c.file);
    EXPECT_FALSE(ReadSkinColours(dir.path()).has_value()) << c.name;
  }
}

// Puts the application's look back after each test: other tests of this program draw with the
// platform's.
class AppliedLook : public testing::Test {
 protected:
  AppliedLook()
      : palette_(QApplication::palette()),
        style_(QApplication::style()->name()),
        sheet_(qApp->styleSheet()) {}
  ~AppliedLook() override {
    qApp->setStyleSheet(sheet_);
    QApplication::setStyle(QStyleFactory::create(style_));
    QApplication::setPalette(palette_);
    QToolTip::setPalette(tipPalette_);
  }

  QPalette palette_;
  QPalette tipPalette_ = QToolTip::palette();
  QString style_;
  QString sheet_;
};

// Dark: far below the light greys and white of the platform's default look (lightness 0.9 and
// more); the skin's faces and raised buttons lie under 0.3.
bool Dark(const QColor& c) {
  return c.lightnessF() < 0.3;
}

QColor Middle(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST_F(AppliedLook, StandardWidgetsAreDrawnInTheSkinsColours) {
  TempDir dir;
  WriteFile(dir / "Palette.ini", kPalette);
  ASSERT_TRUE(ApplySkinLook(dir.path()));

  QListWidget list;
  list.resize(120, 80);
  QTableWidget table(3, 2);
  table.resize(160, 120);
  QLineEdit field;
  field.resize(120, 24);
  QComboBox combo;
  combo.resize(120, 24);
  QMenu menu;
  menu.addAction(QStringLiteral("  "));
  menu.addAction(QStringLiteral("  "));
  menu.resize(menu.sizeHint().expandedTo(QSize(100, 40)));
  const struct {
    const char* name;
    QWidget* widget;
  } widgets[] = {{"list", &list},
                 {"table", &table},
                 {"field", &field},
                 {"combo box", &combo},
                 {"menu", &menu}};
  for (const auto& w : widgets) {
    w.widget->ensurePolished();
    const QColor c = Middle(*w.widget);
    EXPECT_TRUE(Dark(c)) << w.name << " is drawn in " << c.name().toStdString();
  }
  // Text is the skin's text colour, the current item the accent, tooltips the face.
  const QPalette p = QApplication::palette();
  EXPECT_EQ(p.color(QPalette::Text), QColor(0xe9, 0xeb, 0xf0));
  EXPECT_EQ(p.color(QPalette::Highlight), QColor(0xff, 0x8a, 0x1f));
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(0x5c, 0x62, 0x6f));

  QWidget owner;
  owner.resize(100, 100);
  owner.show();
  QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), QStringLiteral("    "), &owner);
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(Dark(Middle(*tip))) << "tooltip";
  QToolTip::hideText();
}

TEST_F(AppliedLook, ASkinWithoutColoursKeepsTheDesktopsLook) {
  TempDir dir;
  const QPalette before = QApplication::palette();
  EXPECT_FALSE(ApplySkinLook(dir.path()));
  EXPECT_EQ(QApplication::palette(), before);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

}  // namespace
}  // namespace raderu
