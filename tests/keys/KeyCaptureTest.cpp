// The key setting dialog's capture rule and its placement next to the clicked key.
#include <gtest/gtest.h>

#include "keys/KeyCapture.h"

namespace raderu {
namespace {

// Each row feeds DecideCapture one key event. Going by the labels, the fields are: the key,
// release, auto-repeat, whether the keyboard rather than the mouse is checked and, where given,
// whether the field still captures. The table keeps these rules: releases and repeats of ordinary
// keys are swallowed, and Print Screen is taken on its release. The Windows and Menu keys are
// taken even in mouse mode. Once capture has ended, focus and navigation keys pass on while B is
// still taken.
TEST(KeyCapture, WhatTheSingleKeyViewTakes) {
  const struct {
    const char* what;
    CaptureInput input;
    CaptureVerdict verdict;
  } cases[] = {
      {"fresh press of B", {0x30, false, false, true}, CaptureVerdict::kTake},
      {"release of B", {0x30, true, false, true}, CaptureVerdict::kSwallow},
      {"auto-repeat of B", {0x30, false, true, true}, CaptureVerdict::kSwallow},
      {"B while mouse is checked", {0x30, false, false, false}, CaptureVerdict::kSwallow},
      {"Print Screen release only", {0x137, true, false, true}, CaptureVerdict::kTake},
      {"Print Screen while mouse is checked", {0x137, true, false, false}, CaptureVerdict::kTake},
      {"Volume Up", {0x130, false, false, true}, CaptureVerdict::kPassOn},
      {"no key", {0, false, false, true}, CaptureVerdict::kPassOn},
      {"left Windows while mouse is checked", {0x15B, false, false, false}, CaptureVerdict::kTake},
      {"right Windows release", {0x15C, true, false, false}, CaptureVerdict::kTake},
      {"Menu while mouse is checked", {0x15D, false, false, false}, CaptureVerdict::kTake},
      {"Tab while capturing", {0x00F, false, false, true, true}, CaptureVerdict::kTake},
      {"Escape while capturing", {0x001, false, false, true, true}, CaptureVerdict::kTake},
      {"Tab after the capture", {0x00F, false, false, true, false}, CaptureVerdict::kPassOn},
      {"Shift after the capture", {0x02A, false, false, true, false}, CaptureVerdict::kPassOn},
      {"Escape after the capture", {0x001, false, false, true, false}, CaptureVerdict::kPassOn},
      {"Down after the capture", {0x150, false, false, true, false}, CaptureVerdict::kPassOn},
      {"keypad Enter after the capture",
       {0x11C, false, false, true, false},
       CaptureVerdict::kPassOn},
      {"B after the capture", {0x30, false, false, true, false}, CaptureVerdict::kTake},
      {"Tab in mouse mode", {0x00F, false, false, false, false}, CaptureVerdict::kPassOn},
      {"B in mouse mode", {0x30, false, false, false, false}, CaptureVerdict::kSwallow},
      {"left Windows after the capture", {0x15B, false, false, true, false}, CaptureVerdict::kTake},
  };
  // The label streamed after each check names the row that failed.
  for (const auto& c : cases) EXPECT_EQ(DecideCapture(c.input), c.verdict) << c.what;
}

// Screen and key rects read as left, top, right, bottom. On a 1600 by 1000 screen, a 600 by 460
// dialog beside a key at 1500..1540 by 900..940 gives x = 1500 − 600 = 900 and y = 900 − 460 =
// 440, which is left of and above the key.
TEST(KeyCapture, PlacementNearEachCornerOfTheScreen) {
  const ScreenRect screen{0, 0, 1600, 1000};
  const int w = 600, h = 460;
  const struct {
    const char* where;
    ScreenRect key;
    ScreenPoint at;
  } cases[] = {
      {"top left: right and below", {100, 100, 140, 140}, {140, 140}},
      {"bottom left: right and above", {100, 900, 140, 940}, {140, 440}},
      {"top right: left and below", {1500, 100, 1540, 140}, {900, 140}},
      {"bottom right: left and above", {1500, 900, 1540, 940}, {900, 440}},
      {"no room anywhere: right and below", {700, 400, 740, 440}, {740, 440}},
  };
  // Each of these corner cases fits the dialog on one side; for example, 740 + 600 = 1340 fits
  // within 1600 and 440 + 460 = 900 fits within 1000, so the dialog goes right and below.
  for (const auto& c : cases)
    EXPECT_EQ(PlaceNextToKey(c.key, w, h, screen, false), c.at) << c.where;
  // The last argument centres the dialog on the screen: (1600 − 600) / 2 = 500 and (1000 − 460) /
  // 2 = 270.
  EXPECT_EQ(PlaceNextToKey({1500, 900, 1540, 940}, w, h, screen, true), (ScreenPoint{500, 270}));
  // A dialog larger than the room beside the key (scale 2): pulled inside the screen, its top
  // left corner first when it is larger than the screen itself.
  EXPECT_EQ(PlaceNextToKey({700, 400, 740, 440}, 1400, 900, screen, false),
            (ScreenPoint{200, 100}));
  // A height of 1120 exceeds the 1000-high screen, so the top edge wins and y is 0; the width of
  // 1400 still fits, so x = 1600 − 1400 = 200.
  EXPECT_EQ(PlaceNextToKey({700, 400, 740, 440}, 1400, 1120, screen, false), (ScreenPoint{200, 0}));
  // Too large both ways: both coordinates clamp to the screen's top left. The area starting at 60,
  // 30 centres within its 1540 by 970 size: 60 + 470 = 530 and 30 + 255 = 285.
  EXPECT_EQ(PlaceNextToKey({700, 400, 740, 440}, 1800, 1120, screen, true), (ScreenPoint{0, 0}));
  // A screen area that does not start at 0 (a panel on the left or top).
  EXPECT_EQ(PlaceNextToKey({100, 100, 140, 140}, w, h, {60, 30, 1600, 1000}, true),
            (ScreenPoint{530, 285}));
}

}  // namespace
}  // namespace raderu
