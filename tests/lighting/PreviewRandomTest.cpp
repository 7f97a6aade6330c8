/*
 * Checks ClockSeededRandom against a clock function handed to its constructor. Reseeding within
 * the same clock second repeats the hue sequence, and a new second changes it. Hues stay in 0-254
 * and reach both ends of that range.
 */
#include "lighting/PreviewRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace raderu {
namespace {

// A shared clock value read by FakeClock; each test sets it before calling Reseed.
std::time_t fakeNow = 0;
std::time_t FakeClock() {
  return fakeNow;
}

std::vector<int> Hues(PreviewRandom& random, int count) {
  std::vector<int> hues;
  for (int i = 0; i < count; ++i) hues.push_back(random.NextHue());
  return hues;
}

TEST(ClockSeededRandom, ReseedingWithinOneSecondRepeatsTheHues) {
  ClockSeededRandom random(&FakeClock);
  fakeNow = 1'700'000'000;
  random.Reseed();
  const std::vector<int> first = Hues(random, 50);
  random.Reseed();
  EXPECT_EQ(Hues(random, 50), first);

  fakeNow += 1;
  random.Reseed();
  EXPECT_NE(Hues(random, 50), first);
}

TEST(ClockSeededRandom, HuesStayBelow255AndVary) {
  ClockSeededRandom random(&FakeClock);
  fakeNow = 12345;
  random.Reseed();
  std::vector<bool> seen(256, false);
  for (int hue : Hues(random, 20000)) {
    ASSERT_LT(hue, 255);
    seen[hue] = true;
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[254]);
}

}  // namespace
}  // namespace raderu
