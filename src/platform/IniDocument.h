#pragma once
// An INI file as lines, with the encoding and line ends it was read with, and the lookup of
// a value with the private-profile rules. Used by PrivateProfile.cpp; separate so that the
// parser can be tested and fuzzed on bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace raderu {

enum class IniEncoding { kUtf8, kUtf8Bom, kUtf16Le };

struct IniDocument {
  IniEncoding encoding = IniEncoding::kUtf8;
  bool crlf = false;                  // line ends of the file (new files: LF)
  std::vector<std::u16string> lines;  // without their line ends

  static IniDocument Decode(std::span<const uint8_t> bytes);
  std::vector<uint8_t> Encode() const;
};

// The lookup view of a document: first section of a name, first key of a name in it.
class IniIndex {
 public:
  explicit IniIndex(const IniDocument& document);
  // The value with its outer quotes removed, or nothing when the section or key is missing.
  std::optional<std::u16string_view> Find(std::u16string_view section,
                                          std::u16string_view key) const;

 private:
  using KeyMap = std::unordered_map<std::u16string, std::u16string>;
  std::unordered_map<std::u16string, KeyMap> sections_;
};

// Line classification shared by the index and the writer.
struct IniLine {
  enum class Kind { kOther, kSection, kKey } kind = Kind::kOther;
  std::u16string_view name;   // section or key name, trimmed
  std::u16string_view value;  // key value, trimmed, outer quotes removed
};
IniLine ClassifyIniLine(std::u16string_view line);

// ASCII case folding for section and key names.
std::u16string FoldIniName(std::u16string_view name);

}  // namespace raderu
