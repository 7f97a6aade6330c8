#include "JsonReader.h"

#include "platform/TextCodec.h"

namespace raderu::test {
namespace {

const JsonValue& NullValue() {
  static const JsonValue null;
  return null;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document() {
    JsonValue value;
    if (!Value(value)) return std::nullopt;
    Blanks();
    // Trailing text after the value, such as "1 2", fails the whole document.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& v) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return Object(v);
    if (c == '[') return Array(v);
    if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      return String(v.text);
    }
    // The kind is set before the literal is checked; a misspelt literal still fails the parse, so
    // the half-filled value is never returned.
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = c == 't';
      return Word(c == 't' ? "true" : "false");
    }
    // The value passed in is always freshly default-constructed, so a parsed null already has kind
    // kNull.
    if (c == 'n') return Word("null");
    return Number(v);
  }

  // The integer part goes through stoll, and real is replaced by stod only when a fraction
  // follows. For example, "-12.5" gives number -12 and real -12.5. An exponent is left unread and
  // so makes the surrounding parse fail.
  bool Number(JsonValue& v) {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // Rejects an empty digit run and any leading zero: "0" and "-0" pass, "007" fails.
    if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) return false;
    v.kind = JsonValue::Kind::kNumber;
    v.number = std::stoll(std::string(text_.substr(start, at_ - start)));
    v.real = static_cast<double>(v.number);
    if (at_ < text_.size() && text_[at_] == '.') {
      const size_t fraction = ++at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      if (at_ == fraction) return false;
      v.real = std::stod(std::string(text_.substr(start, at_ - start)));
    }
    return true;
  }

  // Reads exactly four hexadecimal digits in either case, for example "00e9" gives 0xE9; fewer
  // than four characters left fails.
  bool Hex4(uint32_t& unit) {
    if (at_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  bool Escape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out.push_back(c);
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u': {
        uint32_t unit = 0;
        if (!Hex4(unit)) return false;
        std::u16string units(1, static_cast<char16_t>(unit));
        if (unit >= 0xD800 && unit < 0xDC00) {
          uint32_t low = 0;
          if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          units.push_back(static_cast<char16_t>(low));
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          return false;
        }
        out += Utf16ToUtf8(units);
        return true;
      }
      default:
        return false;
    }
  }

  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters must be escaped; bytes of 0x80 and above pass through unchanged as
      // UTF-8.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out.push_back(c);
      }
    }
    return false;
  }

  bool Array(JsonValue& v) {
    v.kind = JsonValue::Kind::kArray;
    // The opening bracket was already seen by Value. A trailing comma, as in "[1,]", fails because
    // Value then meets ']' and tries to read a number.
    Take('[');
    if (Take(']')) return true;
    do {
      v.items.emplace_back();
      if (!Value(v.items.back())) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Object(JsonValue& v) {
    v.kind = JsonValue::Kind::kObject;
    Take('{');
    if (Take('}')) return true;
    do {
      std::string name;
      Blanks();
      if (!String(name) || !Take(':')) return false;
      // A repeated member name fails the document rather than overwriting the earlier value.
      if (v.members.count(name) != 0) return false;  // radeructl never repeats a name
      if (!Value(v.members[name])) return false;
    } while (Take(','));
    return Take('}');
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

// Returns the shared null for a missing name, and likewise for any non-object, so chained lookups
// stay valid.
const JsonValue& JsonValue::operator[](const std::string& name) const {
  const auto it = members.find(name);
  return it != members.end() ? it->second : NullValue();
}

const JsonValue& JsonValue::operator[](size_t index) const {
  return index < items.size() ? items[index] : NullValue();
}

std::optional<JsonValue> ParseJson(std::string_view document) {
  return Reader(document).Document();
}

}  // namespace raderu::test
