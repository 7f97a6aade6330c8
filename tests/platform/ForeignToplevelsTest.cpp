// The compositor's toplevel list over the wlr foreign-toplevel protocol, spoken for real with
// the tests' own compositor on a socket in a private folder: which toplevel becomes
// activated, which applications are open, and input no desktop should send.
#include "platform/desktop/ForeignToplevels.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../support/FakeCompositor.h"
#include "../support/TempDir.h"

namespace raderu::test {
namespace {

constexpr int kAnswerMs = 5000;

class ForeignToplevelsTest : public testing::Test {
 protected:
  std::unique_ptr<ForeignToplevels> Connect() {
    auto toplevels = ForeignToplevels::Connect("wayland-test", runtime.path().c_str(), kAnswerMs);
    if (toplevels) {
      toplevels->activated = [this](const std::string& appId) { activations.push_back(appId); };
    }
    return toplevels;
  }

  // Reads what the compositor sent until `done` holds; every call above has been sent when it
  // returned, so this waits only for the socket.
  static bool ReadUntil(ForeignToplevels& toplevels, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!toplevels.Dispatch()) return done();
      pollfd ready{toplevels.Fd(), POLLIN, 0};
      ::poll(&ready, 1, 50);
    }
    return true;
  }

  TempDir runtime;
  FakeCompositor compositor{runtime / "wayland-test"};
  std::vector<std::string> activations;
};

TEST_F(ForeignToplevelsTest, ActivationsAreReportedAtDoneAndOnlyWhenTheyChange) {
  ASSERT_TRUE(compositor.Listening());
  const int firefox = compositor.Open("firefox", "Mozilla Firefox", true);
  auto toplevels = Connect();
  ASSERT_TRUE(toplevels);
  // The windows open at the start came with the connection; the one in front is known.
  EXPECT_EQ(toplevels->AppIds(), std::vector<std::string>{"firefox"});
  ASSERT_NE(toplevels->ActivatedAppId(), nullptr);
  EXPECT_EQ(*toplevels->ActivatedAppId(), "firefox");
  activations.clear();

  const int kate = compositor.Open("org.kde.kate", "notes.txt", true);
  ASSERT_TRUE(ReadUntil(*toplevels, [&] { return activations.size() == 1; }));
  compositor.Activate(firefox);
  compositor.Activate(firefox);               // the state again, unchanged: not a focus change
  compositor.Rename(firefox, "firefox-esr");  // the app id of the one in front changes
  compositor.Activate(kate);
  ASSERT_TRUE(ReadUntil(*toplevels, [&] { return activations.size() == 4; }));
  EXPECT_EQ(activations,
            (std::vector<std::string>{"org.kde.kate", "firefox", "firefox-esr", "org.kde.kate"}));
  EXPECT_EQ(toplevels->AppIds(), (std::vector<std::string>{"firefox-esr", "org.kde.kate"}));
}

TEST_F(ForeignToplevelsTest, ClosedToplevelsAreLetGoAndLeaveTheList) {
  const int first = compositor.Open("foot");
  compositor.Open("foot");  // a second window of the same application: listed once
  const int third = compositor.Open("gimp");
  auto toplevels = Connect();
  ASSERT_TRUE(toplevels);
  EXPECT_EQ(toplevels->AppIds(), (std::vector<std::string>{"foot", "gimp"}));
  compositor.Close(third);
  compositor.Close(first);
  ASSERT_TRUE(ReadUntil(*toplevels, [&] { return compositor.HandlesDestroyed() == 2; }));
  EXPECT_EQ(toplevels->AppIds(), std::vector<std::string>{"foot"});
  EXPECT_TRUE(activations.empty());
}

TEST_F(ForeignToplevelsTest, FinishedAndAGoneCompositorEndTheWatchWithoutHarm) {
  compositor.Open("foot", "shell", true);
  auto toplevels = Connect();
  ASSERT_TRUE(toplevels);
  EXPECT_TRUE(toplevels->Watching());
  compositor.Finish();
  ASSERT_TRUE(ReadUntil(*toplevels, [&] { return !toplevels->Watching(); }));
  EXPECT_EQ(toplevels->AppIds(), std::vector<std::string>{"foot"});

  auto second = Connect();
  ASSERT_TRUE(second);
  compositor.Stop();
  EXPECT_TRUE(ReadUntil(*second, [&] { return !second->Dispatch(); }));
  EXPECT_FALSE(second->Watching());
  EXPECT_FALSE(second->Dispatch());  // read again after the end: still nothing, no crash
}

TEST_F(ForeignToplevelsTest, MalformedInputIsBounded) {
  const int window = compositor.Open("foot");
  auto toplevels = Connect();
  ASSERT_TRUE(toplevels);
  compositor.Rename(window, std::string(3000, 'x'));  // near the longest message there is
  // A state array of 6 bytes: the whole entry "activated" counts, the 2 bytes after it do not.
  compositor.SendStateBytes(window, {2, 0, 0, 0, 2, 0});
  ASSERT_TRUE(ReadUntil(*toplevels, [&] { return activations.size() == 1; }));
  EXPECT_EQ(activations[0], std::string(kLongestAppId, 'x'));
  // States nobody knows, and a half entry, are no activation.
  compositor.SendStateBytes(window, {0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 2});
  compositor.Rename(window, "foot");
  ASSERT_TRUE(ReadUntil(*toplevels,
                        [&] { return toplevels->AppIds() == std::vector<std::string>{"foot"}; }));
  EXPECT_EQ(toplevels->ActivatedAppId(), nullptr);
  EXPECT_EQ(activations.size(), 1u);
}

TEST(BoundedAppId, CutsAtACharacterBoundary) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"org.kde.kate", "org.kde.kate"},
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'a'), std::string(255, 'a')},
      // 253 bytes, then a character of three: it does not fit whole and is left out.
      {std::string(253, 'a') + euro, std::string(253, 'a')},
      {std::string(252, 'a') + euro + "b", std::string(252, 'a') + euro},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundedAppId(c.in.c_str()), c.out) << c.in.size();
  EXPECT_EQ(BoundedAppId(nullptr), "");
}

TEST(ForeignToplevelsConnect, NothingWithoutTheManagerOrWithoutACompositor) {
  TempDir runtime;
  FakeCompositor plain(runtime / "wayland-plain", false);
  ASSERT_TRUE(plain.Listening());
  EXPECT_FALSE(ForeignToplevels::Connect("wayland-plain", runtime.path().c_str(), kAnswerMs));
  EXPECT_FALSE(ForeignToplevels::Connect("wayland-none", runtime.path().c_str(), kAnswerMs));
  EXPECT_FALSE(ForeignToplevels::Connect(nullptr, runtime.path().c_str(), kAnswerMs));
  EXPECT_FALSE(ForeignToplevels::Connect("wayland-plain", nullptr, kAnswerMs));
  // An absolute WAYLAND_DISPLAY names the socket itself.
  FakeCompositor offering(runtime / "wayland-1");
  EXPECT_TRUE(ForeignToplevels::Connect((runtime / "wayland-1").c_str(), nullptr, kAnswerMs));
}

}  // namespace
}  // namespace raderu::test
