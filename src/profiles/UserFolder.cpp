#include "profiles/UserFolder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "platform/AppPaths.h"
#include "platform/FileReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserHome.h"

namespace raderu {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& prefix, int number) {
  std::filesystem::path path = prefix;
  path += std::to_string(number) + ".userd";
  return path;
}

}  // namespace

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

std::filesystem::path KeyColorFilePath(int profile) {
  return WithSuffix(Paths().userColourPrefix, profile);
}

std::filesystem::path KeyColorTemplatePath() {
  return WithSuffix(Paths().colourTemplatePrefix, 3);
}

bool CopyKeyColorTemplate(const std::filesystem::path& to) {
  std::ifstream in(KeyColorTemplatePath(), std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;

  // Written beside the file and renamed over it, so a failed write leaves the old file.
  return ReplaceFileContents(
      to, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

int CreateUserColourFiles() {
  int written = 0;
  for (int profile = 0; profile < 3; ++profile) {
    if (CopyKeyColorTemplate(KeyColorFilePath(profile))) ++written;
  }
  return written;
}

}  // namespace raderu
