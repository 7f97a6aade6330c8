// The generated skin's colours for the standard widgets: all five there, and readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SkinFiles.h"
#include "skin/SkinLook.h"

namespace raderu::skintest {
namespace {

// Contrast ratio of two colours (1 to 21), from their relative luminance.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SkinPalette, TheGeneratedColoursAreReadable) {
  const std::optional<SkinColours> c =
      ReadSkinColours(std::filesystem::path(SkinFolder().toStdString()));
  ASSERT_TRUE(c.has_value()) << "Palette.ini with Background, Face, Text, Accent, Disabled";
  const QPalette p = SkinPalette(*c);
  EXPECT_GE(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 7.0);
  EXPECT_GE(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 7.0);
  EXPECT_GE(Contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 7.0);
  EXPECT_GE(Contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 4.5);
  EXPECT_GE(Contrast(p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase)), 7.0);
  // Disabled text is still there, and plainly dimmer than enabled text.
  const double disabled =
      Contrast(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Base));
  EXPECT_GE(disabled, 2.0);
  EXPECT_LT(disabled, Contrast(p.color(QPalette::Text), p.color(QPalette::Base)) / 2);
}

}  // namespace
}  // namespace raderu::skintest
