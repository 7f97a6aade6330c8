#include "skin/SkinLayout.h"

#include <climits>

namespace raderu {
namespace {

// Reads one "%d" at pos as the C library's scanf does (leading blanks, sign, digits);
// false when no digit follows. Values beyond int are clamped.
bool ScanInt(std::u16string_view text, size_t& pos, int& out) {
  while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  if (pos >= text.size() || text[pos] < u'0' || text[pos] > u'9') return false;
  long long value = 0;
  while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
    if (value < INT_MAX) value = value * 10 + (text[pos] - u'0');
    ++pos;
  }
  if (negative) value = -value;
  out = static_cast<int>(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value));
  return true;
}

}  // namespace

SkinButtonInfo ReadSkinButtonInfo(const CIniFile& skin, std::u16string_view section,
                                  std::u16string_view key) {
  SkinButtonInfo info;
  const std::u16string text = skin.GetString(section, key, u"1,1,1,1,x").value_or(u"");
  int* fields[] = {&info.x, &info.y, &info.w, &info.h};
  size_t pos = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != u',') break;
      ++pos;
    }
    if (!ScanInt(text, pos, *fields[i])) break;
  }
  return info;
}

}  // namespace raderu
