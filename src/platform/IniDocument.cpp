/*
 * Turns the bytes of an INI file into a list of UTF-16 lines and back, keeping the encoding and
 * line-end style it found, and builds a case-folded lookup over those lines. Decode picks the
 * encoding from a leading byte-order mark. SplitLines then cuts the text into lines and takes the
 * line-end style from the first line end. Encode joins the lines with that style and writes the
 * same mark back. ClassifyIniLine is the one parser of a single line; IniIndex runs it over every
 * line once, and Find then answers by folded section and key names.
 */
#include "platform/IniDocument.h"

#include "platform/TextCodec.h"

namespace raderu {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string_view StripQuotes(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

void SplitLines(std::u16string_view text, IniDocument& document) {
  // The list of lines is made at its full size at once.
  size_t lineCount = 1;
  // Counts one line more than there are line ends, so "a\nb\n" reserves 3 although the loop below
  // stores 2.
  for (size_t at = text.find(u'\n'); at != std::u16string_view::npos;
       at = text.find(u'\n', at + 1)) {
    ++lineCount;
  }
  document.lines.reserve(lineCount);
  size_t start = 0;
  bool lineEndSeen = false;
  // Empty text gives no lines, and text ending in a line end gives no empty last line, because
  // start then equals the size.
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    const bool last = end == std::u16string_view::npos;
    if (last) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    // The \r is removed from every line, so a file with mixed line ends is written back entirely
    // in the style of its first line end.
    const bool cr = !line.empty() && line.back() == u'\r';
    if (cr) line.remove_suffix(1);
    // Only a line with a line end after it can tell the style, so a one-line file without a line
    // end keeps crlf false.
    if (!last && !lineEndSeen) {
      document.crlf = cr;
      lineEndSeen = true;
    }
    document.lines.emplace_back(line);
    start = end + 1;
  }
}

}  // namespace

std::u16string FoldIniName(std::u16string_view name) {
  std::u16string folded(name);
  for (auto& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

IniLine ClassifyIniLine(std::u16string_view line) {
  IniLine result;
  line = TrimBlanks(line);
  // Blank lines and lines starting with ';' are kOther; a line such as "#a=b" still counts as a
  // key named "#a".
  if (line.empty() || line.front() == u';') return result;
  // A '[' without a ']' still makes a section named by the rest of the line ("[abc" gives "abc"),
  // and any text after ']' is ignored.
  if (line.front() == u'[') {
    std::u16string_view name = line.substr(1);
    const size_t close = name.find(u']');
    if (close != std::u16string_view::npos) name = name.substr(0, close);
    result.kind = IniLine::Kind::kSection;
    result.name = TrimBlanks(name);
    return result;
  }
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; a line that has
  // neither '[' nor '=' is kOther.
  const size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) return result;
  result.kind = IniLine::Kind::kKey;
  result.name = TrimBlanks(line.substr(0, equals));
  // Blanks are trimmed before the quotes are removed, so ` "x" ` gives x while blanks inside the
  // quotes stay. Name and value are views into the caller's line and must not outlive it.
  result.value = StripQuotes(TrimBlanks(line.substr(equals + 1)));
  return result;
}

IniDocument IniDocument::Decode(std::span<const uint8_t> bytes) {
  IniDocument document;
  // UTF-16LE is recognised only by its mark; any other bytes are read as UTF-8, with or without
  // the UTF-8 mark.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    document.encoding = IniEncoding::kUtf16Le;
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Each unit is read low byte first, so FF FE 41 00 gives u"A"; an odd last byte is dropped,
    // because i + 1 < size stops before it.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    SplitLines(text, document);
    return document;
  }
  std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") {
    document.encoding = IniEncoding::kUtf8Bom;
    utf8.remove_prefix(3);
  }
  SplitLines(Utf8ToUtf16(utf8), document);
  return document;
}

std::vector<uint8_t> IniDocument::Encode() const {
  // Every line, the last one included, is followed by a line end, so a file that lacked a final
  // line end gains one on a round trip.
  const std::u16string_view lineEnd = crlf ? u"\r\n" : u"\n";
  size_t length = lines.size() * lineEnd.size();
  for (const auto& line : lines) length += line.size();
  std::u16string text;
  text.reserve(length);
  for (const auto& line : lines) {
    text += line;
    text += lineEnd;
  }
  std::vector<uint8_t> bytes;
  // UTF-16LE is written straight from the code units after its mark; the other two encodings go
  // through UTF-8, and only kUtf8Bom puts the mark in front.
  if (encoding == IniEncoding::kUtf16Le) {
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (char16_t c : text) {
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
  }
  if (encoding == IniEncoding::kUtf8Bom) bytes = {0xEF, 0xBB, 0xBF};
  const std::string utf8 = Utf16ToUtf8(text);
  bytes.insert(bytes.end(), utf8.begin(), utf8.end());
  return bytes;
}

// Keys before the first section and keys of a repeated section are never indexed: [A] x=1 [a] x=2
// y=3 gives only A/x=1, and y is not found.
IniIndex::IniIndex(const IniDocument& document) {
  KeyMap* current = nullptr;  // null before the first section and inside repeated sections
  for (const auto& line : document.lines) {
    const IniLine parsed = ClassifyIniLine(line);
    if (parsed.kind == IniLine::Kind::kSection) {
      auto [it, inserted] = sections_.try_emplace(FoldIniName(parsed.name));
      current = inserted ? &it->second : nullptr;  // the first section of a name wins
    } else if (parsed.kind == IniLine::Kind::kKey && current != nullptr) {
      // The map stores its own copy of the value, so the index does not depend on the document's
      // lines after it is built.
      current->try_emplace(FoldIniName(parsed.name), parsed.value);  // first key wins
    }
  }
}

std::optional<std::u16string_view> IniIndex::Find(std::u16string_view section,
                                                  std::u16string_view key) const {
  auto s = sections_.find(FoldIniName(section));
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.find(FoldIniName(key));
  if (k == s->second.end()) return std::nullopt;
  // The view points into the index's copy and stays valid for as long as the index lives.
  return std::u16string_view(k->second);
}

}  // namespace raderu
