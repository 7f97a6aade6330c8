#pragma once
// Writing a file so that a failure half-way never costs the file that was there before.
#include <cstdint>
#include <filesystem>
#include <span>

namespace raderu {

// Writes `bytes` into a new temporary file beside `target`, flushes it to the disk and
// renames it over `target`. On any failure (no room, no permission, an error while
// writing) the temporary file is removed and `target` is left as it was. An existing
// target's permissions carry over to the new file. True when `target` holds the bytes.
bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace raderu
