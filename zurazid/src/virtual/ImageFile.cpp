#include "virtual/ImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace zurazid::vkb {
namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads at most `limit` bytes; a file larger than that is reported by a size over limit.
bool ReadFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.assign(limit + 1, 0);
  size_t total = 0;
  bool ok = true;
  while (total < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(total);
  return ok;
}

}  // namespace

ImageLoad LoadOrCreateImage(const std::filesystem::path& path, KeyboardImage& image) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (ec) return ImageLoad::kFailed;
    image = FactoryImage();
    return SaveImage(path, image) ? ImageLoad::kCreated : ImageLoad::kFailed;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, ImageFileSize(), bytes)) return ImageLoad::kFailed;
  auto parsed = ParseImage(bytes);
  if (!parsed) return ImageLoad::kNotAnImage;
  image = *parsed;
  return ImageLoad::kLoaded;
}

bool SaveImage(const std::filesystem::path& path, const KeyboardImage& image) {
  const std::vector<uint8_t> bytes = SerializeImage(image);
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zurazid::vkb
