// The application in front on a Wayland compositor with the foreign-toplevel protocol: the
// tests' own compositor sends what a desktop would (windows opening, activated, Alt+Tab
// passing over several, closing, the protocol finished, the compositor gone), and the watch
// reports it as focus changes; through AutoSwitchLink the rules then switch the profile at
// most once per focus change.
#include "app/WaylandFocusWatch.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include "../support/FakeCompositor.h"
#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "app/AutoSwitchLink.h"
#include "platform/qt/AutoSwitchStore.h"

namespace raderu::test {
namespace {

constexpr int kWaitMs = 5000;

class WaylandFocusWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(compositor.Listening());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.raderu.Raderu"));
  }

  // The focus changes the watch reported so far: the app id, or "own:" and the app id.
  static std::vector<std::string> Reported(const QSignalSpy& spy) {
    std::vector<std::string> seen;
    for (const QList<QVariant>& signal : spy) {
      const auto app = signal.at(0).value<FocusedApp>();
      const std::string id = app.ids.empty() ? "" : app.ids.front();
      seen.push_back(app.ownWindow ? "own:" + id : id);
      EXPECT_LE(app.ids.size(), 1u);
    }
    return seen;
  }

  TempDir runtime;
  ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  ScopedEnv displayEnv{"WAYLAND_DISPLAY", "wayland-test"};
  FakeCompositor compositor{runtime / "wayland-test"};
};

TEST_F(WaylandFocusWatchTest, EachActivatedToplevelIsOneFocusChange) {
  const int terminal = compositor.Open("foot", "~", true);
  WaylandFocusWatch watch;
  ASSERT_TRUE(watch.Available());
  QSignalSpy spy(&watch, &FocusWatch::FocusChanged);
  watch.Watch();  // the window in front at the start is where the user is: no change

  const int editor = compositor.Open("org.kde.kate", "notes", true);
  compositor.Activate(terminal);
  compositor.Activate(terminal);  // the same again: no change
  // Alt+Tab passing over three windows: each is reported, the switcher's settle time decides.
  const int gimp = compositor.Open("gimp");
  compositor.Activate(gimp);
  compositor.Activate(editor);
  compositor.Activate(terminal);
  compositor.Close(gimp);  // closing one not in front changes nothing
  ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 5; }, kWaitMs));
  // Nothing else arrives: the compositor's answer to a request of ours comes after all of it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.HandlesDestroyed() == 1; }, kWaitMs));
  EXPECT_EQ(Reported(spy),
            (std::vector<std::string>{"org.kde.kate", "foot", "gimp", "org.kde.kate", "foot"}));
}

TEST_F(WaylandFocusWatchTest, ThisProgramsOwnWindowIsMarkedAndNotListed) {
  compositor.Open("foot");
  compositor.Open("foot");
  compositor.Open("org.kde.kate");
  compositor.Open("io.github.raderu.Raderu");  // the program on Wayland: its desktop file name
  WaylandFocusWatch watch;
  ASSERT_TRUE(watch.Available());
  EXPECT_EQ(watch.OpenApplications(), (std::vector<std::string>{"foot", "org.kde.kate"}));
  QSignalSpy spy(&watch, &FocusWatch::FocusChanged);
  watch.Watch();
  compositor.Open("IO.GITHUB.RADERU.RADERU", "Raderu", true);
  const int xwayland = compositor.Open(QCoreApplication::applicationName().toStdString());
  compositor.Activate(xwayland);  // on Xwayland: its WM_CLASS, the application's name
  compositor.Open("", "splash", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 3; }, kWaitMs));
  const std::vector<std::string> seen = Reported(spy);
  EXPECT_EQ(seen[0], "own:IO.GITHUB.RADERU.RADERU");
  EXPECT_EQ(seen[1], "own:" + QCoreApplication::applicationName().toStdString());
  EXPECT_EQ(seen[2], "");  // no app id: no name to choose by, not this program's
  EXPECT_EQ(spy.at(2).at(0).value<FocusedApp>().ids.size(), 0u);
}

TEST_F(WaylandFocusWatchTest, NotAvailableWithoutTheManagerOrACompositor) {
  TempDir other;
  FakeCompositor plain(other / "wayland-plain", false);
  {
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", other.path().c_str());
    const ScopedEnv display("WAYLAND_DISPLAY", "wayland-plain");
    WaylandFocusWatch watch;
    EXPECT_FALSE(watch.Available());
    EXPECT_TRUE(watch.CompositorAnswered());
    EXPECT_TRUE(watch.OpenApplications().empty());
    // Offscreen there is no X11 either: the choice is a watch that is not available.
    EXPECT_FALSE(MakeFocusWatch()->Available());
  }
  const ScopedEnv display("WAYLAND_DISPLAY", "wayland-nobody");
  WaylandFocusWatch watch;
  EXPECT_FALSE(watch.Available());
  EXPECT_FALSE(watch.CompositorAnswered());
  watch.Watch();  // does nothing, and does not fail
}

TEST_F(WaylandFocusWatchTest, TheChoiceTakesTheCompositorThatOffersTheProtocol) {
  compositor.Open("foot");
  const std::unique_ptr<FocusWatch> watch = MakeFocusWatch();
  ASSERT_TRUE(watch->Available());
  EXPECT_EQ(watch->OpenApplications(), std::vector<std::string>{"foot"});
}

TEST_F(WaylandFocusWatchTest, FinishedOrGoneTheWatchEndsQuietly) {
  compositor.Open("foot", "~", true);
  WaylandFocusWatch watch;
  QSignalSpy spy(&watch, &FocusWatch::FocusChanged);
  watch.Watch();
  compositor.Finish();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.Available(); }, kWaitMs));

  WaylandFocusWatch second;
  ASSERT_TRUE(second.Available());
  second.Watch();
  compositor.Stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second.Available(); }, kWaitMs));
  // Its closed socket stays readable: it is no longer watched, or the loop would spin on it.
  const auto* readable = second.findChild<QSocketNotifier*>();
  ASSERT_NE(readable, nullptr);
  EXPECT_FALSE(readable->isEnabled());
  EXPECT_EQ(second.OpenApplications(), std::vector<std::string>{"foot"});
  EXPECT_EQ(spy.count(), 0);
}

// The whole path: the watch chosen for this desktop, the rules kept in the settings, and the
// window's side faked: which profile it was asked to switch to.
class WaylandAutoSwitchTest : public WaylandFocusWatchTest {
 protected:
  void SetUp() override {
    WaylandFocusWatchTest::SetUp();
    AutoSwitchSettings settings;
    settings.enabled = true;
    settings.fallback = 0;
    settings.rules = {{"gimp", 2}, {"org.kde.kate", 1}};
    ASSERT_TRUE(SaveAutoSwitch(settings));
  }

  AutoSwitchWindowCalls Window() {
    return {[] { return true; }, [this] { return std::optional<int>(profile); },
            [] { return false; },
            [this](int to) {
              profile = to;
              switches.push_back(to);
            }};
  }

  bool SettledAfter(AutoSwitchLink& link) {
    return QTest::qWaitFor([&] { return !link.Settling(); }, kWaitMs);
  }

  TempDir config;
  ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path().c_str()};
  int profile = 0;
  std::vector<int> switches;
};

TEST_F(WaylandAutoSwitchTest, RulesAndFallbackSwitchAtMostOncePerFocusChange) {
  const int terminal = compositor.Open("foot", "~", true);
  const int gimp = compositor.Open("gimp");
  const int kate = compositor.Open("org.kde.kate");
  AutoSwitchLink link(Window());
  ASSERT_TRUE(link.Available());
  link.Start();
  EXPECT_EQ(link.OpenApplications(), (std::vector<std::string>{"foot", "gimp", "org.kde.kate"}));

  compositor.Activate(gimp);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.Settling(); }, kWaitMs));
  ASSERT_TRUE(SettledAfter(link));
  EXPECT_EQ(switches, std::vector<int>{2});

  // Alt+Tab over kate and the terminal back to gimp: nothing on the way, nothing at the end.
  compositor.Activate(kate);
  compositor.Activate(terminal);
  compositor.Activate(gimp);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.Settling(); }, kWaitMs));
  ASSERT_TRUE(SettledAfter(link));
  EXPECT_EQ(switches, std::vector<int>{2});

  // Over gimp to kate: one switch, to kate's profile.
  compositor.Activate(terminal);
  compositor.Activate(kate);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.Settling(); }, kWaitMs));
  ASSERT_TRUE(SettledAfter(link));
  EXPECT_EQ(switches, (std::vector<int>{2, 1}));

  // An application without a rule: the fallback. This program's own window: nothing.
  compositor.Activate(terminal);
  ASSERT_TRUE(QTest::qWaitFor([&] { return switches.size() == 3; }, kWaitMs));
  EXPECT_EQ(switches.back(), 0);
  compositor.Open("io.github.raderu.Raderu", "Raderu", true);
  compositor.Activate(gimp);
  compositor.Open("io.github.raderu.Raderu", "Raderu", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.Settling(); }, kWaitMs));
  ASSERT_TRUE(SettledAfter(link));
  EXPECT_EQ(switches.size(), 3u);
}

}  // namespace
}  // namespace raderu::test
