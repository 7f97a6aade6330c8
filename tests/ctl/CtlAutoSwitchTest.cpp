// radeructl auto-switch: the rules the window switches profiles by, in the program's
// settings file of the test's own config folder; no keyboard is involved.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "../support/FakeCompositor.h"
#include "../support/TempDir.h"
#include "CtlFixture.h"

namespace raderu::test {
namespace {

class CtlAutoSwitch : public CtlTest {
 protected:
  std::string SettingsText() const {
    std::ifstream file(home / "config" / "Dedaziz.conf");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(CtlAutoSwitch, RulesRoundTripThroughTheSettings) {
  ChildResult r = Run({"auto-switch", "list"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out,
            "auto-switch: off\nthis desktop: no graphical session here, not available\n"
            "other applications: leave the profile as it is\n");

  for (const std::vector<std::string>& change : {std::vector<std::string>{"add", "Gimp", "3"},
                                                 {"add", "org.kde.kate", "1"},
                                                 {"add", "GIMP", "2"},
                                                 {"fallback", "1"},
                                                 {"on"}}) {
    std::vector<std::string> arguments{"auto-switch"};
    arguments.insert(arguments.end(), change.begin(), change.end());
    r = Run(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(Holds(SettingsText(), "[AutoSwitch]")) << SettingsText();

  r = Run({"--json", "auto-switch", "list"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_TRUE((*doc)["enabled"].boolean);
  EXPECT_EQ((*doc)["fallback"].number, 1);
  ASSERT_EQ((*doc)["rules"].Size(), 2u);
  EXPECT_EQ((*doc)["rules"][0]["app"].text, "Gimp");  // changed, with its first spelling
  EXPECT_EQ((*doc)["rules"][0]["profile"].number, 2);
  EXPECT_EQ((*doc)["rules"][1]["app"].text, "org.kde.kate");
  EXPECT_EQ((*doc)["rules"][1]["profile"].number, 1);

  ASSERT_EQ(Run({"auto-switch", "remove", "gimp"}).exitCode, 0);
  ASSERT_EQ(Run({"auto-switch", "fallback", "none"}).exitCode, 0);
  ASSERT_EQ(Run({"auto-switch", "off"}).exitCode, 0);
  r = Run({"auto-switch", "list"});
  EXPECT_EQ(r.out,
            "auto-switch: off\nthis desktop: no graphical session here, not available\n"
            "other applications: leave the profile as it is\norg.kde.kate: profile 1\n");
  r = Run({"--json", "auto-switch", "list"});
  const auto off = ParseJson(r.out);
  ASSERT_TRUE(off) << r.out;
  EXPECT_EQ((*off)["fallback"].kind, JsonValue::Kind::kNull);
}

// The desktop itself is asked: a Wayland compositor of the test's own that announces the
// foreign-toplevel manager or not, one that never answers, an X display with no server.
TEST_F(CtlAutoSwitch, ListSaysWhetherThisDesktopSupportsIt) {
  TempDir runtime;
  FakeCompositor offering(runtime / "wayland-yes");
  FakeCompositor plain(runtime / "wayland-no", false);
  ASSERT_TRUE(offering.Listening() && plain.Listening());
  const std::string folder = "XDG_RUNTIME_DIR=" + runtime.path().string();

  ChildResult r = Run({"auto-switch", "list"}, {folder, "WAYLAND_DISPLAY=wayland-yes"});
  EXPECT_TRUE(Holds(r.out, "this desktop: Wayland (foreign-toplevel), supported\n")) << r.out;
  r = Run({"--json", "auto-switch", "list"}, {folder, "WAYLAND_DISPLAY=wayland-yes"});
  auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_TRUE((*doc)["supported"].boolean);
  EXPECT_TRUE((*doc)["available"].boolean);
  EXPECT_EQ((*doc)["kind"].text, "wayland-foreign-toplevel");

  // Without the manager Xwayland's X11 does not count: it sees the X11 windows only, and
  // there is no X server at this display anyway.
  r = Run({"auto-switch", "list"}, {folder, "WAYLAND_DISPLAY=wayland-no", "DISPLAY=:97"});
  EXPECT_TRUE(Holds(r.out,
                    "this desktop: Wayland without the foreign-toplevel protocol, not available "
                    "on this desktop\n"))
      << r.out;
  r = Run({"--json", "auto-switch", "list"}, {folder, "WAYLAND_DISPLAY=wayland-no"});
  doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["supported"].kind, JsonValue::Kind::kBool);
  EXPECT_FALSE((*doc)["supported"].boolean);
  EXPECT_FALSE((*doc)["available"].boolean);
  EXPECT_EQ((*doc)["kind"].text, "none");

  r = Run({"auto-switch", "list"}, {"DISPLAY=:97"});
  EXPECT_TRUE(Holds(r.out,
                    "this desktop: X11 without a window manager that names the active window, "
                    "not available on this desktop\n"))
      << r.out;
}

TEST_F(CtlAutoSwitch, ADesktopThatDoesNotAnswerDoesNotHangTheList) {
  TempDir runtime;
  // A socket that takes the connection (the kernel's backlog) and never answers.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (runtime / "wayland-hung").string();
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(hung, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(hung, 4), 0);
  const ChildResult r =
      Run({"--json", "auto-switch", "list"},
          {"XDG_RUNTIME_DIR=" + runtime.path().string(), "WAYLAND_DISPLAY=wayland-hung"});
  ::close(hung);
  ASSERT_EQ(r.exitCode, 0) << r.errors;  // -1 when it overran its time and was killed
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_FALSE((*doc)["supported"].boolean);
}

TEST_F(CtlAutoSwitch, AnXServerThatDoesNotAnswerDoesNotHangTheList) {
  // An X display over TCP (port 6000 + display number) whose server takes the connection and
  // never answers the greeting; the first free display number of 40-63 is used.
  const int hung = ::socket(AF_INET, SOCK_STREAM, 0);
  int display = 40;
  for (; display < 64; ++display) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + display));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(hung, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) break;
  }
  if (display == 64 || ::listen(hung, 4) != 0) {
    ::close(hung);
    GTEST_SKIP() << "no free X display port on this machine";
  }
  const ChildResult r =
      Run({"--json", "auto-switch", "list"}, {"DISPLAY=127.0.0.1:" + std::to_string(display)});
  ::close(hung);
  ASSERT_EQ(r.exitCode, 0) << r.errors;  // -1 when it overran its time and was killed
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_FALSE((*doc)["supported"].boolean);
  EXPECT_EQ((*doc)["kind"].text, "none");
}

TEST_F(CtlAutoSwitch, ChangesThatCannotBeMadeAreRefusedAndChangeNothing) {
  ASSERT_EQ(Run({"auto-switch", "add", "kate", "2"}).exitCode, 0);
  const std::string before = SettingsText();
  ChildResult r = Run({"auto-switch", "remove", "gimp"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "there is no rule for \"gimp\"")) << r.errors;
  r = Run({"auto-switch", "add", std::string(300, 'a'), "1"});
  EXPECT_EQ(r.exitCode, 1);
  r = Run({"auto-switch", "add", "kate", "4"});
  EXPECT_EQ(r.exitCode, 1);
  r = Run({"auto-switch", "add", "kate"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(SettingsText(), before);
}

}  // namespace
}  // namespace raderu::test
