#pragma once
// A settings key kept in a file, as the program's settings key is: section "Settings" of an
// INI file. Counts its reads and notices two threads inside it at once (a QSettings object
// must never see that).
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/PrivateProfile.h"
#include "platform/SettingsKey.h"
#include "platform/TextCodec.h"

namespace raderu::test {

class FileSettingsKey final : public SettingsKey {
 public:
  explicit FileSettingsKey(std::filesystem::path file) : file_(std::move(file)) {}
  // Every write refused, as radeructl's key refuses them.
  bool readOnly = false;

  std::optional<uint32_t> ReadDword(std::u16string_view name) override {
    Inside inside(*this);
    ++reads_;
    const std::string text = Utf16ToUtf8(ReadIniValue(file_, u"Settings", name, u"", 259));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return static_cast<uint32_t>(std::stoul(text));
  }
  bool WriteDword(std::u16string_view name, uint32_t value) override {
    Inside inside(*this);
    if (readOnly) return false;
    return WriteIniString(file_, u"Settings", name, Utf8ToUtf16(std::to_string(value)));
  }
  std::filesystem::path StorageFile() const override { return file_; }

  int reads() const { return reads_.load(); }
  bool usedByTwoThreadsAtOnce() const { return overlapped_.load(); }

 private:
  struct Inside {
    explicit Inside(FileSettingsKey& key) : key_(key) {
      if (++key_.inside_ > 1) key_.overlapped_ = true;
      std::this_thread::yield();  // leaves room for another thread to come in
    }
    ~Inside() { --key_.inside_; }
    FileSettingsKey& key_;
  };

  std::filesystem::path file_;
  std::atomic<int> reads_{0};
  std::atomic<int> inside_{0};
  std::atomic<bool> overlapped_{false};
};

}  // namespace raderu::test
