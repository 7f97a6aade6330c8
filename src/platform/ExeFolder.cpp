/*
 * Reads the executable's path from the /proc/self/exe link, giving an empty path on any read
 * error, and derives its folder.
 */
#include "platform/ExeFolder.h"

#include <system_error>

namespace raderu {

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return path;
}

std::filesystem::path ExecutableFolder() {
  auto path = ExecutablePath();
  return path.empty() ? path : path.parent_path();
}

}  // namespace raderu
