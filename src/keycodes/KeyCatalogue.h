#pragma once
// The key catalogue: every key, mouse action and multimedia or system function the program
// can show, record or assign, with the code the keyboard's firmware knows it by and its place
// in the key drop-down lists. All lookups here are on constant data; display names are in
// keycodes/KeyNames.h.
//
// A KeyId is the PC/AT scan code set 1 make code, plus 0x100 for keys sent with the E0
// prefix (0x001–0x07F, 0x100–0x17F, some of the latter being pseudo keys for the mouse and
// office functions), and 0x200–0x211 for the G keys 1–18. Other values name no key.
#include <cstdint>
#include <string_view>

namespace raderu {

using KeyId = uint16_t;

inline constexpr int kCatalogueRowCount = 256;
inline constexpr int kKeyedRowCount = 157;
inline constexpr uint16_t kNotInList = 0xFFFF;    // list position of keys missing from the list
inline constexpr uint16_t kKeyChoiceCount = 111;  // list positions 0–110
inline constexpr KeyId kFirstGKey = 0x200;        // G key n is 0x1FF + n
inline constexpr int kGKeyCount = 18;

// One catalogue row. deviceCode: USB HID keyboard usage (0x04–0xE7), system control
// (0x81–0x83), consumer function number + 0xC0 (0xC0–0xD5), mouse (0xF1–0xF5); 0 = none.
struct KeyInfo {
  std::string_view textKey;  // language-text key of the display name; may be empty
  uint8_t deviceCode = 0;
  uint16_t listPosition = kNotInList;
  uint8_t virtualKey = 0;  // Windows virtual-key code
};

// Rows 0–127 hold KeyIds 0x000–0x07F, rows 128–255 hold 0x100–0x17F. Rows without a key
// (and rows outside 0–255) read as an all-zero KeyInfo with kNotInList.
const KeyInfo& CatalogueEntry(uint16_t row);

// The record index of a key: k for k < 0x100, (k − 128) mod 256 for 0x100–0x1FF, k − 256
// above (so the G keys 0x200–0x211 land on 256–273).
uint16_t CatalogueRow(KeyId k);
KeyId KeyIdOfRow(uint16_t row);

// The catalogue row of a key in the two key ranges; other values (0x080–0x0FF, G keys, ...)
// have no row, so they never borrow the row of another key.
const KeyInfo& KeyInfoOf(KeyId k);
// True for the 157 keys that have a row with a text key or a code.
bool IsCatalogueKey(KeyId k);
bool IsGKey(KeyId k);

uint16_t ListPositionOf(KeyId k);
// The first row (in row order) at list position p; 0 when none.
KeyId KeyAtListPosition(uint16_t p);

enum class KeyClass : uint8_t { None, Key, System, Mouse };
struct KeyClassification {
  KeyClass keyClass = KeyClass::None;
  uint8_t code = 0;
  bool operator==(const KeyClassification&) const = default;
};
// From the key's device code: 0/0xFF none, 0x81–0x83 system, 0xF1–0xF8 mouse, else key
// (the consumer codes 0xC0–0xD5 count as keys here).
KeyClassification ClassifyKey(KeyId k);

enum class CodeKind : uint8_t { Key, System, Consumer };
// The first row whose device code is the code named by (kind, value): a keyboard code
// itself, a system code 0x81–0x83, or the consumer function of a consumer-page usage.
KeyId KeyOfCode(CodeKind kind, uint32_t value);

// Modifier keys and their bits in a HID modifier byte.
uint8_t ModifierBitOf(KeyId k);
// The modifier of the lowest set bit; 0 when none is set.
KeyId KeyOfModifierBits(uint8_t bits);

// The key of a Windows virtual-key code for key messages without a scan code; 0 = none.
KeyId KeyOfVirtualKey(uint32_t virtualKey);

// The key of a Windows key message: lParam carries the scan code in bits 16–23 and the
// extended-key flag in bit 24.
KeyId KeyIdFromKeyMessage(uint32_t virtualKey, uint64_t lParam);

}  // namespace raderu
