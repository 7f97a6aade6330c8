#include "virtual/ImageTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zurazid::vkb {
bool ResolveImageTarget(const std::filesystem::path& image, std::filesystem::path& file) {
  constexpr int kMostLinks = 40;  // as many as the system follows in one path
  std::filesystem::path name = image;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      file = name;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode)) {
        file = name;
        return true;
      }
      errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
      return false;
    }
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= text.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    text.resize(static_cast<size_t>(n));
    const std::filesystem::path next(text);
    name = next.is_absolute() || !name.has_parent_path() ? next : name.parent_path() / next;
  }
  errno = ELOOP;
  return false;
}

}  // namespace zurazid::vkb
