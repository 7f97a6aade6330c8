#pragma once
// Key slots: the position of a key in the keyboard's lighting matrix of 6 rows × 21 columns
// (slot = row × 21 + column, row 0 being the function-key row), and which key button of the
// main window stands for which slot. Per-key colours and per-key preview values are indexed
// by slot.
#include <array>
#include <cstdint>
#include <span>

namespace raderu {

inline constexpr int kKeySlotCount = 126;
inline constexpr int kFnKeySlot = 110;
inline constexpr int kGKeySlot = 125;  // every G-key button shares it
inline constexpr uint16_t kFnButtonId = 1174;

struct KeySlotEntry {
  uint8_t slot;
  uint16_t controlId;
};

// The 104 main key buttons and Fn, in slot order. Slots missing here belong to no button.
inline constexpr std::array<KeySlotEntry, 105> kKeySlotTable{{
    {0, 1022},   {1, 1010},   {2, 1011},   {3, 1012},   {4, 1013},   {5, 1014},   {6, 1015},
    {7, 1023},   {8, 1024},   {9, 1025},   {10, 1026},  {11, 1027},  {12, 1028},  {14, 1091},
    {15, 1092},  {16, 1093},  {21, 1029},  {22, 1030},  {23, 1031},  {24, 1032},  {25, 1033},
    {26, 1034},  {27, 1035},  {28, 1036},  {29, 1037},  {30, 1038},  {31, 1039},  {32, 1040},
    {33, 1041},  {34, 1043},  {35, 1094},  {36, 1095},  {37, 1096},  {38, 1104},  {39, 1105},
    {40, 1106},  {41, 1107},  {42, 1056},  {43, 1044},  {44, 1045},  {45, 1046},  {46, 1047},
    {47, 1048},  {48, 1049},  {49, 1050},  {50, 1051},  {51, 1052},  {52, 1053},  {53, 1054},
    {54, 1055},  {55, 1042},  {56, 1097},  {57, 1098},  {58, 1099},  {59, 1108},  {60, 1109},
    {61, 1110},  {62, 1111},  {63, 1069},  {64, 1058},  {65, 1059},  {66, 1060},  {67, 1061},
    {68, 1062},  {69, 1063},  {70, 1064},  {71, 1065},  {72, 1066},  {73, 1067},  {74, 1068},
    {76, 1070},  {80, 1112},  {81, 1113},  {82, 1114},  {84, 1082},  {86, 1071},  {87, 1072},
    {88, 1073},  {89, 1074},  {90, 1075},  {91, 1076},  {92, 1077},  {93, 1078},  {94, 1079},
    {95, 1080},  {97, 1081},  {99, 1103},  {101, 1115}, {102, 1116}, {103, 1117}, {104, 1118},
    {105, 1083}, {106, 1084}, {107, 1085}, {108, 1090}, {109, 1086}, {110, 1174}, {111, 1088},
    {112, 1087}, {113, 1089}, {119, 1100}, {120, 1101}, {121, 1102}, {123, 1120}, {124, 1119},
}};

// G1–G9, all lit through slot 125.
inline constexpr std::array<uint16_t, 9> kGKeyButtonIds{1000, 1001, 1002, 1003, 1004,
                                                        1140, 1141, 1142, 1143};

// Slot of a key button: main keys and Fn by the table, G keys 125, -1 for any other control.
constexpr int KeySlotOfButton(uint16_t controlId) {
  for (const KeySlotEntry& entry : kKeySlotTable) {
    if (entry.controlId == controlId) return entry.slot;
  }
  for (uint16_t gKey : kGKeyButtonIds) {
    if (gKey == controlId) return kGKeySlot;
  }
  return -1;
}

// The key buttons standing for a slot: one main key or Fn, the nine G keys for slot 125,
// none for a slot without a button or a number outside 0–125.
std::span<const uint16_t> ButtonsAtKeySlot(int slot);

}  // namespace raderu
