#include "platform/ExecutableFile.h"

#include <unistd.h>

namespace raderu {

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // The kernel's own answer for this user (root too needs an execute bit).
  return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace raderu
