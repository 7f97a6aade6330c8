#pragma once
// A settings key holding DWORD values (the program's own key HKCU\Software\Dedaziz). The
// program uses a QSettings-backed key (platform/qt/QtSettingsKey.h); tests use MemorySettingsKey.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace raderu {

class SettingsKey {
 public:
  virtual ~SettingsKey() = default;
  // The value, or nothing when it is missing or is not a DWORD (not an integer).
  virtual std::optional<uint32_t> ReadDword(std::u16string_view name) = 0;
  virtual bool WriteDword(std::u16string_view name, uint32_t value) = 0;
  // The file the values are kept in, whose identity, size and times change with every
  // change of a value; empty when they are not kept in a file (then a reader that caches
  // a value cannot tell when it changed and must read it each time). Fixed for the key's life.
  virtual std::filesystem::path StorageFile() const { return {}; }
};

// Holds its values in memory; a value can be stored as a non-DWORD text to model a foreign
// value of another type.
class MemorySettingsKey final : public SettingsKey {
 public:
  std::optional<uint32_t> ReadDword(std::u16string_view name) override {
    auto it = values_.find(std::u16string(name));
    if (it == values_.end() || !it->second.isDword) return std::nullopt;
    return it->second.dword;
  }
  bool WriteDword(std::u16string_view name, uint32_t value) override {
    values_[std::u16string(name)] = Value{true, value};
    ++writes_;
    return true;
  }
  void StoreNonDword(std::u16string_view name) { values_[std::u16string(name)] = Value{false, 0}; }
  void Erase(std::u16string_view name) { values_.erase(std::u16string(name)); }
  int writes() const { return writes_; }

 private:
  struct Value {
    bool isDword = false;
    uint32_t dword = 0;
  };
  std::map<std::u16string, Value, std::less<>> values_;
  int writes_ = 0;
};

}  // namespace raderu
