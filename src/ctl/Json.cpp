/*
 * Builds indented JSON text piece by piece. Each value, Begin and Key call first goes through
 * BeforeValue, which writes a comma and a new line at the depth of the open levels, unless a key
 * has just been written. Strings are turned into UTF-8 and escaped by QuoteUtf8. Begin and End
 * calls have to nest correctly, and a Close with no open level does nothing.
 */
#include "ctl/Json.h"

#include <charconv>
#include <cmath>

#include "platform/TextCodec.h"

namespace raderu::ctl {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Escaping touches ASCII only, and no byte of a UTF-8 multi-byte sequence is below 0x80,
// so valid UTF-8 can be escaped byte by byte.
std::string QuoteUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(kHexDigits[byte >> 4]);
          out.push_back(kHexDigits[byte & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace

std::string JsonString(std::u16string_view text) {
  return QuoteUtf8(Utf16ToUtf8(text));
}

// Goes through UTF-16 and back, so QuoteUtf8 receives the output of Utf16ToUtf8 rather than the
// caller's bytes.
std::string JsonStringFromUtf8(std::string_view text) {
  return JsonString(Utf8ToUtf16(text));
}

void JsonWriter::NewLine() {
  text_.push_back('\n');
  // Indents two spaces for each open level.
  text_.append(levels_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  // A value written right after a key stays on the key's line with no comma. Resetting the flag
  // makes the next value start a new entry.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A top-level value gets no comma and no new line.
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.count > 0) text_.push_back(',');
  ++level.count;
  NewLine();
}

void JsonWriter::Raw(std::string_view text) {
  BeforeValue();
  text_ += text;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  text_.push_back(bracket);
  levels_.push_back({0});
}

void JsonWriter::Close(char bracket) {
  if (levels_.empty()) return;
  // An empty object or array closes on the same line, giving {} or []. Otherwise the bracket goes
  // on a new line at the parent's depth, because the level is popped before NewLine runs.
  const bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine();
  text_.push_back(bracket);
}

JsonWriter& JsonWriter::BeginObject() {
  Open('{');
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Open('[');
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  text_ += JsonStringFromUtf8(name);
  text_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::u16string_view text) {
  Raw(JsonString(text));
  return *this;
}

JsonWriter& JsonWriter::Utf8(std::string_view text) {
  Raw(JsonStringFromUtf8(text));
  return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
  Raw(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::Decimal(double value, int decimals) {
  // NaN and the infinities have no JSON form, so they are written as null.
  if (!std::isfinite(value)) return Null();
  // to_chars: a point whatever the locale.
  char text[400];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  Raw(std::string_view(text, static_cast<size_t>(end.ptr - text)));
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Raw(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Raw("null");
  return *this;
}

}  // namespace raderu::ctl
