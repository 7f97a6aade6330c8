#pragma once
// Where a save of the image goes: the image name itself, or the file its symbolic link
// names (the link stays a link). A name taken by anything but a regular file is never
// replaced. And the temporary files that killed saves leave beside it.
#include <filesystem>

namespace zurazid::vkb {

// The file a save of `image` replaces (links followed to the end; a missing name is
// created). False, with errno set, when it is refused: the name is a folder, pipe, device,
// socket (EISDIR or EEXIST for those that are not folders) or its links loop (ELOOP).
bool ResolveImageTarget(const std::filesystem::path& image, std::filesystem::path& file);

// Removes the temporary files of `file` ("<name>.~<pid>-<n>") left by saves whose process was
// killed before its rename: only regular files of this user, of processes that no longer
// run. Another process's save under way keeps its file.
void RemoveLeftTemporaries(const std::filesystem::path& file);

}  // namespace zurazid::vkb
