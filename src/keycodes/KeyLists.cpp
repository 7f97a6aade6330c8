/*
 * Constant lists beside the catalogue: consumer usages, multimedia functions, keyboard function
 * text keys and mouse choices. Index lookups check their range and give 0, an empty string or an
 * all-zero entry outside it; lookups the other way search the short lists linearly and give −1 or
 * false. Consumer function numbers and media indexes cover the same 18 usages, in different
 * orders.
 */
#include "keycodes/KeyLists.h"

#include <array>

namespace raderu {
namespace {

// Index p is the function number of device code 0xC0 + p, e.g. key 0x16D's 0xC2 gives p 2 and
// usage 0x183; slots 18–31 are zero padding.
constexpr std::array<uint16_t, kConsumerUsageCount> kConsumerUsages = {
    0x0E9, 0x0EA, 0x183, 0x18A, 0x192, 0x194, 0x221, 0x223, 0x224, 0x225, 0x226,
    0x227, 0x22A, 0x0E2, 0x0CD, 0x0B7, 0x0B6, 0x0B5, 0,     0,     0,     0,
    0,     0,     0,     0,     0,     0,     0,     0,     0,     0};

// Media index 0 is usage 0x183, which is consumer function 2, so media indexes and function
// numbers must not be mixed.
constexpr std::array<MediaEntry, kMediaCount> kMedia = {{
    {0x16D, 0x183, "MEDIA_PALYER_1"},
    {0x122, 0x0CD, "MEDIA_PALY_PAUSE_2"},
    {0x124, 0x0B7, "MEDIA_STOP_PALY_3"},
    {0x110, 0x0B6, "MEDIA_PREV_TRACK_4"},
    {0x119, 0x0B5, "MEDIA_Next_TRACK_5"},
    {0x12E, 0x0EA, "MEDIA_V_LOW_6"},
    {0x130, 0x0E9, "MEDIA_V_ADD_7"},
    {0x120, 0x0E2, "MEDIA_MUTE_8"},
    {0x132, 0x223, "MEDIA_WWW_HOME_9"},
    {0x167, 0x227, "MEDIA_WWW_REFRESH_10"},
    {0x168, 0x226, "MEDIA_WWW_STOP_11"},
    {0x16A, 0x224, "MEDIA_WWW_BACK_12"},
    {0x169, 0x225, "MEDIA_WWW_FORWARD_13"},
    {0x166, 0x22A, "MEDIA_WWW_FAVORITE_14"},
    {0x165, 0x221, "MEDIA_WWW_SEARCH_15"},
    {0x16B, 0x194, "MEDIA_MY_PC_16"},
    {0x121, 0x192, "MEDIA_CALC_17"},
    {0x16C, 0x18A, "MEDIA_MAIL_18"},
}};

constexpr std::array<MouseChoice, kMouseChoiceCount> kMouseChoices = {{
    {0x171, "IDS_KEYBOARD_MOU_LEFT"},
    {0x172, "IDS_KEYBOARD_MOU_RIGHT"},
    {0x173, "IDS_KEYBOARD_MOU_MIDDLE"},
    {0x161, "IDS_KEYBOARD_ROLL_UP"},
    {0x162, "IDS_KEYBOARD_ROLL_DOWN"},
}};

// Out-of-range answers; key 0 and empty text let callers such as MediaName tell there is nothing.
constexpr MediaEntry kNoMedia{0, 0, {}};
constexpr MouseChoice kNoMouseChoice{0, {}};

}  // namespace

uint16_t ConsumerUsage(int p) {
  return p >= 0 && p < kConsumerUsageCount ? kConsumerUsages[p] : 0;
}

int ConsumerFunctionOfUsage(uint32_t usage) {
  // Usage 0 marks the unused tail of the table, not a function.
  if (usage == 0) return -1;
  for (int p = 0; p < kConsumerUsageCount; ++p) {
    if (kConsumerUsages[p] == usage) return p;
  }
  return -1;
}

const MediaEntry& MediaAt(int index) {
  return index >= 0 && index < kMediaCount ? kMedia[index] : kNoMedia;
}

int MediaIndexOfUsage(uint32_t usage) {
  for (int i = 0; i < kMediaCount; ++i) {
    if (kMedia[i].usage == usage) return i;
  }
  return -1;
}

bool IsMediaKey(KeyId k) {
  for (const MediaEntry& m : kMedia) {
    if (m.key == k) return true;
  }
  return false;
}

std::string KeyboardFunctionTextKey(int index) {
  if (index < 0 || index >= kKeyboardFunctionCount) return {};
  return "FUNC_KEY_DESC" + std::to_string(index + 1);
}

const MouseChoice& MouseChoiceAt(int index) {
  return index >= 0 && index < kMouseChoiceCount ? kMouseChoices[index] : kNoMouseChoice;
}

// Position in kMouseChoices, e.g. wheel up 0x161 → 3.
int MouseChoiceOf(KeyId k) {
  for (int i = 0; i < kMouseChoiceCount; ++i) {
    if (kMouseChoices[i].key == k) return i;
  }
  return -1;
}

}  // namespace raderu
