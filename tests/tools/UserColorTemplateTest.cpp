// The template of the user lighting layouts, read as the lighting panel reads a layout file.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "ExpectedSkin.h"
#include "SkinFiles.h"

namespace raderu::skintest {
namespace {

// Every check reads this template again through IniValue rather than caching its contents.
QString Template() {
  return SkinFolder() + "/UserDengColor_3.userd";
}

// "r,g,b" or "r,g,b,l": every number present, colours 0-255.
std::optional<QList<int>> Numbers(const std::optional<QString>& text, int count) {
  // Gives nullopt for absent text, for a field count other than count, or for any field that is
  // not an integer in 0-255. With count 3, "12,34,56" gives {12,34,56}, while "12,34" and
  // "12,34,300" both give nullopt.
  if (!text) return std::nullopt;
  const QStringList parts = text->split(',');
  if (parts.size() != count) return std::nullopt;
  QList<int> numbers;
  for (const QString& p : parts) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 0 || n > 255) return std::nullopt;
    numbers << n;
  }
  return numbers;
}

TEST(UserColorTemplate, TenNamedLayoutsAndAValidSelection) {
  bool ok = false;
  // A missing key falls back to "x", which fails toInt, so ok stays false and the assert stops the
  // test.
  const int mode = IniValue(Template(), "PRESENTMODE", "mode").value_or("x").toInt(&ok);
  ASSERT_TRUE(ok);
  EXPECT_GE(mode, 0);
  EXPECT_LE(mode, 9);
  QSet<QString> names;
  for (int i = 0; i < 10; ++i) {
    const QString name = IniValue(Template(), "MODENAME", QString::number(i)).value_or("");
    EXPECT_FALSE(name.isEmpty()) << "layout " << i;
    names.insert(name);
  }
  // Two equal names collapse in the set, leaving fewer than ten.
  EXPECT_EQ(names.size(), 10) << "layout names repeat";
}

TEST(UserColorTemplate, EveryLayoutColoursEveryKeySlot) {
  QSet<QString> schemes;
  for (int i = 0; i < 10; ++i) {
    const QString section = QStringLiteral("Mode%1").arg(i);
    const QString tool = IniValue(Template(), section, "tool").value_or("");
    EXPECT_TRUE(tool == "0" || tool == "1") << qPrintable(section);
    const auto base = Numbers(IniValue(Template(), section, "jcolor"), 3);
    ASSERT_TRUE(base) << qPrintable(section) << " jcolor";
    EXPECT_TRUE(Numbers(IniValue(Template(), section, "color"), 3)) << qPrintable(section);
    QString scheme;
    for (int slot : KeySlots()) {
      const std::optional<QString> entry = IniValue(Template(), section, QString::number(slot));
      const auto numbers = Numbers(entry, 4);
      ASSERT_TRUE(numbers) << qPrintable(section) << " slot " << slot;
      // The fourth number is the link flag; Numbers already rules out negatives, so only 0 or 1
      // passes.
      EXPECT_LE((*numbers)[3], 1) << qPrintable(section) << " slot " << slot;
      // A linked key follows the base colour, so it must show it.
      if ((*numbers)[3] == 1) {
        EXPECT_EQ(numbers->mid(0, 3), *base) << qPrintable(section) << " slot " << slot;
      }
      // Only the slot entries make up the scheme, not jcolor or color, so two layouts that differ
      // only in their base colours still count as repeats.
      scheme += *entry + ';';
    }
    schemes.insert(scheme);
  }
  EXPECT_EQ(schemes.size(), 10) << "layouts repeat each other";
}

}  // namespace
}  // namespace raderu::skintest
