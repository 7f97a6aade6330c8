/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, after
 * following symbolic links and refusing names taken by anything but a regular file.
 * ResolveReplaceTarget maps the target's kind to a ReplaceFailure. ReplaceFile then creates,
 * writes, optionally syncs, checks the kind again and renames, removing the temporary on any
 * failure. The first errno seen is the one reported, and ReplaceFailureText turns a result into
 * words.
 */
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "common/WriteTarget.h"

namespace raderu {
namespace {

// Shared by all threads, so concurrent saves in one process draw different numbers.
std::atomic<uint32_t> gTemporaryNumber{0};

// A new file beside `target`, created with the usual permissions (0666 less the umask).
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
  // O_EXCL never opens an existing file. A taken name is tried again with the next number, up to
  // 16 times, while any other error returns -1 at once with errno set.
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = common::TemporaryName(target, gTemporaryNumber.fetch_add(1));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes also counts as a failure, so the loop cannot spin.
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The failure that stands for a name of `kind` that is not written.
ReplaceFailure FailureOf(common::TargetKind kind) {
  switch (kind) {
    case common::TargetKind::kMissing:
    case common::TargetKind::kRegular:
      return ReplaceFailure::kNone;
    case common::TargetKind::kFolder:
      return ReplaceFailure::kFolder;
    case common::TargetKind::kPipe:
      return ReplaceFailure::kPipe;
    case common::TargetKind::kDevice:
      return ReplaceFailure::kDevice;
    case common::TargetKind::kSocket:
      return ReplaceFailure::kSocket;
    case common::TargetKind::kOther:
      return ReplaceFailure::kOtherKind;
    case common::TargetKind::kLinkLoop:
      return ReplaceFailure::kLinkLoop;
    case common::TargetKind::kUnknown:
      break;
  }
  return ReplaceFailure::kSystem;
}

ReplaceResult SystemFailure(int error) {
  return {ReplaceFailure::kSystem, error};
}

}  // namespace

ReplaceResult ResolveReplaceTarget(const std::filesystem::path& target,
                                   std::filesystem::path& resolved) {
  const common::WriteTarget found = common::ResolveWriteTarget(target);
  if (found.kind == common::TargetKind::kUnknown) return SystemFailure(found.error);
  resolved = found.file;
  // A link loop also carries ELOOP, so callers that look only at the errno still see the reason.
  return {FailureOf(found.kind), found.kind == common::TargetKind::kLinkLoop ? ELOOP : 0};
}

ReplaceResult ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                          FileDurability durability) {
  std::filesystem::path file;
  if (const ReplaceResult refused = ResolveReplaceTarget(target, file); !refused.Written()) {
    return refused;
  }
  const bool synced = durability == FileDurability::kSynced;
  std::string temporary;
  const int fd = CreateTemporary(file, temporary);
  if (fd < 0) return SystemFailure(errno);
  int error = 0;
  // Keeps only the first failure's errno, using EIO when errno is 0, and returns true when the
  // step failed.
  const auto failed = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return !ok;
  };
  bool ok = !failed(WriteAll(fd, bytes));
  // Only the user's own file hands on its permissions (never the special bits): a file
  // someone else planted there must not make ours readable or writable by others.
  struct stat existing {};
  const bool exists = ::lstat(file.c_str(), &existing) == 0;  // a link here now: refused
  const ReplaceFailure kind =
      exists ? FailureOf(common::KindOfMode(existing.st_mode)) : ReplaceFailure::kNone;
  if (ok && exists && kind == ReplaceFailure::kNone && existing.st_uid == ::geteuid()) {
    ok = !failed(::fchmod(fd, existing.st_mode & 0777) == 0);
  }
  if (synced && ok) ok = !failed(::fsync(fd) == 0);
  // close runs even after an earlier failure, because failed() is evaluated before the && with ok.
  ok = !failed(::close(fd) == 0) && ok;
  // Checked again right before the rename: a pipe or device put there since the start is
  // still never replaced.
  ok = ok && kind == ReplaceFailure::kNone;
  ok = ok && !failed(::rename(temporary.c_str(), file.c_str()) == 0);
  if (!ok) {
    ::unlink(temporary.c_str());
    // A refused kind takes precedence over any system error and is reported with error 0.
    if (kind != ReplaceFailure::kNone) return {kind, 0};
    return SystemFailure(error);
  }
  // The folder is synced only after the rename, so with kSynced the new name itself is on disk
  // before the call returns.
  if (synced) SyncFolder(file);
  // Left-over temporaries are cleared only after a rename that succeeded.
  common::RemoveLeftTemporaries(file);
  return {};
}

bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         FileDurability durability) {
  return ReplaceFile(target, bytes, durability).Written();
}

std::string ReplaceFailureText(const ReplaceResult& result) {
  switch (result.failure) {
    case ReplaceFailure::kNone:
      return "written";
    case ReplaceFailure::kFolder:
      return "it is a folder";
    case ReplaceFailure::kPipe:
      return "it is a pipe";
    case ReplaceFailure::kDevice:
      return "it is a device";
    case ReplaceFailure::kSocket:
      return "it is a socket";
    case ReplaceFailure::kOtherKind:
      return "it is not a regular file";
    case ReplaceFailure::kLinkLoop:
      return "its symbolic links go round in a loop";
    case ReplaceFailure::kSystem:
      break;
  }
  // A system failure without an errno reads as the text for EIO.
  return std::strerror(result.error != 0 ? result.error : EIO);
}

}  // namespace raderu
