// radeructl's question to the desktop: whether it tells the window in front, answered by
// the tests' own compositor, and never waited for longer than asked.
#include "platform/desktop/FocusDesktopProbe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "../support/FakeCompositor.h"
#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"

namespace raderu::test {
namespace {

// A socket that takes connections (the kernel's backlog) but never answers: a compositor
// that hangs.
class DeadSocket {
 public:
  explicit DeadSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(fd_, 4) == 0;
  }
  ~DeadSocket() { ::close(fd_); }
  bool Listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

TEST(FocusDesktopProbe, AWaylandCompositorSupportsItWhenItAnnouncesTheManager) {
  TempDir runtime;
  FakeCompositor offering(runtime / "wayland-yes");
  FakeCompositor plain(runtime / "wayland-no", false);
  DeadSocket dead(runtime / "wayland-dead");
  ASSERT_TRUE(offering.Listening() && plain.Listening() && dead.Listening());
  const char* folder = runtime.path().c_str();
  EXPECT_EQ(AskWayland("wayland-yes", folder, 5000), WaylandAnswer::kWithManager);
  EXPECT_EQ(AskWayland("wayland-no", folder, 5000), WaylandAnswer::kWithoutManager);
  EXPECT_EQ(AskWayland("wayland-gone", folder, 5000), WaylandAnswer::kNoCompositor);
  EXPECT_EQ(AskWayland(nullptr, folder, 5000), WaylandAnswer::kNoCompositor);
  // Returns after the time given, no hang: a compositor that does not answer is none.
  EXPECT_EQ(AskWayland("wayland-dead", folder, 200), WaylandAnswer::kNoCompositor);

  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", folder);
  const ScopedEnv noX("DISPLAY", nullptr);
  {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-yes");
    EXPECT_EQ(ProbeFocusDesktop(5000), FocusDesktop::kWaylandForeignToplevel);
  }
  {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-no");
    EXPECT_EQ(ProbeFocusDesktop(5000), FocusDesktop::kNone);
  }
}

TEST(FocusDesktopProbe, AWaylandCompositorThatAnswersDecidesAlone) {
  struct Case {
    WaylandAnswer wayland;
    bool x11;
    FocusDesktop chosen;
  } cases[] = {
      {WaylandAnswer::kWithManager, false, FocusDesktop::kWaylandForeignToplevel},
      {WaylandAnswer::kWithManager, true, FocusDesktop::kWaylandForeignToplevel},
      // GNOME on Wayland: Xwayland's _NET_ACTIVE_WINDOW does not count.
      {WaylandAnswer::kWithoutManager, true, FocusDesktop::kNone},
      {WaylandAnswer::kWithoutManager, false, FocusDesktop::kNone},
      {WaylandAnswer::kNoCompositor, true, FocusDesktop::kX11},
      {WaylandAnswer::kNoCompositor, false, FocusDesktop::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseFocusDesktop(c.wayland, c.x11), c.chosen)
        << static_cast<int>(c.wayland) << " " << c.x11;
  }
}

TEST(FocusDesktopProbe, AnX11DisplayThatIsNotThereIsNone) {
  EXPECT_FALSE(X11KeepsActiveWindow(nullptr, 1000));
  EXPECT_FALSE(X11KeepsActiveWindow("", 1000));
  EXPECT_FALSE(X11KeepsActiveWindow(":97", 1000));  // no X server answers there
}

TEST(FocusDesktopProbe, Names) {
  EXPECT_STREQ(FocusDesktopName(FocusDesktop::kX11), "x11");
  EXPECT_STREQ(FocusDesktopName(FocusDesktop::kWaylandForeignToplevel), "wayland-foreign-toplevel");
  EXPECT_STREQ(FocusDesktopName(FocusDesktop::kNone), "none");
}

}  // namespace
}  // namespace raderu::test
