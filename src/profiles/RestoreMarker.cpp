/*
 * Keeps the marker of a restore in progress: an ini file in the user folder whose RESTORE section
 * holds the restored file's path, the UTC start time and the stamp of the process that wrote it.
 * LeaveRestoreMarker writes the marker, and RemoveRestoreMarker deletes it only for its own
 * process. FindUnfinishedRestore reports a marker left behind, with whether its process still
 * runs. ForgetUnfinishedRestore deletes the marker unless its process is running.
 */
#include "profiles/RestoreMarker.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/PrivateProfile.h"
#include "platform/ProcessStamp.h"
#include "platform/TextCodec.h"
#include "profiles/UserFolder.h"

namespace raderu {
namespace {

constexpr std::u16string_view kSection = u"RESTORE";

std::u16string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  // The 23 characters of this format fit in the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return AsciiToUtf16(text);
}

// The stamp of the process that left the marker; empty in a marker without one.
std::string MarkerOwner() {
  // Reads at most 256 characters of the stamp.
  return Utf16ToUtf8(ReadIniValue(RestoreMarkerPath(), kSection, u"Process", u"", 256));
}

void RemoveMarkerFile() {
  std::error_code ec;
  std::filesystem::remove(RestoreMarkerPath(), ec);
}

}  // namespace

std::filesystem::path RestoreMarkerPath() {
  return Paths().userFolder / "RestoreUnfinished.ini";
}

bool LeaveRestoreMarker(const std::filesystem::path& file) {
  if (!EnsureUserFolder()) return false;
  std::error_code ec;
  // An absolute path still names the file if the working directory changes; when that fails, the
  // path is kept as given.
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  const std::vector<IniEntry> entries = {{u"File", (ec ? file : absolute).u16string()},
                                         {u"Started", UtcNow()},
                                         {u"Process", AsciiToUtf16(OwnProcessStamp())}};
  return WriteIniStrings(RestoreMarkerPath(), kSection, entries);
}

void RemoveRestoreMarker() {
  const std::string owner = MarkerOwner();
  // A marker without a stamp (this process could not read its own) is taken as this one's.
  if (owner.empty() || owner == OwnProcessStamp()) RemoveMarkerFile();
}

void ForgetUnfinishedRestore() {
  if (!ProcessStampRunning(MarkerOwner())) RemoveMarkerFile();
}

std::optional<UnfinishedRestore> FindUnfinishedRestore() {
  const std::filesystem::path marker = RestoreMarkerPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(marker, ec)) return std::nullopt;
  const std::u16string file = ReadIniValue(marker, kSection, u"File", u"", 4096);
  // A marker without a File value counts as no unfinished restore.
  if (file.empty()) return std::nullopt;
  const std::string owner = MarkerOwner();
  return UnfinishedRestore{std::filesystem::path(file),
                           ReadIniValue(marker, kSection, u"Started", u""),
                           ProcessStampRunning(owner), ProcessOfStamp(owner)};
}

}  // namespace raderu
