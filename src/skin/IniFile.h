#pragma once
// The INI helper each skinned dialog owns, bound to one file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace raderu {

class CIniFile {
 public:
  CIniFile() = default;
  explicit CIniFile(std::filesystem::path path) : path_(std::move(path)) {}
  virtual ~CIniFile() = default;

  void SetPath(const std::filesystem::path& path) { path_ = path; }
  const std::filesystem::path& Path() const { return path_; }

  // The value (up to 2047 characters), or nothing when the result is empty.
  std::optional<std::u16string> GetString(std::u16string_view section, std::u16string_view key,
                                          std::u16string_view defaultText) const;
  bool WriteString(std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) const;

 private:
  std::filesystem::path path_;
};

}  // namespace raderu
