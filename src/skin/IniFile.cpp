/*
 * Reads and writes string values of the INI file at path_ through the platform profile helpers,
 * reading at most 2047 characters; an empty read comes back as an empty optional.
 */
#include "skin/IniFile.h"

#include "platform/PrivateProfile.h"

namespace raderu {

std::optional<std::u16string> CIniFile::GetString(std::u16string_view section,
                                                  std::u16string_view key,
                                                  std::u16string_view defaultText) const {
  std::u16string value = ReadIniValue(path_, section, key, defaultText, 2047);
  // A key that holds an empty string and a missing key with an empty default both end here as
  // nothing.
  if (value.empty()) return std::nullopt;
  return value;
}

bool CIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                           std::u16string_view value) const {
  return WriteIniString(path_, section, key, value);
}

}  // namespace raderu
