#pragma once
// Our private-profile (INI) functions, with the semantics the program's files were written
// for: case-insensitive section and key names, trimmed names and values, one pair of
// surrounding quotes removed, first match wins, a default text when the file, section or key
// is missing, results cut to the caller's size, and writes that create the file, section and
// key in place. Files are UTF-16LE when they start with its BOM, UTF-8 otherwise (a UTF-8 BOM
// is skipped); writes keep the file's encoding and line ends, new files are UTF-8 with LF.
//
// Parsed files are cached by path and checked against the file's identity, size and
// modification time on every read, so an edited file is seen at the next lookup.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raderu {

// INI files (settings, language texts, user colours) are read whole. A larger file is not
// read at all: lookups give their default text and writes fail, as for an unreadable file.
inline constexpr uintmax_t kLargestIniFile = uintmax_t{4} << 20;

// Copies the value (or the default, trailing spaces stripped) into buffer, cut to size - 1
// units and terminated; returns the number of units copied. size 0 copies nothing.
uint32_t ReadIniString(const std::filesystem::path& file, std::u16string_view section,
                       std::u16string_view key, std::u16string_view defaultText, char16_t* buffer,
                       uint32_t size);

// The same, as a string of at most maxChars characters (a buffer of maxChars + 1 units).
std::u16string ReadIniValue(const std::filesystem::path& file, std::u16string_view section,
                            std::u16string_view key, std::u16string_view defaultText,
                            uint32_t maxChars = 259);

// Writes key=value into section. No value deletes the key; no key deletes the section.
// Fails when the file's folder does not exist or the file cannot be written; a failed
// write leaves the previous file as it was.
bool WriteIniString(const std::filesystem::path& file, std::u16string_view section,
                    std::optional<std::u16string_view> key,
                    std::optional<std::u16string_view> value);

// Writes several keys of one section in one replacement of the file; the file ends as if each
// key had been written in turn with WriteIniString.
struct IniEntry {
  std::u16string key;
  std::u16string value;
};
bool WriteIniStrings(const std::filesystem::path& file, std::u16string_view section,
                     const std::vector<IniEntry>& entries);

}  // namespace raderu
