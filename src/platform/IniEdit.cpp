/*
 * Applies the private-profile read and write rules to a parsed IniDocument. LookupIniValue answers
 * from an IniIndex or falls back to a default text, and ApplyIniWrite changes the document's lines
 * in place for one write. Writes find sections by linear scans with ClassifyIniLine and compare
 * names by ASCII case folding, so, like the index, they act on the first section of a name.
 * Lookups trim only spaces from names, while writes trim spaces and tabs.
 */
#include "platform/IniEdit.h"

#include <string>

namespace raderu {
namespace {

std::u16string_view TrimSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

std::u16string_view TrimNameForWrite(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// Folding keeps the length, so comparing sizes first only skips the folding and never changes the
// answer.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && FoldIniName(a) == FoldIniName(b);
}

// Line index of the first section of that name, or npos.
size_t FindSection(const IniDocument& doc, std::u16string_view section) {
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const IniLine line = ClassifyIniLine(doc.lines[i]);
    if (line.kind == IniLine::Kind::kSection && SameName(line.name, section)) return i;
  }
  return std::u16string::npos;
}

// One past the section's last line: the index of the next header, or the line count when there is
// none.
size_t SectionEnd(const IniDocument& doc, size_t header) {
  size_t i = header + 1;
  while (i < doc.lines.size() && ClassifyIniLine(doc.lines[i]).kind != IniLine::Kind::kSection) {
    ++i;
  }
  return i;
}

}  // namespace

std::u16string_view LookupIniValue(const IniIndex* index, std::u16string_view section,
                                   std::u16string_view key, std::u16string_view defaultText) {
  if (index) {
    // A found value is returned even when it is empty, so "a=" answers "" and not the default.
    if (const auto found = index->Find(TrimSpaces(section), TrimSpaces(key))) return *found;
  }
  while (!defaultText.empty() && defaultText.back() == u' ') defaultText.remove_suffix(1);
  return defaultText;
}

void ApplyIniWrite(IniDocument& doc, std::u16string_view section,
                   std::optional<std::u16string_view> key,
                   std::optional<std::u16string_view> value) {
  section = TrimNameForWrite(section);
  if (key) key = TrimNameForWrite(*key);
  const size_t header = FindSection(doc, section);
  // With no key, the whole first section of that name is erased, from its header up to the next
  // header; a missing section changes nothing.
  if (!key) {
    if (header != std::u16string::npos) {
      doc.lines.erase(doc.lines.begin() + static_cast<ptrdiff_t>(header),
                      doc.lines.begin() + static_cast<ptrdiff_t>(SectionEnd(doc, header)));
    }
    return;
  }
  // The line is written as key=value exactly as given, with no quotes added.
  std::u16string entry = std::u16string(*key) + u"=";
  if (value) entry += *value;
  // A missing section is appended at the end of the lines as a header followed by the entry;
  // deleting a key of a missing section does nothing.
  if (header == std::u16string::npos) {
    if (!value) return;
    doc.lines.push_back(u"[" + std::u16string(section) + u"]");
    doc.lines.push_back(entry);
    return;
  }
  const size_t end = SectionEnd(doc, header);
  // A new key goes after the section's last non-blank line, which keeps blank lines before the
  // next header: [A], a=1, an empty line, [B] gets b=2 at index 2, just above the empty line.
  size_t lastContent = header;
  for (size_t i = header + 1; i < end; ++i) {
    const IniLine line = ClassifyIniLine(doc.lines[i]);
    // Only the first matching key is replaced or erased; later keys of the same name in the
    // section stay.
    if (line.kind == IniLine::Kind::kKey && SameName(line.name, *key)) {
      if (value)
        doc.lines[i] = entry;
      else
        doc.lines.erase(doc.lines.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
    if (!TrimNameForWrite(doc.lines[i]).empty()) lastContent = i;
  }
  if (value) doc.lines.insert(doc.lines.begin() + static_cast<ptrdiff_t>(lastContent + 1), entry);
}

}  // namespace raderu
