#pragma once
// The table of display texts: one row per text, one column per language.
#include <array>
#include <string>
#include <vector>

namespace raderu::langgen {

inline constexpr int kLanguages = 3;

// Files of the three columns, in column order.
inline constexpr std::array<const char*, kLanguages> kLanguageFiles = {
    "Lang0409.ini", "Lang0804.ini", "Lang0404.ini"};

struct TextRow {
  int line = 0;
  std::string section;
  std::string key;
  std::array<std::string, kLanguages> texts;
};

// Parses the tab-separated table. Every problem (a malformed line, an unknown section, a key
// twice, an empty text, a text with a line break or longer than the program reads, texts
// whose format conversions differ between languages) is added to errors as "line: message".
std::vector<TextRow> ParseTextTable(const std::string& content, std::vector<std::string>& errors);

// The printf conversions of a text in order ("%d", "%03X", "%s"); "%%" is not one.
std::vector<std::string> Conversions(const std::string& text);

// The INI file of one language: sections in the order of their first row.
std::string LanguageFile(const std::vector<TextRow>& rows, int language);

}  // namespace raderu::langgen
