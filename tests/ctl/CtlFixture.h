#pragma once
// radeructl as a process against a virtual keyboard. The program runs from a program folder
// of the tests' own (copies of the built radeructl and libZurazid.so, a language file whose
// texts show their keys, the user-colour template), with per-test data and config folders.
// The test reads and prepares the keyboard's memory in-process, through the same library,
// only while no radeructl runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../device/VirtualKeyboardFixture.h"
#include "../support/TempDir.h"
#include "ChildProcess.h"
#include "JsonReader.h"

namespace raderu::test {

inline constexpr std::chrono::seconds kChildLimit{60};

// Creates `folder` with radeructl (and libZurazid.so when `withLibrary`) and the files it
// reads beside itself.
void MakeProgramFolder(const std::filesystem::path& folder, bool withLibrary);

// The folder every test runs radeructl from, made once.
const std::filesystem::path& SharedProgramFolder();

// The virtual keyboard of an image file, opened in this process for as long as it lives
// (every change is in the file before the call that made it returns).
class KeyboardImage {
 public:
  explicit KeyboardImage(const std::filesystem::path& image);
  ~KeyboardImage();
  KeyboardImage(const KeyboardImage&) = delete;
  KeyboardImage& operator=(const KeyboardImage&) = delete;

  VirtualControls& operator*() { return controls_; }
  VirtualControls* operator->() { return &controls_; }
  CDeviceLink& Link() { return link_; }

 private:
  ScopedEnv virtualImage_;  // set before the library is loaded, put back after it has ended
  CDeviceLink link_{kTestTiming};
  VirtualControls controls_;
};

class CtlTest : public ::testing::Test {
 protected:
  CtlTest();

  // radeructl from the shared program folder; `extraEnvironment` as NAME=VALUE, each
  // replacing a variable of that name.
  ChildResult Run(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extraEnvironment = {}) const;
  ChildResult RunFrom(const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {}) const;
  // The same with "--virtual <image>" in front.
  ChildResult RunVirtual(const std::vector<std::string>& arguments) const;

  std::filesystem::path Image() const { return home / "keyboard.img"; }
  std::filesystem::path UserFolder() const { return home / "data" / "Dedaziz"; }
  std::filesystem::path WorkingFile() const { return UserFolder() / "$Profile0"; }

  // Keyboard memory, read in-process.
  std::vector<uint8_t> Area(int32_t area, uint32_t offset, uint32_t size) const;
  void WriteArea(int32_t area, uint32_t offset, std::vector<uint8_t> bytes) const;

  TempDir home;
};

// Whether the output holds the text.
inline bool Holds(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

}  // namespace raderu::test
