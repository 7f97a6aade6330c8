#pragma once
// Where the effect preview finds the key buttons: the key grid, the preview order, effect 10's
// lighting order, effect 14's step and pair tables and effect 18's rings. The tables name key
// buttons by control id; the derived tables below turn them into preview positions (index in
// the preview order) and key slots at compile time.
#include <array>
#include <cstdint>

#include "lighting/KeySlots.h"

namespace raderu::preview {

inline constexpr int kGridRows = 6;
inline constexpr int kGridColumns = 23;
inline constexpr int kPreviewKeyCount = 104;
inline constexpr uint8_t kNoKey = 0xFF;

// The main keys by row (0 = function-key row) and column; 0 marks an empty cell. A key wider
// than one cell occupies two neighbouring cells.
// clang-format off
inline constexpr std::array<std::array<uint16_t, kGridColumns>, kGridRows> kKeyGrid{{
    {0, 0, 1022, 1010, 1011, 1012, 1013, 0, 1014, 1015, 1023, 1024,
     1025, 1026, 1027, 1028, 1091, 1092, 1093, 0, 0, 0, 0},
    {0, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039,
     1040, 1041, 1043, 1043, 1094, 1095, 1096, 1104, 1105, 1106, 1107},
    {0, 1056, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053,
     1054, 1055, 1042, 1042, 1097, 1098, 1099, 1108, 1109, 1110, 0},
    {0, 1069, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067,
     1068, 1070, 0, 0, 0, 0, 0, 1112, 1113, 1114, 1111},
    {0, 1082, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080,
     0, 0, 1081, 1081, 0, 1103, 0, 1115, 1116, 1117, 1118},
    {1083, 1084, 1085, 0, 0, 0, 1090, 0, 0, 1086, 1086, 1174,
     1088, 0, 1089, 1089, 1100, 1101, 1102, 1120, 1120, 1119, 0},
}};
// clang-format on

// The keys of the grid, spiralling inward from the top right. Right Win (1087) has no cell;
// Fn (1174) has one.
inline constexpr std::array<uint16_t, kPreviewKeyCount> kPreviewOrder{
    1093, 1092, 1091, 1028, 1027, 1026, 1025, 1024, 1023, 1015, 1014, 1013, 1012, 1011, 1010,
    1022, 1029, 1056, 1069, 1082, 1083, 1084, 1085, 1090, 1086, 1174, 1088, 1089, 1100, 1101,
    1102, 1120, 1119, 1118, 1111, 1107, 1106, 1105, 1104, 1096, 1095, 1094, 1043, 1041, 1040,
    1039, 1038, 1037, 1036, 1035, 1034, 1033, 1032, 1031, 1030, 1044, 1058, 1071, 1072, 1073,
    1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1103, 1115, 1116, 1117, 1114, 1110, 1109,
    1108, 1099, 1098, 1097, 1042, 1055, 1054, 1053, 1052, 1051, 1050, 1049, 1048, 1047, 1046,
    1045, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1070, 1112, 1113};

// Effect 10 lights the preview positions in this order, three per tick.
// clang-format off
inline constexpr std::array<uint8_t, kPreviewKeyCount> kRandomLightOrder{
    88,  24, 101, 57, 16, 69, 35, 34, 36, 51, 78, 18, 12, 66, 97, 9,  33, 41, 55, 52, 48,
    95,  77, 70,  10, 23, 39, 3,  102, 17, 65, 22, 31, 4,  85, 76, 15, 60, 54, 21, 83, 94,
    6,   61, 49,  20, 5,  14, 68, 98,  71, 27, 81, 1,  0,  87, 46, 75, 37, 73, 32, 79, 8,
    29,  72, 56,  44, 99, 13, 47, 42,  93, 91, 80, 86, 89, 43, 28, 58, 59, 38, 53, 2,  62,
    64,  90, 96,  74, 92, 40, 25, 26,  7,  30, 50, 84, 45, 67, 19, 103, 100, 82, 11, 63};
// clang-format on

struct KeyGroup {
  uint8_t count;
  std::array<uint16_t, 12> keys;
};

// Effect 14's opening sweep (script state 0): the keys lit at each of its 20 steps; a key
// named twice in a step is lit twice.
inline constexpr std::array<KeyGroup, 20> kScriptSteps{{
    {2, {1022, 1118}},
    {2, {1010, 1119}},
    {2, {1011, 1120}},
    {4, {1012, 1102, 1029, 1118}},
    {4, {1013, 1101, 1030, 1117}},
    {4, {1014, 1100, 1031, 1116}},
    {6, {1015, 1089, 1032, 1115, 1056, 1111}},
    {6, {1023, 1088, 1033, 1103, 1044, 1114}},
    {6, {1024, 1174, 1034, 1081, 1045, 1113}},
    {6, {1025, 1086, 1035, 1080, 1046, 1112}},
    {5, {1041, 1078, 1036, 1079, 1047}},
    {5, {1055, 1065, 1037, 1078, 1048}},
    {6, {1068, 1051, 1038, 1065, 1049, 1070}},
    {6, {1080, 1038, 1039, 1051, 1050, 1068}},
    {6, {1079, 1039, 1053, 1038, 1051, 1067}},
    {6, {1078, 1040, 1066, 1039, 1052, 1066}},
    {6, {1065, 1041, 1065, 1053, 1053, 1065}},
    {5, {1051, 1055, 1051, 1066, 1054}},
    {2, {1038, 1068}},
    {2, {1039, 1080}},
}};

// Script state 1 lights one pair per tick.
// clang-format off
inline constexpr std::array<std::array<uint16_t, 2>, 16> kScriptPairs{{
    {1038, 1080}, {1039, 1079}, {1040, 1078}, {1041, 1065}, {1055, 1051}, {1068, 1038},
    {1080, 1039}, {1079, 1040}, {1078, 1041}, {1065, 1055}, {1051, 1068}, {1052, 1067},
    {1053, 1066}, {1054, 1052}, {1067, 1053}, {1066, 1054},
}};
// clang-format on

inline constexpr uint16_t kScriptWatchedKey = 1066;    // state 1 ends once it has faded out
inline constexpr uint16_t kScriptRippleSeed = 1053;    // where state 2 drops the ripple
inline constexpr uint16_t kScriptRippleTarget = 1083;  // the ripple's far corner

// Effect 18: rings of keys around key 1052 (ring 0).
inline constexpr std::array<KeyGroup, 12> kRings{{
    {1, {1052}},
    {6, {1038, 1051, 1065, 1066, 1053, 1039}},
    {10, {1024, 1037, 1050, 1064, 1077, 1078, 1079, 1067, 1054, 1040}},
    {11, {1023, 1036, 1049, 1063, 1076, 1086, 1080, 1068, 1055, 1041, 1025}},
    {12, {1015, 1035, 1048, 1062, 1075, 1174, 1081, 1070, 1042, 1043, 1026, 1027}},
    {11, {1014, 1034, 1047, 1061, 1074, 1090, 1088, 1089, 1097, 1094, 1028}},
    {10, {1013, 1033, 1046, 1060, 1073, 1100, 1103, 1098, 1095, 1091}},
    {11, {1012, 1032, 1045, 1059, 1072, 1101, 1102, 1099, 1096, 1093, 1092}},
    {10, {1011, 1031, 1044, 1058, 1071, 1085, 1115, 1112, 1108, 1104}},
    {11, {1010, 1030, 1056, 1069, 1082, 1084, 1120, 1116, 1113, 1109, 1105}},
    {8, {1022, 1029, 1083, 1119, 1117, 1114, 1110, 1106}},
    {3, {1118, 1111, 1107}},
}};

// ---- Derived tables ----

constexpr uint8_t PreviewPositionOf(uint16_t controlId) {
  for (int pos = 0; pos < kPreviewKeyCount; ++pos) {
    if (kPreviewOrder[pos] == controlId) return static_cast<uint8_t>(pos);
  }
  return kNoKey;
}

// Preview position of each grid cell, kNoKey for an empty cell.
inline constexpr auto kGridPositions = [] {
  std::array<std::array<uint8_t, kGridColumns>, kGridRows> grid{};
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const uint16_t id = kKeyGrid[row][column];
      grid[row][column] = id == 0 ? kNoKey : PreviewPositionOf(id);
    }
  }
  return grid;
}();

struct PreviewKey {
  uint16_t controlId;
  uint8_t slot;    // index of the key's per-key preview values
  uint8_t row;     // grid row
  uint8_t column;  // grid column; the right one of a two-cell key
  uint8_t ring;    // effect 18's ring
};

// The keys in preview order with their places. Effects that colour columns walk the columns
// from left to right, so a two-cell key ends a tick with the colour of its right-hand cell;
// each key is given that one colour.
inline constexpr std::array<PreviewKey, kPreviewKeyCount> kPreviewKeys = [] {
  std::array<PreviewKey, kPreviewKeyCount> keys{};
  for (int pos = 0; pos < kPreviewKeyCount; ++pos) {
    const int slot = KeySlotOfButton(kPreviewOrder[pos]);
    keys[pos] = {kPreviewOrder[pos], static_cast<uint8_t>(slot < 0 ? kNoKey : slot), kNoKey, kNoKey,
                 kNoKey};
  }
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const uint8_t pos = kGridPositions[row][column];
      if (pos == kNoKey) continue;
      keys[pos].row = static_cast<uint8_t>(row);
      keys[pos].column = static_cast<uint8_t>(column);
    }
  }
  for (int ring = 0; ring < static_cast<int>(kRings.size()); ++ring) {
    for (int i = 0; i < kRings[ring].count; ++i) {
      const uint8_t pos = PreviewPositionOf(kRings[ring].keys[i]);
      if (pos != kNoKey) keys[pos].ring = static_cast<uint8_t>(ring);
    }
  }
  return keys;
}();

constexpr bool EveryPreviewKeyIsPlaced() {
  for (const PreviewKey& key : kPreviewKeys) {
    if (key.slot >= kGKeySlot || key.row == kNoKey || key.ring == kNoKey) return false;
  }
  return true;
}
static_assert(EveryPreviewKeyIsPlaced(), "a preview key lacks a slot, a grid cell or a ring");

// Key slot of a key button of the preview, for the tables of effect 14.
constexpr uint8_t PreviewSlotOf(uint16_t controlId) {
  const uint8_t pos = PreviewPositionOf(controlId);
  return pos == kNoKey ? kNoKey : kPreviewKeys[pos].slot;
}

struct SlotGroup {
  uint8_t count;
  std::array<uint8_t, 6> keySlots;  // not "slots": Qt reserves the word
};

inline constexpr std::array<SlotGroup, 20> kScriptStepSlots = [] {
  std::array<SlotGroup, 20> steps{};
  for (int n = 0; n < 20; ++n) {
    steps[n].count = kScriptSteps[n].count;
    for (int i = 0; i < kScriptSteps[n].count; ++i) {
      steps[n].keySlots[i] = PreviewSlotOf(kScriptSteps[n].keys[i]);
    }
  }
  return steps;
}();

inline constexpr std::array<std::array<uint8_t, 2>, 16> kScriptPairSlots = [] {
  std::array<std::array<uint8_t, 2>, 16> pairs{};
  for (int n = 0; n < 16; ++n) {
    pairs[n] = {PreviewSlotOf(kScriptPairs[n][0]), PreviewSlotOf(kScriptPairs[n][1])};
  }
  return pairs;
}();

constexpr bool ScriptTablesResolve() {
  for (const SlotGroup& step : kScriptStepSlots) {
    if (step.count > step.keySlots.size()) return false;
    for (int i = 0; i < step.count; ++i) {
      if (step.keySlots[i] == kNoKey) return false;
    }
  }
  for (const auto& pair : kScriptPairSlots) {
    if (pair[0] == kNoKey || pair[1] == kNoKey) return false;
  }
  return PreviewSlotOf(kScriptWatchedKey) != kNoKey &&
         PreviewPositionOf(kScriptRippleSeed) != kNoKey &&
         PreviewSlotOf(kScriptRippleTarget) != kNoKey;
}
static_assert(ScriptTablesResolve(), "effect 14 names a key outside the preview");

}  // namespace raderu::preview
