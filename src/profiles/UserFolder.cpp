#include "profiles/UserFolder.h"

#include "app/AppPaths.h"
#include "platform/TextFormat.h"

namespace raderu {
namespace {

// "%s%d%s" of a prefix ("UserDengColor_" in the skin or the per-user folder), the number
// and ".userd".
std::filesystem::path ColourFile(const std::filesystem::path& prefix, int number) {
  const std::u16string p = prefix.u16string();
  return FormatText(u"%s%d%s", {std::u16string_view(p), int64_t{number}, u".userd"});
}

// The three user lighting files start as copies of the template; one that cannot be copied
// is left for the lighting side, which falls back to its defaults.
void CopyColourTemplate(const AppPaths& paths) {
  const std::filesystem::path from = ColourFile(paths.colourTemplatePrefix, 3);
  for (int number = 0; number < 3; ++number) {
    std::error_code ec;
    std::filesystem::copy_file(from, ColourFile(paths.userColourPrefix, number),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
}

}  // namespace

std::filesystem::path WorkingFilePath() {
  return Paths().userFolder / FormatText(u"$Profile%d", {int64_t{0}});
}

bool EnsureUserFolder() {
  const AppPaths& paths = Paths();
  std::error_code ec;
  if (std::filesystem::is_directory(paths.userFolder, ec)) return true;
  std::filesystem::create_directories(paths.userFolder, ec);
  if (ec || !std::filesystem::is_directory(paths.userFolder, ec)) return false;
  CopyColourTemplate(paths);
  return true;
}

}  // namespace raderu
