// main() of the tests that need an X server (Xvfb in CI): GoogleTest inside a QApplication on
// the X server named by DISPLAY. Where no X server answers (no DISPLAY, or one that nothing
// listens on) Qt falls back to the offscreen platform instead of aborting at start; every test
// then skips, saying why, and the program ends with kAllSkipped, which CTest counts as skipped
// (the test's SKIP_RETURN_CODE).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

namespace {

constexpr int kAllSkipped = 77;

bool EveryTestSkipped() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  return unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count();
}

}  // namespace

int main(int argc, char** argv) {
  // A platform the test's environment names is used as it is (and fails as it would).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    std::printf("No X server answers (DISPLAY=\"%s\"): the tests skip.\n",
                qgetenv("DISPLAY").constData());
  }
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  return result == 0 && EveryTestSkipped() ? kAllSkipped : result;
}
