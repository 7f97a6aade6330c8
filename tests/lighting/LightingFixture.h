#pragma once
// Lighting tests run the model against the virtual keyboard in the real libZurazid.so, with a
// program folder (template, language files) and a per-user folder of their own, and a view
// that behaves like the main window's list boxes and records what it was asked to show.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../device/VirtualKeyboardFixture.h"
#include "lighting/Lighting.h"
#include "platform/AppPaths.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCodec.h"

namespace raderu::test {

class RecordingLightingView : public LightingView {
 public:
  void SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) override {
    ++calls;
    frames[controlId] = on ? std::optional<uint32_t>(colour) : std::nullopt;
  }
  void ClearKeyLooks() override {
    ++calls;
    frames.clear();
  }
  void ClearEffectList() override {
    ++calls;
    effectNames.clear();
    effectPosition = -1;
  }
  void AddEffectName(std::u16string_view name) override {
    ++calls;
    effectNames.emplace_back(name);
  }
  void SelectEffectPosition(int position) override {
    ++calls;
    effectPosition = position;
  }
  int EffectListPosition() const override { return effectPosition; }
  void ClearLayoutList() override {
    ++calls;
    layoutNames.clear();
    layoutPosition = -1;
  }
  void AddLayoutName(std::u16string_view name) override {
    ++calls;
    layoutNames.emplace_back(name);
  }
  void SelectLayoutPosition(int position) override {
    ++calls;
    layoutPosition = position;
  }
  void ReplaceLayoutName(int position, std::u16string_view name) override {
    ++calls;
    // A list box refuses a position it does not have.
    if (position < 0 || static_cast<size_t>(position) >= layoutNames.size()) {
      ++refusedListCalls;
      return;
    }
    layoutNames[static_cast<size_t>(position)] = std::u16string(name);
  }
  void ShowBaseColour(uint32_t colour) override {
    ++calls;
    baseColour = colour;
  }
  void ShowPaintColour(uint32_t colour) override {
    ++calls;
    paintColour = colour;
  }
  void ShowToolPictures(std::string_view paintBrush, std::string_view baseBrush) override {
    ++calls;
    toolPictures = {std::string(paintBrush), std::string(baseBrush)};
  }
  void TellColourFileRefused(std::u16string_view text) override {
    ++calls;
    refusedTexts.emplace_back(text);
  }

  int calls = 0;
  int refusedListCalls = 0;
  std::map<uint16_t, std::optional<uint32_t>> frames;  // last frame per key button
  std::vector<std::u16string> effectNames;
  int effectPosition = -1;  // also what the user chose
  std::vector<std::u16string> layoutNames;
  int layoutPosition = -1;
  std::optional<uint32_t> baseColour;
  std::optional<uint32_t> paintColour;
  std::pair<std::string, std::string> toolPictures;
  std::vector<std::u16string> refusedTexts;  // what the user was told of the colour file
};

// red in the low byte, as the program keeps colours
constexpr uint32_t Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

class LightingTest : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    AppPaths paths = FormAppPaths(dir / "program" / "Raderu");
    FormUserPaths(paths, dir.path());
    std::filesystem::create_directories(paths.skinFolder);
    std::filesystem::create_directories(paths.userFolder);
    SetAppPaths(paths);
    // The language is chosen from the environment in tests; every file has the names.
    for (const char* name : {"Lang0409.ini", "Lang0804.ini", "Lang0404.ini"}) {
      WriteFile(paths.exeFolder / name, "[MODE]\n1=Wave\n5=Breath\n7=Ripple\n20=User\n");
    }
    keyboard.Requests();
  }

  // The keyboard's effect list (bytes 12-43 of its device state block).
  void SetEffectList(std::vector<uint8_t> effects) {
    effects.resize(kEffectListSize);
    ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_DEVICE_STATE, kEffectListOffset, effects.data(),
                                 kEffectListSize),
              static_cast<int32_t>(kEffectListSize));
  }
  void SetSettingsBytes(uint32_t address, std::vector<uint8_t> bytes) {
    ASSERT_EQ(keyboard.WriteArea(ZURAZID_AREA_SETTINGS, address, bytes.data(),
                                 static_cast<uint32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
  }
  std::vector<uint8_t> SettingsBytes(uint32_t address, uint32_t size) const {
    return keyboard.Area(ZURAZID_AREA_SETTINGS, address, size);
  }
  std::vector<uint8_t> KeyColourBytes(uint32_t address, uint32_t size) const {
    return keyboard.Area(ZURAZID_AREA_KEY_COLOURS, address, size);
  }

  // Requests since the last call, one text each: "1", "2", "3", "5:<address>",
  // "6:<address>=<bytes>", "17:<address>=<bytes>" or "17:<address>+<count>" for long writes.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const Report& r : keyboard.Requests()) {
      const int address = r[5] | (r[6] << 8);
      std::string text = std::to_string(r[3]);
      if (r[3] == 5) text += ":" + std::to_string(address);
      if (r[3] == 6 || r[3] == 17) {
        text += ":" + std::to_string(address);
        if (r[4] > 3) {
          text += "+" + std::to_string(r[4]);
        } else {
          for (int i = 0; i < r[4]; ++i) text += (i == 0 ? "=" : ",") + std::to_string(r[8 + i]);
        }
      }
      sent.push_back(text);
    }
    return sent;
  }

  std::filesystem::path UserFile(int profile) const {
    return Paths().userColourPrefix.string() + std::to_string(profile) + ".userd";
  }
  std::filesystem::path TemplateFile() const {
    return Paths().colourTemplatePrefix.string() + "3.userd";
  }
  std::string IniValue(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::string_view defaultText = "<missing>") const {
    return Utf16ToUtf8(
        ReadIniValue(file, AsciiToUtf16(section), AsciiToUtf16(key), AsciiToUtf16(defaultText)));
  }

  RecordingLightingView view;
  Lighting lighting{link, &view};
};

}  // namespace raderu::test
