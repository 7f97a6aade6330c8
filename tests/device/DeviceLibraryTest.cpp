/*
 * Tests how the device-service library is loaded and how a link behaves when it has no usable
 * keyboard. Loading a path gives a LinkLoadResult and fills a LinkFunctions table. A failed load
 * leaves the table's Init unset, and a working library resolves all twelve entry points. The fakes
 * sit next to the test executable, and the real libZurazid.so is pointed at a virtual keyboard
 * file through ZURAZID_VIRTUAL. CDeviceLink is checked on a library that refuses writes and on one
 * that was never loaded; both cases must return at once instead of waiting for an answer.
 */
#include "device/DeviceLibrary.h"

#include <gtest/gtest.h>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "device/DeviceLink.h"
#include "platform/ExeFolder.h"

namespace raderu {
namespace {

// Resolves against the executable's folder so the loader gets an absolute path; a bare name is
// refused with kPathNotAbsolute, as the second case shows.
std::filesystem::path BinFile(const char* name) {
  return ExecutableFolder() / name;
}

TEST(DeviceLibrary, LoadingFailuresAreResultsTheCallerSees) {
  test::TempDir dir;
  // The file exists and has a library's name but is text, so its load ends in kLibraryUnloadable
  // rather than kLibraryMissing.
  test::WriteFile(dir / "libNotALibrary.so", "this is text, not a shared library");
  struct Case {
    std::filesystem::path path;
    LinkLoadResult expected;
  };
  // Init results of zero and of a negative number both count as failure; only the default positive
  // result lets a fake reach kReady.
  const Case cases[] = {
      {dir / "libZurazid.so", LinkLoadResult::kLibraryMissing},
      {"libZurazid.so", LinkLoadResult::kPathNotAbsolute},  // never a search path
      {dir.path(), LinkLoadResult::kLibraryMissing},        // a folder is no library
      {dir / "libNotALibrary.so", LinkLoadResult::kLibraryUnloadable},
      {BinFile("libFakeLinkWithoutName.so"), LinkLoadResult::kNameMissing},
      {BinFile("libFakeLinkInitZero.so"), LinkLoadResult::kInitFailed},
      {BinFile("libFakeLinkInitNegative.so"), LinkLoadResult::kInitFailed},
  };
  for (const Case& c : cases) {
    LinkFunctions functions;
    EXPECT_EQ(LoadDeviceLibrary(c.path, functions), c.expected) << c.path;
    // A fresh table per case; Init staying null shows that a failed load leaves no half-filled
    // table behind.
    EXPECT_EQ(functions.Init, nullptr) << "a failed load leaves the functions unset: " << c.path;
  }
}

// Init fails, the library is unloaded again, and the file is left alone.
TEST(DeviceLibrary, TheVirtualKeyboardOfAFileThatIsNoImageIsNotReady) {
  test::TempDir dir;
  test::WriteFile(dir / "keyboard.img", "not an image");
  LinkFunctions functions;
  {
    // The variable is set only while the load runs, so the real library is pointed at a file whose
    // contents are not a keyboard image.
    const test::ScopedEnv image("ZURAZID_VIRTUAL", (dir / "keyboard.img").c_str());
    EXPECT_EQ(LoadDeviceLibrary(BinFile("libZurazid.so"), functions), LinkLoadResult::kInitFailed);
  }
  EXPECT_EQ(functions.Init, nullptr);
  // The contents are unchanged, so the failed Init did not write into the file.
  EXPECT_EQ(test::ReadFile(dir / "keyboard.img"), "not an image");
}

TEST(DeviceLibrary, ResolvesAllTwelveNamesOfAWorkingLibrary) {
  LinkFunctions f;
  // This fake defines all twelve names, because it is built without FAKE_WITHOUT_SET_FEATURE.
  ASSERT_EQ(LoadDeviceLibrary(BinFile("libFakeLinkRefusingWrites.so"), f), LinkLoadResult::kReady);
  // Each entry is cast to void* so that all twelve can be checked for null in one loop.
  const void* all[] = {reinterpret_cast<void*>(f.Debug),
                       reinterpret_cast<void*>(f.Init),
                       reinterpret_cast<void*>(f.End),
                       reinterpret_cast<void*>(f.RequestGetDeviceCount),
                       reinterpret_cast<void*>(f.DeleteRequestFromUnitId),
                       reinterpret_cast<void*>(f.DeleteRequestFromHandle),
                       reinterpret_cast<void*>(f.RequestWrite),
                       reinterpret_cast<void*>(f.RequestWriteOne),
                       reinterpret_cast<void*>(f.RequestStatusWrite),
                       reinterpret_cast<void*>(f.RequestStatusGet),
                       reinterpret_cast<void*>(f.RequestAsyncRead),
                       reinterpret_cast<void*>(f.RequestStatusSetFeature)};
  for (const void* p : all) EXPECT_NE(p, nullptr);
  // An unknown name resolves to null rather than failing the link.
  EXPECT_EQ(ResolveDeviceLibraryName(f, "NoSuchName"), nullptr);
}

// A library that claims a keyboard but refuses every write: the transaction gives -1 at
// once, without waiting for an answer.
TEST(DeviceLibrary, RefusedWriteIsResultMinusOne) {
  CDeviceLink link;
  ASSERT_EQ(link.Load(BinFile("libFakeLinkRefusingWrites.so")), LinkLoadResult::kReady);
  // Command 13 with no length or address; the checksum must be stored before the bytes are sent.
  ReportPacket request = ReportPacket::Request(13, 0, 0);
  StoreChecksum(request);
  std::array<uint8_t, 64> answer{};
  // Starts at 99 so the check below shows that a refused write resets the count to 0.
  uint32_t received = 99;
  EXPECT_EQ(link.Transact(request.bytes, answer, received), TransactResult::kWriteRefused);
  EXPECT_EQ(received, 0u);
  EXPECT_EQ(link.TestCommand(), TransactResult::kWriteRefused);
  // EnterBootMode reports a plain int, and it is 0 here rather than a TransactResult.
  EXPECT_EQ(link.EnterBootMode(), 0);
}

// A link that was never loaded reports no keyboard, and sending without an answer gives 0 instead
// of touching a library.
TEST(DeviceLibrary, UnloadedLinkSeesNoKeyboard) {
  CDeviceLink link;
  EXPECT_FALSE(link.IsKeyboardPresent());
  EXPECT_EQ(link.BeginGroup(), TransactResult::kNoKeyboard);
  EXPECT_EQ(link.SendWithoutAnswer(std::array<uint8_t, 64>{}), 0);
}

}  // namespace
}  // namespace raderu
