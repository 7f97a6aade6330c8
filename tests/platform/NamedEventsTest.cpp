// The main window's named events, made on a thread of their own.
#include "platform/NamedEvents.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

TEST(NamedEvents, TheNamesAreNumberedFromOneWithTwoDigitsAtLeast) {
  EXPECT_EQ(NamedEventName(1), "Raderu_Event_Main_01");
  EXPECT_EQ(NamedEventName(208), "Raderu_Event_Main_208");
}

// The names are the same for every process of the machine; other test programs running beside
// this one make and remove them too, so only this object's own count is looked at.
TEST(NamedEvents, MadeInTheBackgroundTheyAreAllThereWhenCounted) {
  NamedEvents events;
  events.CreateInBackground();
  EXPECT_EQ(events.Count(), kNamedEventCount);
  events.Close();
  EXPECT_EQ(events.Count(), 0);
}

// An end that comes while they are still being made waits for them, then removes them all:
// none is left behind for the machine.
TEST(NamedEvents, ClosedWhileBeingMadeWaitsAndRemovesThemAll) {
  for (int round = 0; round < 5; ++round) {
    NamedEvents events;
    events.CreateInBackground();
    events.Close();
    EXPECT_EQ(events.Count(), 0);
  }
  NamedEvents destroyedWhileMaking;
  destroyedWhileMaking.CreateInBackground();
}

}  // namespace
}  // namespace raderu
