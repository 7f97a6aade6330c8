#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

TEST(TextCodec, RoundTripsBmpAndSupplementaryCharacters) {
  const std::u16string text = u"Key \u5B8F \u00E9 \U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(u"\u5B8F"), "\xE5\xAE\x8F");
}

TEST(TextCodec, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},              // invalid lead byte
      {"a\xE5\xAE", u"a\uFFFD"},  // truncated sequence at the end
      {"\xE5"
       "a",
       u"\uFFFDa"},                 // broken sequence resumes at the breaking byte
      {"\xC0\xAF", u"\uFFFD"},      // overlong encoding
      {"\xED\xA0\x80", u"\uFFFD"},  // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace raderu
