/*
 * Turns a tab-separated table of display texts into rows and checks each one, then writes one INI
 * text per language. ParseTextTable splits each line into fields, unquotes the texts, and collects
 * every problem in errors without stopping. It compares each language's printf conversions, taken
 * by Conversions, against those of column 0. LanguageFile groups rows by section in the order the
 * sections first appear, and IniValue quotes any value the INI reader would otherwise trim or
 * strip.
 */
#include "TextTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace raderu::langgen {
namespace {

// There is always at least one field: an empty line gives one empty field, and "a\t\tb" gives "a",
// "" and "b". A trailing tab adds an empty last field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// A field written in double quotes keeps the spaces at its ends.
std::string Unquote(const std::string& field) {
  // A lone quote character has size 1 and is left as it is.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    return field.substr(1, field.size() - 2);
  }
  return field;
}

std::string Upper(std::string s) {
  // Each char is cast to unsigned char before toupper, since a negative char value is undefined
  // for it.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Where(int line) {
  return std::to_string(line) + ": ";
}

// The program reads at most this many characters of a text.
constexpr size_t kMaxTextLength = 259;

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte é counts as 1.
size_t CodePoints(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The INI reader trims values and drops one pair of surrounding quotes; quote every value
// that would lose something to either.
std::string IniValue(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool padded = !text.empty() && (blank(text.front()) || blank(text.back()));
  const bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
                      text.back() == text.front();
  // For example " a" becomes "\" a\"" and 'x' becomes "'x'" wrapped in double quotes, while a
  // plain "a b" is left unquoted.
  return (padded || quoted) ? '"' + text + '"' : text;
}

}  // namespace

std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.*hlLIzjt", text[j]) != nullptr) ++j;
    // The conversion letter is included, for "%03X". At the end of the text no letter follows, so
    // "%5" is kept as it is.
    found.push_back(text.substr(i, j < text.size() ? j - i + 1 : j - i));
    i = j;
  }
  return found;
}

std::vector<TextRow> ParseTextTable(const std::string& content, std::vector<std::string>& errors) {
  static const std::set<std::string> kSections = {"TEXT", "LIGHT", "MODE"};
  std::vector<TextRow> rows;
  std::set<std::string> seen;
  std::istringstream in(content);
  std::string line;
  // number counts every line, comments and blank lines too, so messages point at the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    // Drops the CR of a CRLF line end, so tables saved with CRLF line ends still split cleanly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 2 + kLanguages) {
      errors.push_back(Where(number) + "expected section, key and " + std::to_string(kLanguages) +
                       " texts separated by tabs");
      continue;
    }
    TextRow row;
    row.line = number;
    row.section = fields[0];
    row.key = fields[1];
    if (kSections.count(row.section) == 0)
      errors.push_back(Where(number) + "unknown section " + row.section);
    if (row.key.empty()) errors.push_back(Where(number) + "empty key");
    // Keys are compared without case and sections with case, so "ok" and "OK" in one section
    // collide.
    if (!seen.insert(row.section + "/" + Upper(row.key)).second) {
      errors.push_back(Where(number) + row.key + " appears twice in " + row.section);
    }
    for (int l = 0; l < kLanguages; ++l) {
      row.texts[l] = Unquote(fields[2 + l]);
      if (row.texts[l].empty()) errors.push_back(Where(number) + row.key + ": empty text");
      if (CodePoints(row.texts[l]) > kMaxTextLength) {
        errors.push_back(Where(number) + row.key + ": longer than the program reads");
      }
      if (row.texts[l].find_first_of("\r\n") != std::string::npos) {
        errors.push_back(Where(number) + row.key + ": line break in a text");
      }
      // Column 0 is the reference, so each other column must list the same conversions in the same
      // order.
      if (Conversions(row.texts[l]) != Conversions(row.texts[0])) {
        errors.push_back(Where(number) + row.key + ": format conversions differ from English");
      }
    }
    // A row with errors is still kept; the caller has to check errors before it uses the rows.
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string LanguageFile(const std::vector<TextRow>& rows, int language) {
  std::vector<std::string> sections;
  for (const TextRow& row : rows) {
    if (std::find(sections.begin(), sections.end(), row.section) == sections.end()) {
      sections.push_back(row.section);
    }
  }
  std::string out;
  for (const std::string& section : sections) {
    // Sections after the first one are set off by a blank line.
    if (!out.empty()) out += '\n';
    out += '[' + section + "]\n";
    for (const TextRow& row : rows) {
      if (row.section == section) out += row.key + '=' + IniValue(row.texts[language]) + '\n';
    }
  }
  return out;
}

}  // namespace raderu::langgen
