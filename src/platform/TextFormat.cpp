/*
 * Renders printf-style format strings into UTF-16. FormatText walks the format, copies literal
 * text, and for each conversion parses flags, width, precision and length modifiers into
 * ConversionFlags before taking the next argument. Number turns an integer into a sign plus
 * digits, which Digits builds and the precision pads with leading zeros. Pad then places the
 * result in the field width. Arguments are consumed in order through take, which yields null once
 * they run out. A missing argument therefore prints nothing, and a width or precision taken by '*'
 * reads as 0.
 */
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace raderu {
namespace {

struct ConversionFlags {
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool space = false;
  int width = 0;
  int precision = -1;
};

// Widths come from language files; keep a typo like "%999999999d" from allocating gigabytes.
constexpr int kMaxWidth = 1024;

// A text argument or a missing one counts as 0, so a '*' that meets a text argument gives width 0.
int64_t AsInteger(const FormatArg* arg) {
  if (arg == nullptr) return 0;
  if (auto* v = std::get_if<int64_t>(arg)) return *v;
  return 0;
}

// A body at least as long as the width is copied unchanged. With width 5 and the zero flag, "-42"
// gets fill 2 and becomes "-0042".
void Pad(std::u16string& out, std::u16string body, const ConversionFlags& flags, bool numeric) {
  const int width = flags.width > kMaxWidth ? kMaxWidth : flags.width;
  if (static_cast<int>(body.size()) >= width) {
    out += body;
    return;
  }
  const size_t fill = static_cast<size_t>(width) - body.size();
  if (flags.left) {
    out += body;
    out.append(fill, u' ');
  } else if (flags.zero && numeric) {
    // Zeros go after the sign.
    size_t signLength =
        (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
    out.append(body, 0, signLength);
    out.append(fill, u'0');
    out.append(body, signLength, std::u16string::npos);
  } else {
    out.append(fill, u' ');
    out += body;
  }
}

// Digits are inserted at the front, most significant last. The do-while makes 0 give "0" rather
// than an empty text.
std::u16string Digits(uint64_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(digits[value % base]));
    value /= base;
  } while (value != 0);
  return text;
}

std::u16string Number(int64_t value, char16_t conversion, const ConversionFlags& flags) {
  std::u16string sign;
  uint64_t magnitude = 0;
  switch (conversion) {
    case u'd':
    case u'i':
      if (value < 0) {
        sign = u"-";
        // Negating value + 1 first keeps INT64_MIN from overflowing: its magnitude comes out as
        // 2^63.
        magnitude = static_cast<uint64_t>(-(value + 1)) + 1;
      } else {
        if (flags.plus)
          sign = u"+";
        else if (flags.space)
          sign = u" ";
        magnitude = static_cast<uint64_t>(value);
      }
      break;
    default:
      // Unsigned conversions print the 32-bit value, as the platform's printf does for int.
      magnitude = static_cast<uint32_t>(value);
      break;
  }
  const unsigned base = (conversion == u'x' || conversion == u'X') ? 16 : 10;
  std::u16string digits = Digits(magnitude, base, conversion == u'X');
  if (flags.precision >= 0) {
    const int precision = flags.precision > kMaxWidth ? kMaxWidth : flags.precision;
    // "%.3d" of 7 gives "007"; "%.0d" of 0 prints only the sign, if any.
    if (precision == 0 && magnitude == 0) digits.clear();
    while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), u'0');
  }
  return sign + digits;
}

}  // namespace

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args) {
  std::vector<const FormatArg*> list;
  for (const auto& a : args) list.push_back(&a);
  size_t next = 0;
  // Every conversion and each '*' share this one cursor, so arguments are used strictly left to
  // right.
  auto take = [&]() -> const FormatArg* { return next < list.size() ? list[next++] : nullptr; };

  std::u16string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char16_t c = format[i];
    if (c != u'%') {
      out.push_back(c);
      ++i;
      continue;
    }
    // start is kept so an unknown or unfinished conversion can be copied back exactly as written.
    const size_t start = i++;
    if (i < format.size() && format[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    ConversionFlags flags;
    for (; i < format.size(); ++i) {
      const char16_t f = format[i];
      if (f == u'-')
        flags.left = true;
      else if (f == u'0')
        flags.zero = true;
      else if (f == u'+')
        flags.plus = true;
      else if (f == u' ')
        flags.space = true;
      else if (f == u'#')
        continue;
      else
        break;
    }
    if (i < format.size() && format[i] == u'*') {
      const int64_t w = AsInteger(take());
      // A negative '*' width means left-justify at its magnitude, as in printf: -5 gives width 5
      // and sets the left flag.
      flags.width = static_cast<int>(w < 0 ? -w : w);
      if (w < 0) flags.left = true;
      ++i;
    } else {
      while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        // Capping at each digit keeps the running value from overflowing int.
        flags.width = std::min(flags.width * 10 + (format[i] - u'0'), kMaxWidth);
        ++i;
      }
    }
    if (i < format.size() && format[i] == u'.') {
      ++i;
      flags.precision = 0;
      if (i < format.size() && format[i] == u'*') {
        const int64_t p = AsInteger(take());
        // A negative precision taken by '*' means none (-1), as if no precision were given.
        flags.precision = p < 0 ? -1 : static_cast<int>(std::min<int64_t>(p, kMaxWidth));
        ++i;
      } else {
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
          flags.precision = std::min(flags.precision * 10 + (format[i] - u'0'), kMaxWidth);
          ++i;
        }
      }
    }
    // Modifier letters are skipped in any order and number, so "I64" goes as I, 6, 4, and "ll" as
    // two l's.
    while (i < format.size() &&
           (format[i] == u'h' || format[i] == u'l' || format[i] == u'z' || format[i] == u'I' ||
            format[i] == u'6' || format[i] == u'4' || format[i] == u'w')) {
      ++i;
    }
    // A format ending inside a conversion, such as "abc%5", ends with "%5" copied literally.
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    const char16_t conversion = format[i++];
    switch (conversion) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X': {
        const FormatArg* arg = take();
        // A missing argument prints nothing, not even the padding.
        if (arg == nullptr) break;
        // A text argument given to an integer conversion is printed as text, padded with spaces
        // only.
        if (auto* text = std::get_if<std::u16string_view>(arg)) {
          Pad(out, std::u16string(*text), flags, false);
        } else {
          Pad(out, Number(std::get<int64_t>(*arg), conversion, flags), flags, !flags.left);
        }
        break;
      }
      case u'c': {
        const FormatArg* arg = take();
        if (arg == nullptr) break;
        std::u16string body;
        // An integer is cut to one UTF-16 unit. A text argument gives its first unit, and an empty
        // text gives nothing.
        if (auto* v = std::get_if<int64_t>(arg))
          body.push_back(static_cast<char16_t>(*v));
        else
          body = std::u16string(std::get<std::u16string_view>(*arg).substr(0, 1));
        Pad(out, body, flags, false);
        break;
      }
      case u's':
      case u'S': {
        const FormatArg* arg = take();
        if (arg == nullptr) break;
        std::u16string body;
        if (auto* text = std::get_if<std::u16string_view>(arg))
          body = std::u16string(*text);
        else
          body = Number(std::get<int64_t>(*arg), u'd', ConversionFlags{});
        // The precision cuts the text to that many UTF-16 units before padding: "%.2s" of "abc"
        // gives "ab".
        if (flags.precision >= 0 && body.size() > static_cast<size_t>(flags.precision)) {
          body.resize(static_cast<size_t>(flags.precision));
        }
        Pad(out, body, flags, false);
        break;
      }
      default:
        // An unknown conversion takes no argument and is copied whole from the '%': "%5q" stays
        // "%5q".
        out.append(format.substr(start, i - start));
        break;
    }
  }
  return out;
}

}  // namespace raderu
