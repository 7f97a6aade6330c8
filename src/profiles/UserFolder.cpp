#include "profiles/UserFolder.h"

#include "app/AppPaths.h"
#include "lighting/KeyColorFile.h"
#include "platform/TextFormat.h"
#include "platform/UserHome.h"

namespace raderu {

std::filesystem::path WorkingFilePath() {
  return Paths().userFolder / FormatText(u"$Profile%d", {int64_t{0}});
}

bool EnsureUserFolder() {
  const AppPaths& paths = Paths();
  // No home at all gives a relative folder: never one picked by the working directory.
  if (!paths.userFolder.is_absolute()) return false;
  std::error_code ec;
  if (std::filesystem::exists(paths.userFolder, ec)) return IsOwnFolder(paths.userFolder);
  if (!CreateOwnFolder(paths.userFolder)) return false;
  // A lighting file that cannot be copied is left to the lighting side's defaults.
  CreateUserColourFiles();
  return true;
}

}  // namespace raderu
