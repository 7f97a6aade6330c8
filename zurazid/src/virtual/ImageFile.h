#pragma once
// Reading the virtual keyboard's memory image from disk (writing it: virtual/SharedImage.h).
#include <filesystem>

#include "virtual/KeyboardImage.h"

namespace zurazid::vkb {

enum class ImageLoad {
  kLoaded,      // the file held an image
  kCreated,     // there was no file: factory contents, saved
  kNotAnImage,  // the file exists but holds something else: left alone
  kNotAFile,    // the name is a pipe, device, folder or other non-regular file: left alone
  kFailed,      // the file could not be read or created
};

// Reads an existing image file. Never waits on a pipe: the file is opened without
// blocking and must be a regular file.
ImageLoad LoadImageFile(const std::filesystem::path& path, KeyboardImage& image);

}  // namespace zurazid::vkb
