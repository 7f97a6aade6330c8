/*
 * Checks that QtNameFilters turns pipe-separated description and pattern pairs into Qt's
 * ';;'-joined name filters, adding the patterns in parentheses when the description lacks them.
 */
#include <gtest/gtest.h>

#include "platform/qt/FileDialogs.h"

namespace raderu {
namespace {

TEST(FileDialogs, FiltersTakeQtsFormWithTheirPatterns) {
  const struct {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"(*.vkp)|*.vkp|(*.*)|*.*||", "(*.vkp);;(*.*)"},
      {"MyType Files (*.exe)|*.exe|(*)|*||", "MyType Files (*.exe);;(*)"},
      {"Profiles|*.vkp||", "Profiles (*.vkp)"},
      {"Pictures|*.jpg;*.bmp||", "Pictures (*.jpg *.bmp)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Streaming the input filter names the case that failed.
    EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), QString::fromUtf8(c.qt)) << c.filter;
  }
}

}  // namespace
}  // namespace raderu
