/*
 * Reads and writes the user effect's settings file through the private-profile helpers, converting
 * between numbers and the text those helpers store. Numbers are written as UTF-16 decimal text.
 * Values read back go through ParseNumberList, which scans like a "%d,..." list and saturates at
 * the int range, and colour parts are then clamped to 0-255 before preview::Rgb packs them. Every
 * read passes a default text for a missing value, and every write returns the helpers' success.
 */
#include "lighting/KeyColorFile.h"

#include <array>
#include <climits>
#include <string>
#include <system_error>

#include "lighting/KeySlots.h"
#include "lighting/PreviewCurves.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCodec.h"

namespace raderu {
namespace {

constexpr std::u16string_view kPresentSection = u"PRESENTMODE";
constexpr std::u16string_view kNameSection = u"MODENAME";

std::u16string Decimal(int64_t number) {
  return AsciiToUtf16(std::to_string(number));
}

std::u16string LayoutSection(int layout) {
  return u"Mode" + Decimal(layout);
}

// Written as three decimals: red 64, green 128, blue 192 gives "64,128,192".
std::u16string ColourText(uint32_t colour) {
  return Decimal(preview::RedOf(colour)) + u"," + Decimal(preview::GreenOf(colour)) + u"," +
         Decimal(preview::BlueOf(colour));
}

bool IsBlank(char16_t c) {
  // Space plus tab through carriage return, the same characters a %d scan skips as blanks.
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Parses a single number; text that does not start with one gives 0.
int ParseNumber(std::u16string_view text) {
  std::array<int, 1> number{};
  ParseNumberList(text, number);
  return number[0];
}

}  // namespace

int ParseNumberList(std::u16string_view text, std::span<int> out) {
  // Every slot is zeroed first, so the numbers reading never reaches stay 0.
  for (int& number : out) number = 0;
  size_t at = 0;
  int count = 0;
  for (int& number : out) {
    // From the second number on, a comma must follow the previous digits directly, with no blanks
    // before it, so "1 ,2" reads only 1. Blanks after the comma are allowed.
    if (count > 0) {
      if (at >= text.size() || text[at] != u',') break;
      ++at;
    }
    while (at < text.size() && IsBlank(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
    // A sign with no digit after it ends the reading, as does any other character that is not a
    // digit.
    if (at >= text.size() || text[at] < u'0' || text[at] > u'9') break;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
      // The value stops growing once it passes INT_MAX, so no run of digits can overflow int64_t,
      // but the remaining digits are still consumed.
      if (value <= INT_MAX) value = value * 10 + (text[at] - u'0');
    }
    if (negative) value = -value;
    // The result is clamped into int: "99999999999" gives INT_MAX and "-99999999999" gives
    // INT_MIN.
    number = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
    ++count;
  }
  return count;
}

uint8_t ColourPartOf(int number) {
  // For example, 300 gives 255 and -5 gives 0.
  return static_cast<uint8_t>(number < 0 ? 0 : number > 255 ? 255 : number);
}

uint32_t ParseColour(std::u16string_view text) {
  std::array<int, 3> rgb{};
  ParseNumberList(text, rgb);
  return preview::Rgb(ColourPartOf(rgb[0]), ColourPartOf(rgb[1]), ColourPartOf(rgb[2]));
}

int KeyColorFile::ReadLayoutIndex() const {
  // A missing key reads as "0", which is layout 0.
  return ParseNumber(ReadIniValue(path_, kPresentSection, u"mode", u"0"));
}

bool KeyColorFile::WriteLayoutIndex(int layout) const {
  return WriteIniString(path_, kPresentSection, u"mode", Decimal(layout));
}

std::u16string KeyColorFile::ReadLayoutName(int layout) const {
  return ReadIniValue(path_, kNameSection, Decimal(layout), u"0");
}

bool KeyColorFile::WriteLayoutName(int layout, std::u16string_view name) const {
  return WriteIniString(path_, kNameSection, Decimal(layout), name);
}

UserTools KeyColorFile::ReadTools(int layout) const {
  const std::u16string section = LayoutSection(layout);
  UserTools tools;
  tools.tool = ParseNumber(ReadIniValue(path_, section, u"tool", u"0"));
  tools.baseColour = ParseColour(ReadIniValue(path_, section, u"jcolor", u"0,0,0"));
  tools.paintColour = ParseColour(ReadIniValue(path_, section, u"color", u"0,0,0"));
  return tools;
}

bool KeyColorFile::WriteTools(int layout, const UserTools& tools) const {
  const std::u16string section = LayoutSection(layout);
  // All three writes are attempted even if one fails, and the result is true only when every write
  // succeeded.
  const bool tool = WriteIniString(path_, section, u"tool", Decimal(tools.tool));
  const bool base = WriteIniString(path_, section, u"jcolor", ColourText(tools.baseColour));
  const bool paint = WriteIniString(path_, section, u"color", ColourText(tools.paintColour));
  return tool && base && paint;
}

KeyColourEntry KeyColorFile::ReadKeyEntry(int layout, int slot) const {
  std::array<int, 4> numbers{};
  // A missing entry reads as "255,0,0,1". A partial entry such as "10,20" leaves blue and the
  // fourth number at 0, so the key reads as unlinked.
  ParseNumberList(ReadIniValue(path_, LayoutSection(layout), Decimal(slot), u"255,0,0,1"), numbers);
  return {
      preview::Rgb(ColourPartOf(numbers[0]), ColourPartOf(numbers[1]), ColourPartOf(numbers[2])),
      numbers[3] != 0};
}

bool KeyColorFile::HasKeyEntries(int layout) const {
  constexpr std::u16string_view kAbsent = u"\x01";  // no value of a file looks like this
  for (const KeySlotEntry& key : kKeySlotTable) {
    // Returns on the first slot that has a key; a layout with no entries costs one read for every
    // table slot.
    if (ReadIniValue(path_, LayoutSection(layout), Decimal(key.slot), kAbsent) != kAbsent) {
      return true;
    }
  }
  return false;
}

namespace {

std::u16string KeyEntryText(const KeyColourEntry& entry) {
  // The linked flag becomes a fourth number, 1 or 0, which is the number ReadKeyEntry tests for
  // nonzero.
  return ColourText(entry.colour) + (entry.linked ? u",1" : u",0");
}

}  // namespace

bool KeyColorFile::WriteKeyEntry(int layout, int slot, const KeyColourEntry& entry) const {
  return WriteIniString(path_, LayoutSection(layout), Decimal(slot), KeyEntryText(entry));
}

bool KeyColorFile::WriteKeyEntries(
    int layout, const std::vector<std::pair<int, KeyColourEntry>>& entries) const {
  std::vector<IniEntry> lines;
  lines.reserve(entries.size());
  // Converts each pair to key and value text in the given order, and hands them all to
  // WriteIniStrings in a single call.
  for (const auto& [slot, entry] : entries) lines.push_back({Decimal(slot), KeyEntryText(entry)});
  return WriteIniStrings(path_, LayoutSection(layout), lines);
}

}  // namespace raderu
