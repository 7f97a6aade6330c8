// Lock states from a folder laid out as the kernel's LED class devices.
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "platform/LockLeds.h"

namespace raderu::test {
namespace {

// Makes one device folder as the LED class lays it out, with a brightness file inside.
void AddLed(const TempDir& dir, const std::string& name, const std::string& brightness) {
  std::filesystem::create_directories(dir / name);
  WriteFile(dir / name / "brightness", brightness);
}

TEST(SysfsLockLeds, ALockIsOnWhenAnyKeyboardLightsIt) {
  TempDir dir;
  AddLed(dir, "input3::capslock", "1\n");
  AddLed(dir, "input3::numlock", "0\n");
  AddLed(dir, "input7::numlock", "255\n");
  AddLed(dir, "input3::scrolllock", "0\n");
  AddLed(dir, "input3::kana", "1\n");
  AddLed(dir, "phy0-led", "1\n");
  // Only the capslock, numlock and scrolllock devices count. Any nonzero brightness, such as 255,
  // lights the lock, and kana or other LEDs are ignored.
  EXPECT_EQ(SysfsLockLeds(dir.path()).ReadLockLeds(), (LockLedStates{true, true, false}));
}

TEST(SysfsLockLeds, NoLightsOrUnreadableOnesReadAsOff) {
  TempDir dir;
  // A missing folder, an empty brightness and a device without a brightness file all read as off.
  EXPECT_EQ(SysfsLockLeds(dir / "missing").ReadLockLeds(), LockLedStates{});
  AddLed(dir, "input3::capslock", "");
  std::filesystem::create_directories(dir / "input3::scrolllock");  // no brightness file
  EXPECT_EQ(SysfsLockLeds(dir.path()).ReadLockLeds(), LockLedStates{});
}

}  // namespace
}  // namespace raderu::test
