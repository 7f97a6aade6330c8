#pragma once
// A small JSON writer for the --json output of radeructl: one document, written in order,
// indented by two spaces per level. Texts are the program's UTF-16 strings (or UTF-8 from
// the command line and file names) and come out as UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace raderu::ctl {

// The JSON string of `text`, quotes included: '"', '\' and U+0000-U+001F escaped (\n, \t,
// ... where JSON has a short form, \u00XX otherwise), every other character as UTF-8. A
// surrogate pair becomes its one character; a lone surrogate becomes U+FFFD.
std::string JsonString(std::u16string_view text);
// The same for UTF-8 input; a malformed sequence becomes U+FFFD, so the output is always
// valid UTF-8.
std::string JsonStringFromUtf8(std::string_view text);

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // Inside an object: the name of the value that follows.
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::u16string_view text);
  JsonWriter& Utf8(std::string_view text);
  JsonWriter& Number(int64_t value);
  // A finite number with `decimals` digits after the point (null when not finite).
  JsonWriter& Decimal(double value, int decimals);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // Key and value at once.
  JsonWriter& Field(std::string_view name, std::u16string_view text) {
    return Key(name).String(text);
  }
  JsonWriter& Field(std::string_view name, int64_t value) { return Key(name).Number(value); }
  JsonWriter& Utf8Field(std::string_view name, std::string_view text) {
    return Key(name).Utf8(text);
  }
  JsonWriter& BoolField(std::string_view name, bool value) { return Key(name).Bool(value); }

  // The document written so far, with a final line end.
  std::string Document() const { return text_ + "\n"; }

 private:
  struct Level {
    int count;  // values (or keys) written at this level
  };
  void BeforeValue();
  void Raw(std::string_view text);
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();

  std::vector<Level> levels_;
  std::string text_;
  bool afterKey_ = false;
};

}  // namespace raderu::ctl
