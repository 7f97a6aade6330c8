/*
 * Sets up the program folder that radeructl runs from and runs it as a child process with an
 * environment built for the test. The folder gets a copy of the program, the device library if
 * asked for, a language file in which every text shows its key in brackets, and the user-colour
 * template. Each test's home holds the data and config folders that the child's XDG variables
 * point to, and the image file. KeyboardImage opens that image in this process through the
 * library, with ZURAZID_VIRTUAL set first. Area and WriteArea each open one for a single call and
 * end the library before they return.
 */
#include "CtlFixture.h"

#include <cstdlib>

namespace raderu::test {
namespace {

// Every text a test looks for shows its key, so a test sees that it came from the
// language file.
constexpr std::string_view kLanguageFile = R"([TEXT]
PROFILE_FORMAT_ERROR=[PROFILE_FORMAT_ERROR %s]
MAIN_PROMPT_INPORT=[MAIN_PROMPT_INPORT]
EXTRA_MACRO_TOO_LONG=[EXTRA_MACRO_TOO_LONG]
EXTRA_PROFILE_SPACE_TIGHT=[EXTRA_PROFILE_SPACE_TIGHT]
MAIN_NO_DEVICE_PROMPT=[MAIN_NO_DEVICE_PROMPT]
MAIN_DEFAULT_MATRIX_PROMPT=[MAIN_DEFAULT_MATRIX_PROMPT]
PROFILE_1=[Profile 1]
PROFILE_2=[Profile 2]
PROFILE_3=[Profile 3]
UNKNOWN_KEY=[Key 0x%03X]
MACRO_NEW_PREFIX="Macro "
IDS_KEYBOARD_A=[A]
IDS_KEYBOARD_B=[B]
IDS_KEYBOARD_LCTRL=[Left Ctrl]
MEDIA_V_ADD_7=[Volume up]
FUNC_KEY_DESC3=[Next effect]
[MODE]
1=[Wave]
6=[Static]
7=[Glow]
17=[Blocks]
20=[Custom]
)";

// The user-colour template: "--defaults" copies it over the profile's file.
constexpr std::string_view kColourTemplate = "[PRESENTMODE]\nmode=0\n[Mode0]\n0=1,2,3,1\n";

// The list is built from scratch: of this process's variables, only the sanitizer options are
// copied in, so the child sees the test's home and a fixed LANG.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& home) {
  std::vector<std::string> environment = {
      "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
      "XDG_CONFIG_HOME=" + (home / "config").string(), "LANG=en_US.UTF-8"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

}  // namespace

// copy_file with default options fails if the target already exists, so the folder must be new.
void MakeProgramFolder(const std::filesystem::path& folder, bool withLibrary) {
  std::filesystem::create_directories(folder / "Skins");
  std::filesystem::copy_file(RADERUCTL_EXECUTABLE, folder / "radeructl");
  if (withLibrary) std::filesystem::copy_file(ZURAZID_LIBRARY, folder / "libZurazid.so");
  WriteFile(folder / "Lang0409.ini", kLanguageFile);
  WriteFile(folder / "Skins" / "UserDengColor_3.userd", kColourTemplate);
}

// The function-local statics are made only on the first call, and their start-up is safe across
// threads. The folder lives until the test program exits.
const std::filesystem::path& SharedProgramFolder() {
  static TempDir folder;
  static const bool made = [] {
    MakeProgramFolder(folder.path(), true);
    return true;
  }();
  (void)made;
  return folder.path();
}

// virtualImage_ comes before link_ among the members, so the variable is set before Load reads it.
// Controls can be resolved only after a successful load, and the units are opened last.
KeyboardImage::KeyboardImage(const std::filesystem::path& image)
    : virtualImage_("ZURAZID_VIRTUAL", image.c_str()) {
  EXPECT_EQ(link_.Load(DeviceLibraryPath()), LinkLoadResult::kReady);
  controls_.ResolveFrom(link_);
  link_.OpenUnits();
}

KeyboardImage::~KeyboardImage() {
  if (controls_.WaitIdle != nullptr) {
    // Waits for idle before ending the library, so that a change still in progress is finished
    // first; this runs only if WaitIdle was resolved.
    EXPECT_EQ(controls_.WaitIdle(5000), 1) << "the keyboard did not become idle";
  }
  link_.EndLibrary();
  link_.WaitForNotificationThreads();
}

CtlTest::CtlTest() {
  // These are the folders that ChildEnvironment names. SharedProgramFolder is called here so the
  // folder exists before the first run.
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_directories(home / "config");
  SharedProgramFolder();
}

ChildResult CtlTest::RunFrom(const std::filesystem::path& folder,
                             const std::vector<std::string>& arguments,
                             const std::vector<std::string>& extraEnvironment) const {
  std::vector<std::string> environment = ChildEnvironment(home.path());
  for (const std::string& extra : extraEnvironment) {
    // A variable given again replaces the one set above (the first of a name would win).
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(extra);
  }
  return RunChild(folder / "radeructl", arguments, environment, home.path(), kChildLimit);
}

ChildResult CtlTest::Run(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) const {
  return RunFrom(SharedProgramFolder(), arguments, extraEnvironment);
}

ChildResult CtlTest::RunVirtual(const std::vector<std::string>& arguments) const {
  std::vector<std::string> all = {"--virtual", Image().string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return Run(all);
}

// The returned bytes are copied out before the KeyboardImage destructor waits for idle and ends
// the library.
std::vector<uint8_t> CtlTest::Area(int32_t area, uint32_t offset, uint32_t size) const {
  KeyboardImage keyboard(Image());
  return keyboard->Area(area, offset, size);
}

void CtlTest::WriteArea(int32_t area, uint32_t offset, std::vector<uint8_t> bytes) const {
  KeyboardImage keyboard(Image());
  // WriteArea answers with the number of bytes written, so anything short of the full size fails
  // the test. Being an ASSERT, it returns only from this function.
  ASSERT_EQ(keyboard->WriteArea(area, offset, bytes.data(), static_cast<uint32_t>(bytes.size())),
            static_cast<int32_t>(bytes.size()));
}

}  // namespace raderu::test
