/*
 * Maps each kind of refused file replacement to its language text key and puts the path into that
 * text; results that are not a refusal give an empty text.
 */
#include "profiles/FileRefusal.h"

#include "platform/LangText.h"
#include "platform/TextFormat.h"

namespace raderu {

std::u16string RefusedFileText(const std::filesystem::path& path, const ReplaceResult& result) {
  const char* key = nullptr;
  switch (result.failure) {
    case ReplaceFailure::kFolder:
      key = "FILE_REFUSED_FOLDER";
      break;
    case ReplaceFailure::kPipe:
      key = "FILE_REFUSED_PIPE";
      break;
    case ReplaceFailure::kDevice:
      key = "FILE_REFUSED_DEVICE";
      break;
    case ReplaceFailure::kSocket:
      key = "FILE_REFUSED_SOCKET";
      break;
    case ReplaceFailure::kOtherKind:
      key = "FILE_REFUSED_OTHER";
      break;
    case ReplaceFailure::kLinkLoop:
      key = "FILE_REFUSED_LOOP";
      break;
    case ReplaceFailure::kNone:
    case ReplaceFailure::kSystem:
      return {};
  }
  // The path, in UTF-16 form, is the single argument FormatText puts into the looked-up text.
  const std::u16string where = path.u16string();
  return FormatText(LangText(key), {std::u16string_view(where)});
}

}  // namespace raderu
