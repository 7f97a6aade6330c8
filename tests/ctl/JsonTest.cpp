// The JSON writer: the document's shape and the escaping of texts.
#include <gtest/gtest.h>

#include <limits>

#include "JsonReader.h"
#include "ctl/Json.h"
#include "platform/TextCodec.h"

namespace raderu::ctl {
namespace {

// Every level indents by two more spaces, each member or item ends its line, and empty containers
// print as [] or {} on one line. The document ends with a newline.
TEST(Json, WritesNestedValuesWithCommasAndIndentation) {
  JsonWriter json;
  json.BeginObject()
      .Field("name", u"Wave")
      .Field("count", 3)
      .Field("negative", -7)
      .BoolField("on", true)
      .Key("nothing")
      .Null()
      .Key("empty")
      .BeginArray()
      .EndArray()
      .Key("none")
      .BeginObject()
      .EndObject()
      .Key("list")
      .BeginArray()
      .Number(1)
      .BeginObject()
      .Utf8Field("a", "b")
      .EndObject()
      .Bool(false)
      .EndArray()
      .EndObject();
  EXPECT_EQ(json.Document(),
            "{\n"
            "  \"name\": \"Wave\",\n"
            "  \"count\": 3,\n"
            "  \"negative\": -7,\n"
            "  \"on\": true,\n"
            "  \"nothing\": null,\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {\n"
            "      \"a\": \"b\"\n"
            "    },\n"
            "    false\n"
            "  ]\n"
            "}\n");
}

// The extremes of int64_t and an unsigned 32-bit maximum are written with every digit, with no
// rounding through floating point.
TEST(Json, LargestNumbersKeepEveryDigit) {
  JsonWriter json;
  json.BeginArray().Number(INT64_MIN).Number(INT64_MAX).Number(0xFFFFFFFF).EndArray();
  EXPECT_EQ(json.Document(),
            "[\n  -9223372036854775808,\n  9223372036854775807,\n  4294967295\n]\n");
}

// One escaping case: a label for the trace, the UTF-16 input, and the exact JSON text expected.
struct Escape {
  const char* name;
  std::u16string text;
  std::string json;
};

// Decimal rounds to the given number of places, so 0.2049 to 2 gives 0.20 and 12 to 3 gives
// 12.000. A non-finite value is written as null.
TEST(Json, DecimalsHaveAPointAndTheirDigits) {
  JsonWriter json;
  json.BeginArray()
      .Decimal(0.2049, 2)
      .Decimal(12, 3)
      .Decimal(std::numeric_limits<double>::infinity(), 2)
      .EndArray();
  EXPECT_EQ(json.Document(), "[\n  0.20,\n  12.000,\n  null\n]\n");
}

TEST(Json, StringsAreEscapedAndEncodedAsUtf8) {
  const Escape cases[] = {
      {"plain", u"Left Ctrl", "\"Left Ctrl\""},
      {"empty", u"", "\"\""},
      {"quote", u"say \"hi\"", R"("say \"hi\"")"},
      {"backslash", u"C:\\Games\\x.exe", R"("C:\\Games\\x.exe")"},
      {"short escapes", u"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
      {"other controls", std::u16string(u"\x01\x1f") + u'\0' + u"\x1b[2J",
       R"("\u0001\u001f\u0000\u001b[2J")"},
      {"delete and slash stay", u"\x7f/", "\"\x7f/\""},
      {"two-byte", u"\u00e9", "\"\xc3\xa9\""},
      {"three-byte", u"\u4e2d\u6587", "\"\xe4\xb8\xad\xe6\x96\x87\""},
      {"non-BMP from a surrogate pair", u"\U0001F600!", "\"\xf0\x9f\x98\x80!\""},
      {"lone high surrogate", std::u16string(1, char16_t{0xD800}) + u"x", "\"\xef\xbf\xbdx\""},
      {"lone low surrogate", std::u16string(1, char16_t{0xDC00}), "\"\xef\xbf\xbd\""},
      {"pair the wrong way round", std::u16string{char16_t{0xDE00}, char16_t{0xD83D}},
       "\"\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const Escape& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonString(c.text), c.json);
    // A strict reader gets the text back (a lone surrogate as U+FFFD).
    const auto read = test::ParseJson(c.json);
    ASSERT_TRUE(read);
    // Reading the JSON back must give the same UTF-8 as converting the input directly, which
    // checks writer and reader against each other.
    EXPECT_EQ(read->text, Utf16ToUtf8(c.text));
  }
}

TEST(Json, Utf8InputIsCheckedAndKeysAreEscapedToo) {
  EXPECT_EQ(JsonStringFromUtf8("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
  // An invalid UTF-8 byte is replaced by U+FFFD, while valid multi-byte sequences pass through
  // unchanged.
  EXPECT_EQ(JsonStringFromUtf8("bad\xff end"), "\"bad\xef\xbf\xbd end\"");
  EXPECT_EQ(JsonStringFromUtf8("\xf0\x9f\x98\x80"), "\"\xf0\x9f\x98\x80\"");
  JsonWriter json;
  // Keys go through the same escaping as values, so the quote in the name is escaped too.
  json.BeginObject().Utf8Field("a\"b", "/tmp/\n").EndObject();
  EXPECT_EQ(json.Document(), "{\n  \"a\\\"b\": \"/tmp/\\n\"\n}\n");
}

}  // namespace
}  // namespace raderu::ctl
