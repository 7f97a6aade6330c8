/*
 * Checks that FormatText fills a UTF-16 template from integer and string arguments as printf
 * would, and that template mistakes such as missing, mismatched or unknown conversions still give
 * bounded text.
 */
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

TEST(TextFormat, ConversionsAsThePlatformPrintfGivesThem) {
  EXPECT_EQ(FormatText(u"Key %d", {int64_t{100}}), u"Key 100");
  EXPECT_EQ(FormatText(u"0x%04X", {int64_t{0x64}}), u"0x0064");
  // -1 under %u prints as 4294967295, so integers are shown there as 32-bit unsigned values.
  EXPECT_EQ(FormatText(u"%x/%u", {int64_t{255}, int64_t{-1}}), u"ff/4294967295");
  EXPECT_EQ(FormatText(u"%s%d", {std::u16string_view(u"Macro "), int64_t{3}}), u"Macro 3");
  EXPECT_EQ(FormatText(u"[%5d|%-4d|%05d]", {int64_t{42}, int64_t{7}, int64_t{-42}}),
            u"[   42|7   |-0042]");
  EXPECT_EQ(FormatText(u"%hu %ld %ls %S", {int64_t{1}, int64_t{2}, std::u16string_view(u"a"),
                                           std::u16string_view(u"b")}),
            u"1 2 a b");
  EXPECT_EQ(FormatText(u"100%%", {}), u"100%");
  EXPECT_EQ(FormatText(u"%.2s", {std::u16string_view(u"abc")}), u"ab");
}

TEST(TextFormat, LanguageFileMistakesNeverReadMissingArguments) {
  EXPECT_EQ(FormatText(u"%s and %s", {std::u16string_view(u"one")}), u"one and ");
  EXPECT_EQ(FormatText(u"%d", {std::u16string_view(u"text")}), u"text");
  EXPECT_EQ(FormatText(u"%s", {int64_t{12}}), u"12");
  EXPECT_EQ(FormatText(u"50%", {}), u"50%");
  // %q is no conversion: it stays as text and takes no argument, so 5 goes to %d.
  EXPECT_EQ(FormatText(u"%q%d", {int64_t{5}}), u"%q5");
  EXPECT_EQ(FormatText(u"%999999999d", {int64_t{1}}).size(), 1024u);
}

}  // namespace
}  // namespace raderu
