/*
 * Loads a keyboard image from a file. It opens the file without blocking, turns away anything that
 * is not a regular file, reads at most one byte more than an image's size and passes those bytes
 * to ParseImage. The caller's image is overwritten only when parsing succeeds.
 */
#include "virtual/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zurazid::vkb {

ImageLoad LoadImageFile(const std::filesystem::path& path, KeyboardImage& image) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ImageLoad::kFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ImageLoad::kNotAFile;
  }
  // One byte more than an image: a longer file is no image.
  std::vector<uint8_t> bytes(ImageFileSize() + 1);
  size_t total = 0;
  bool ok = true;
  while (total < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - total);
    // A read interrupted by a signal is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // End of file or an error ends the loop; a file one byte too long fills the buffer and
    // ParseImage rejects it.
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return ImageLoad::kFailed;
  bytes.resize(total);
  auto parsed = ParseImage(bytes);
  if (!parsed) return ImageLoad::kNotAnImage;
  image = *parsed;
  return ImageLoad::kLoaded;
}

}  // namespace zurazid::vkb
