#pragma once
// The words the windows use for a file name that is refused because it is not a regular
// file (platform/FileReplace.h).
#include <filesystem>
#include <string>

#include "platform/FileReplace.h"

namespace raderu {

// The language text for `result` ("FILE_REFUSED_PIPE" and its kin) with the path in it;
// empty when the name was not refused (written, or a failure of the system).
std::u16string RefusedFileText(const std::filesystem::path& path, const ReplaceResult& result);

}  // namespace raderu
