// The catalogue as constant data: the keyed rows, the 256-row table and the virtual-key table
// are built at compile time from one list.
#include "keycodes/KeyCatalogue.h"

#include <array>

namespace raderu {
namespace {

// One source row per key; BuildRows and BuildVirtualKeys both derive their tables from kKeyRows,
// so a key is added or changed here only.
struct KeyRow {
  KeyId key;
  std::string_view textKey;
  // The same code may sit on several rows, e.g. 0x48 on Pause 0x045 and Break 0x146, and 0xE5 on
  // both right Shift rows; FirstKeyWithCode then answers the lower row.
  uint8_t deviceCode;
  // kNotInList keeps a key out of the drop-down lists; 0x036 and 0x136 both sit at 103, so
  // KeyAtListPosition(103) gives 0x036, the first in row order.
  uint16_t listPosition;
  // 0xFF marks a key with no virtual key of its own; BuildVirtualKeys clears that slot afterwards.
  uint8_t virtualKey;
};

// Every key of the catalogue, in row order. Device code 0 = the keyboard cannot send it.
constexpr KeyRow kKeyRows[] = {
    {0x001, "IDS_KEYBOARD_ESC", 0x29, 37, 0x1B},
    {0x002, "IDS_KEYBOARD_1", 0x1E, 26, 0x31},
    {0x003, "IDS_KEYBOARD_2", 0x1F, 27, 0x32},
    {0x004, "IDS_KEYBOARD_3", 0x20, 28, 0x33},
    {0x005, "IDS_KEYBOARD_4", 0x21, 29, 0x34},
    {0x006, "IDS_KEYBOARD_5", 0x22, 30, 0x35},
    {0x007, "IDS_KEYBOARD_6", 0x23, 31, 0x36},
    {0x008, "IDS_KEYBOARD_7", 0x24, 32, 0x37},
    {0x009, "IDS_KEYBOARD_8", 0x25, 33, 0x38},
    {0x00A, "IDS_KEYBOARD_9", 0x26, 34, 0x39},
    {0x00B, "IDS_KEYBOARD_0", 0x27, 35, 0x30},
    {0x00C, "IDS_KEYBOARD_MINUS", 0x2D, 41, 0xBD},
    {0x00D, "IDS_KEYBOARD_EQU", 0x2E, 42, 0xBB},
    {0x00E, "IDS_KEYBOARD_BS", 0x2A, 38, 0x08},
    {0x00F, "IDS_KEYBOARD_TAB", 0x2B, 39, 0x09},
    {0x010, "IDS_KEYBOARD_Q", 0x14, 16, 0x51},
    {0x011, "IDS_KEYBOARD_W", 0x1A, 22, 0x57},
    {0x012, "IDS_KEYBOARD_E", 0x08, 4, 0x45},
    {0x013, "IDS_KEYBOARD_R", 0x15, 17, 0x52},
    {0x014, "IDS_KEYBOARD_T", 0x17, 19, 0x54},
    {0x015, "IDS_KEYBOARD_Y", 0x1C, 24, 0x59},
    {0x016, "IDS_KEYBOARD_U", 0x18, 20, 0x55},
    {0x017, "IDS_KEYBOARD_I", 0x0C, 8, 0x49},
    {0x018, "IDS_KEYBOARD_O", 0x12, 14, 0x4F},
    {0x019, "IDS_KEYBOARD_P", 0x13, 15, 0x50},
    {0x01A, "IDS_KEYBOARD_SB1", 0x2F, 43, 0xDB},
    {0x01B, "IDS_KEYBOARD_SB2", 0x30, 44, 0xDD},
    {0x01C, "IDS_KEYBOARD_ENTER", 0x28, 36, 0x0D},
    {0x01D, "IDS_KEYBOARD_LCTRL", 0xE0, 98, 0xA2},
    {0x01E, "IDS_KEYBOARD_A", 0x04, 0, 0x41},
    {0x01F, "IDS_KEYBOARD_S", 0x16, 18, 0x53},
    {0x020, "IDS_KEYBOARD_D", 0x07, 3, 0x44},
    {0x021, "IDS_KEYBOARD_F", 0x09, 5, 0x46},
    {0x022, "IDS_KEYBOARD_G", 0x0A, 6, 0x47},
    {0x023, "IDS_KEYBOARD_H", 0x0B, 7, 0x48},
    {0x024, "IDS_KEYBOARD_J", 0x0D, 9, 0x4A},
    {0x025, "IDS_KEYBOARD_K", 0x0E, 10, 0x4B},
    {0x026, "IDS_KEYBOARD_L", 0x0F, 11, 0x4C},
    {0x027, "IDS_KEYBOARD_SEM", 0x33, 46, 0xBA},
    {0x028, "IDS_KEYBOARD_QUOT", 0x34, 47, 0xDE},
    {0x029, "IDS_KEYBOARD_AID1", 0x35, 48, 0xC0},
    {0x02A, "IDS_KEYBOARD_LSHIFT", 0xE1, 99, 0xA0},
    {0x02B, "IDS_KEYBOARD_AV", 0x31, 45, 0xDC},
    {0x02C, "IDS_KEYBOARD_Z", 0x1D, 25, 0x5A},
    {0x02D, "IDS_KEYBOARD_X", 0x1B, 23, 0x58},
    {0x02E, "IDS_KEYBOARD_C", 0x06, 2, 0x43},
    {0x02F, "IDS_KEYBOARD_V", 0x19, 21, 0x56},
    {0x030, "IDS_KEYBOARD_B", 0x05, 1, 0x42},
    {0x031, "IDS_KEYBOARD_N", 0x11, 13, 0x4E},
    {0x032, "IDS_KEYBOARD_M", 0x10, 12, 0x4D},
    {0x033, "IDS_KEYBOARD_COMMA", 0x36, 49, 0xBC},
    {0x034, "IDS_KEYBOARD_PER", 0x37, 50, 0xBE},
    {0x035, "IDS_KEYBOARD_VIR", 0x38, 51, 0xBF},
    {0x036, "IDS_KEYBOARD_RSHIFT", 0xE5, 103, 0xA1},
    {0x037, "IDS_KEYBOARD_S_AST", 0x55, 81, 0x6A},
    {0x038, "IDS_KEYBOARD_LALT", 0xE2, 100, 0xA4},
    {0x039, "IDS_KEYBOARD_SPACE", 0x2C, 40, 0x20},
    {0x03A, "IDS_KEYBOARD_CAPS", 0x39, 78, 0x14},
    {0x03B, "IDS_KEYBOARD_F1", 0x3A, 52, 0x70},
    {0x03C, "IDS_KEYBOARD_F2", 0x3B, 53, 0x71},
    {0x03D, "IDS_KEYBOARD_F3", 0x3C, 54, 0x72},
    {0x03E, "IDS_KEYBOARD_F4", 0x3D, 55, 0x73},
    {0x03F, "IDS_KEYBOARD_F5", 0x3E, 56, 0x74},
    {0x040, "IDS_KEYBOARD_F6", 0x3F, 57, 0x75},
    {0x041, "IDS_KEYBOARD_F7", 0x40, 58, 0x76},
    {0x042, "IDS_KEYBOARD_F8", 0x41, 59, 0x77},
    {0x043, "IDS_KEYBOARD_F9", 0x42, 60, 0x78},
    {0x044, "IDS_KEYBOARD_F10", 0x43, 61, 0x79},
    {0x045, "IDS_KEYBOARD_PAUSE", 0x48, 65, 0x13},
    {0x046, "IDS_KEYBOARD_SCROLL", 0x47, 77, 0x91},
    {0x047, "IDS_KEYBOARD_S_7", 0x5F, 91, 0x67},
    {0x048, "IDS_KEYBOARD_S_8", 0x60, 92, 0x68},
    {0x049, "IDS_KEYBOARD_S_9", 0x61, 93, 0x69},
    {0x04A, "IDS_KEYBOARD_S_MINUS", 0x56, 82, 0x6D},
    {0x04B, "IDS_KEYBOARD_S_4", 0x5C, 88, 0x64},
    {0x04C, "IDS_KEYBOARD_S_5", 0x5D, 89, 0x65},
    {0x04D, "IDS_KEYBOARD_S_6", 0x5E, 90, 0x66},
    {0x04E, "IDS_KEYBOARD_S_PLUS", 0x57, 83, 0x6B},
    {0x04F, "IDS_KEYBOARD_S_1", 0x59, 85, 0x61},
    {0x050, "IDS_KEYBOARD_S_2", 0x5A, 86, 0x62},
    {0x051, "IDS_KEYBOARD_S_3", 0x5B, 87, 0x63},
    {0x052, "IDS_KEYBOARD_S_0", 0x62, 94, 0x60},
    {0x053, "IDS_KEYBOARD_S_DEL", 0x63, 95, 0x6E},
    {0x054, "IDS_KEYBOARD_SYSREQ", 0x00, kNotInList, 0x2C},
    {0x056, "IDS_KEYBOARD_K45", 0x64, 96, 0xE2},
    {0x057, "IDS_KEYBOARD_F11", 0x44, 62, 0x7A},
    {0x058, "IDS_KEYBOARD_F12", 0x45, 63, 0x7B},
    {0x064, "", 0x00, kNotInList, 0x7C},
    {0x070, "IDS_KEYBOARD_ROMA", 0x88, kNotInList, 0xFF},
    {0x071, "IDS_KEYBOARD_KL", 0x91, kNotInList, 0xE9},
    {0x072, "IDS_KEYBOARD_KR", 0x90, kNotInList, 0xFF},
    {0x073, "IDS_KEYBOARD_K56", 0x87, kNotInList, 0xC1},
    {0x079, "IDS_KEYBOARD_CHG", 0x8A, kNotInList, 0xFF},
    {0x07B, "IDS_KEYBOARD_N_CHG", 0x8B, kNotInList, 0xEB},
    {0x07D, "IDS_KEYBOARD_K14", 0x89, kNotInList, 0xFF},
    {0x07E, "IDS_KEYBOARD_K107", 0x85, kNotInList, 0xC2},
    {0x110, "MEDIA_PREV_TRACK_4", 0xD0, kNotInList, 0xB1},
    {0x119, "MEDIA_Next_TRACK_5", 0xD1, kNotInList, 0xB0},
    {0x11C, "IDS_KEYBOARD_S_ENTER", 0x58, 84, 0x0D},
    {0x11D, "IDS_KEYBOARD_RCTRL", 0xE4, 102, 0xA3},
    {0x120, "MEDIA_MUTE_8", 0xCD, kNotInList, 0xAD},
    {0x121, "MEDIA_CALC_17", 0xC4, kNotInList, 0xB7},
    {0x122, "MEDIA_PALY_PAUSE_2", 0xCE, kNotInList, 0xB3},
    {0x124, "MEDIA_STOP_PALY_3", 0xCF, kNotInList, 0xB2},
    {0x12E, "MEDIA_V_LOW_6", 0xC1, kNotInList, 0xAE},
    {0x130, "MEDIA_V_ADD_7", 0xC0, kNotInList, 0xAF},
    {0x132, "MEDIA_WWW_HOME_9", 0xC7, kNotInList, 0xAC},
    {0x135, "IDS_KEYBOARD_S_VIR", 0x54, 80, 0x6F},
    {0x136, "IDS_KEYBOARD_RSHIFT", 0xE5, 103, 0xA1},
    {0x137, "IDS_KEYBOARD_PRINT", 0x46, 64, 0x2C},
    {0x138, "IDS_KEYBOARD_RALT", 0xE6, 104, 0xA5},
    {0x145, "IDS_KEYBOARD_NUM", 0x53, 79, 0x90},
    {0x146, "IDS_KEYBOARD_BREAK", 0x48, 66, 0x03},
    {0x147, "IDS_KEYBOARD_HOME", 0x4A, 69, 0x24},
    {0x148, "IDS_KEYBOARD_UP", 0x52, 73, 0x26},
    {0x149, "IDS_KEYBOARD_PAGE_UP", 0x4B, 71, 0x21},
    {0x14B, "IDS_KEYBOARD_LEFT", 0x50, 75, 0x25},
    {0x14D, "IDS_KEYBOARD_RIGHT", 0x4F, 76, 0x27},
    {0x14F, "IDS_KEYBOARD_END", 0x4D, 70, 0x23},
    {0x150, "IDS_KEYBOARD_DOWN", 0x51, 74, 0x28},
    {0x151, "IDS_KEYBOARD_PAGE_DOWN", 0x4E, 72, 0x22},
    {0x152, "IDS_KEYBOARD_INSERT", 0x49, 67, 0x2D},
    {0x153, "IDS_KEYBOARD_DELETE", 0x4C, 68, 0x2E},
    {0x15B, "IDS_KEYBOARD_LWIN", 0xE3, 101, 0x5B},
    {0x15C, "IDS_KEYBOARD_RWIN", 0xE7, 105, 0x5C},
    {0x15D, "IDS_KEYBOARD_APP", 0x65, 97, 0x5D},
    {0x15E, "IDS_KEYBOARD_POWER", 0x81, kNotInList, 0xFF},
    {0x15F, "IDS_KEYBOARD_SLEEP", 0x82, kNotInList, 0x5F},
    {0x161, "IDS_KEYBOARD_ROLL_UP", 0xF4, 109, 0xD1},
    {0x162, "IDS_KEYBOARD_ROLL_DOWN", 0xF5, 110, 0xD2},
    {0x163, "IDS_KEYBOARD_WAKE", 0x83, kNotInList, 0xFF},
    {0x165, "MEDIA_WWW_SEARCH_15", 0xC6, kNotInList, 0xAA},
    {0x166, "MEDIA_WWW_FAVORITE_14", 0xCC, kNotInList, 0xAB},
    {0x167, "MEDIA_WWW_REFRESH_10", 0xCB, kNotInList, 0xA8},
    {0x168, "MEDIA_WWW_STOP_11", 0xCA, kNotInList, 0xA9},
    {0x169, "MEDIA_WWW_FORWARD_13", 0xC9, kNotInList, 0xA7},
    {0x16A, "MEDIA_WWW_BACK_12", 0xC8, kNotInList, 0xA6},
    {0x16B, "MEDIA_MY_PC_16", 0xC5, kNotInList, 0xB6},
    {0x16C, "MEDIA_MAIL_18", 0xC3, kNotInList, 0xB4},
    {0x16D, "MEDIA_PALYER_1", 0xC2, kNotInList, 0xB5},
    {0x16E, "IDS_KEYBOARD_MOU_PANLEFT", 0x00, kNotInList, 0x88},
    {0x16F, "IDS_KEYBOARD_MOU_PANRIGHT", 0x00, kNotInList, 0x89},
    {0x170, "IDS_KEYBOARD_MOU_DBCLICK", 0x00, kNotInList, 0x8A},
    {0x171, "IDS_KEYBOARD_MOU_LEFT", 0xF1, 106, 0x01},
    {0x172, "IDS_KEYBOARD_MOU_RIGHT", 0xF2, 107, 0x02},
    {0x173, "IDS_KEYBOARD_MOU_MIDDLE", 0xF3, 108, 0x04},
    {0x174, "IDS_KEYBOARD_FUNC_ZOOMOUT", 0xD2, kNotInList, 0x8B},
    {0x175, "IDS_KEYBOARD_FUNC_ZOOMIN", 0xD3, kNotInList, 0x8C},
    {0x176, "IDS_KEYBOARD_FUNC_COPY", 0x00, kNotInList, 0x97},
    {0x177, "IDS_KEYBOARD_FUNC_CUT", 0x00, kNotInList, 0x98},
    {0x178, "IDS_KEYBOARD_FUNC_PASTE", 0x00, kNotInList, 0x99},
    {0x179, "IDS_KEYBOARD_FUNC_MINI", 0x00, kNotInList, 0x9A},
    {0x17A, "IDS_KEYBOARD_FUNC_MAXI", 0x00, kNotInList, 0x9B},
    {0x17B, "IDS_KEYBOARD_FUNC_WORD", 0xD4, kNotInList, 0x9C},
    {0x17C, "IDS_KEYBOARD_FUNC_EXCEL", 0xD5, kNotInList, 0x9D},
    {0x17D, "IDS_KEYBOARD_FUNC_POWERPOINT", 0x00, kNotInList, 0x9E},
    {0x17E, "IDS_KEYBOARD_FUNC_CALENDAR", 0x00, kNotInList, 0x9F},
};

// Adding or removing a row fails to compile until kKeyedRowCount, the 157 of IsCatalogueKey, is
// changed to match.
static_assert(std::size(kKeyRows) == kKeyedRowCount);

// Row of a key in the two checked ranges: 0x001–0x07F keep their value and 0x100–0x17F drop by
// 128, e.g. keypad Enter 0x11C lands on row 284 − 128 = 156; this agrees with CatalogueRow for
// these keys.
constexpr uint16_t RowOfKey(KeyId k) {
  return k < 0x100 ? k : static_cast<uint16_t>(k - 128);
}

// Rows no key names stay value-initialised, so they read as empty text, code 0, virtual key 0 and
// list position kNotInList from KeyInfo's default member.
constexpr std::array<KeyInfo, kCatalogueRowCount> BuildRows() {
  std::array<KeyInfo, kCatalogueRowCount> rows{};
  for (const KeyRow& r : kKeyRows) {
    // Swapping deviceCode and virtualKey in KeyInfo would still compile here, as both are uint8_t.
    rows[RowOfKey(r.key)] = KeyInfo{r.textKey, r.deviceCode, r.listPosition, r.virtualKey};
  }
  return rows;
}

// Each key must lie in 0x001–0x07F or 0x100–0x17F, so RowOfKey stays within 0–255, and must be
// larger than the one before, so no two rows share a slot and BuildRows never overwrites one;
// starting from 0 also rules out key 0x000.
constexpr bool KeysAreOrderedAndInRange() {
  KeyId previous = 0;
  for (const KeyRow& r : kKeyRows) {
    const bool inRange = (r.key >= 0x001 && r.key <= 0x07F) || (r.key >= 0x100 && r.key <= 0x17F);
    if (!inRange || r.key <= previous) return false;
    previous = r.key;
  }
  return true;
}
static_assert(KeysAreOrderedAndInRange(), "one row per key, in row order");

// Built at compile time; CatalogueEntry hands out references into it, which stay valid for the
// whole run.
constexpr std::array<KeyInfo, kCatalogueRowCount> kRows = BuildRows();

// Several keys share a virtual key (Enter and keypad Enter, right Shift with and without the
// extended flag, SysRq and Print Screen); key messages without a scan code take the key a
// user means by it. Mouse buttons and the pseudo keys have no key message at all.
constexpr std::array<KeyId, 256> BuildVirtualKeys() {
  // The first row in row order wins a shared virtual key, e.g. 0x0D goes to Enter 0x01C before
  // keypad Enter 0x11C, and 0x2C to SysRq 0x054 before Print Screen 0x137; the lines below then
  // set the choices that differ or must not depend on row order.
  std::array<KeyId, 256> table{};
  for (const KeyRow& r : kKeyRows) {
    if (table[r.virtualKey] == 0) table[r.virtualKey] = r.key;
  }
  // 0x10, 0x11 and 0x12 are the side-less Shift, Ctrl and Alt virtual keys, which no row carries;
  // they map to the left-hand key.
  table[0x10] = 0x02A;
  table[0x11] = 0x01D;
  table[0x12] = 0x038;
  // Set again so the choice does not rest on which row comes first.
  table[0x0D] = 0x01C;
  // Print Screen rather than SysRq, which the loop put here because 0x054 comes first.
  table[0x2C] = 0x137;
  table[0xA1] = 0x036;
  // Mouse buttons take the virtual keys 0x01, 0x02 and 0x04, and 0xFF is shared by keys with none,
  // e.g. 0x070 would otherwise claim it; none of these answer a key message.
  for (int vk : {0x01, 0x02, 0x04, 0xFF}) table[vk] = 0;
  // 0x88–0x8C: the pan, double-click and zoom pseudo keys.
  for (int vk = 0x88; vk <= 0x8C; ++vk) table[vk] = 0;
  // 0x97–0x9F: the office function pseudo keys, copy through calendar.
  for (int vk = 0x97; vk <= 0x9F; ++vk) table[vk] = 0;
  return table;
}

// Looked up by KeyOfVirtualKey, which KeyIdFromKeyMessage calls only when a message carries no
// scan code.
constexpr std::array<KeyId, 256> kVirtualKeys = BuildVirtualKeys();

// Returned for any row outside the table, so callers always get a reference; its list position is
// kNotInList by the default member.
constexpr KeyInfo kNoKey{};

}  // namespace

const KeyInfo& CatalogueEntry(uint16_t row) {
  // A G key's row, e.g. 0x200 → 256, and the kCatalogueRowCount that KeyInfoOf passes for keys
  // outside the ranges both fall here.
  return row < kCatalogueRowCount ? kRows[row] : kNoKey;
}

KeyId KeyOfVirtualKey(uint32_t virtualKey) {
  // Virtual keys above 255 and slots no key claimed give 0; e.g. 0x10 gives 0x02A.
  return virtualKey < kVirtualKeys.size() ? kVirtualKeys[virtualKey] : 0;
}

}  // namespace raderu
