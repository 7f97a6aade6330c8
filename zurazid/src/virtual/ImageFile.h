#pragma once
// The virtual keyboard's memory image on disk.
#include <filesystem>

#include "virtual/KeyboardImage.h"

namespace zurazid::vkb {

enum class ImageLoad {
  kLoaded,      // the file held an image
  kCreated,     // there was no file: factory contents, saved
  kNotAnImage,  // the file exists but holds something else: left alone
  kFailed,      // the file could not be read or created
};

ImageLoad LoadOrCreateImage(const std::filesystem::path& path, KeyboardImage& image);

// Writes the image to a temporary file beside `path` and renames it over `path`, so the
// file always holds either the previous image or this one.
bool SaveImage(const std::filesystem::path& path, const KeyboardImage& image);

}  // namespace zurazid::vkb
