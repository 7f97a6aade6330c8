/*
 * Tests CentredInside, which gives the top-left corner that centres a window in an available area.
 * On an axis where the window is larger than the area, the corner is pinned to the area's near
 * edge. For example, FitsCentred gives (1920−1040)/2 = 440 and (1080−536)/2 = 272. PanelAtTheTop
 * gives 32 + (1048−536)/2 = 288.
 */
#include "skin/WindowPlacement.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

struct PlacementCase {
  const char* name;
  QRect area;
  QSize window;
  QPoint expected;
};

// The main window is 1040×536 logical pixels.
const PlacementCase kCases[] = {
    {"FitsCentred", {0, 0, 1920, 1080}, {1040, 536}, {440, 272}},
    {"PanelAtTheTop", {0, 32, 1920, 1048}, {1040, 536}, {440, 288}},
    {"SecondScreenOnTheLeft", {-1280, 0, 1280, 1024}, {1040, 536}, {-1160, 244}},
    // Scale 2 on 1920×1080: 960×540 logical, minus a 28-pixel panel.
    {"WiderThanTheScreenAtScale2", {0, 0, 960, 512}, {1040, 536}, {0, 0}},
    {"JustFitsAtScale1Point5", {0, 0, 1280, 720}, {1040, 536}, {120, 92}},
    {"TallerOnly", {100, 50, 1200, 400}, {1040, 536}, {180, 50}},
};

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, CentredAndInsideWithTheTopLeftCornerFirst) {
  const PlacementCase& c = GetParam();
  // TallerOnly centres across, 100 + (1200−1040)/2 = 180, but the 536-pixel window is taller than
  // the 400-pixel area, so y stays at the top, 50.
  const QPoint at = CentredInside(c.area, c.window);
  EXPECT_EQ(at, c.expected);
  // Wherever the window fits, all of it is inside the area.
  if (c.window.width() <= c.area.width() && c.window.height() <= c.area.height()) {
    EXPECT_TRUE(c.area.contains(QRect(at, c.window)));
  }
  // This holds in every case, including the scale-2 one where the window fits neither way and
  // lands at 0,0.
  EXPECT_TRUE(c.area.contains(at)) << "the title row can always be grabbed";
}

// The name function puts each case's name into the test's name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacementTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace raderu
