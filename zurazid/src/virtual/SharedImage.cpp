#include "virtual/SharedImage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "common/WriteTarget.h"

namespace zurazid::vkb {
namespace {

std::atomic<uint32_t> gTemporaryNumber{0};

int64_t Nanoseconds(const timespec& t) {
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// Holds an advisory lock for one access.
class FileLock {
 public:
  FileLock(int fd, int operation) : fd_(fd) {
    while (::flock(fd_, operation) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() { ::flock(fd_, LOCK_UN); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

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

// A name that exists but is no regular file (pipe, device, folder, socket) is no image:
// opening a pipe would wait forever.
bool NamesSomethingElse(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::Open(const std::filesystem::path& path, ImageLoad& load) {
  if (NamesSomethingElse(path)) {
    load = ImageLoad::kNotAFile;
    return nullptr;
  }
  std::filesystem::path lockPath = path;
  lockPath += ".lock";
  const int lockFd =
      ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (lockFd < 0) {
    load = ImageLoad::kFailed;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(lockFd);
    load = ImageLoad::kFailed;
    return nullptr;
  }
  std::unique_ptr<SharedImage> image(new SharedImage(path, lockFd));
  {
    FileLock lock(lockFd, LOCK_EX);
    load = image->Refresh();
  }
  if (load != ImageLoad::kLoaded && load != ImageLoad::kCreated) return nullptr;
  return image;
}

SharedImage::SharedImage(std::filesystem::path path, int lockFd)
    : path_(std::move(path)), lockFd_(lockFd) {
  known_.size = -3;  // matches no file: the first access reads or creates it
}

SharedImage::~SharedImage() {
  {
    std::lock_guard inProcess(mutex_);
    FlushPending();
    CloseGroupFile();
  }
  ::close(lockFd_);
}

void SharedImage::CloseGroupFile() {
  if (groupFd_ >= 0) ::close(groupFd_);
  groupFd_ = -1;
  onDisk_.clear();
}

uint64_t SharedImage::ReadGeneration() const {
  uint8_t bytes[8] = {};
  if (::pread(lockFd_, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return 0;
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void SharedImage::WriteGeneration(uint64_t generation) const {
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(generation >> (8 * i));
  (void)!::pwrite(lockFd_, bytes, sizeof bytes, 0);
}

SharedImage::Stamp SharedImage::CurrentStamp() const {
  Stamp stamp;
  stamp.generation = ReadGeneration();
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return stamp;  // size -1: no file
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = S_ISREG(st.st_mode) ? st.st_size : -2;
  stamp.modifiedNs = Nanoseconds(st.st_mtim);
  stamp.changedNs = Nanoseconds(st.st_ctim);
  return stamp;
}

ImageLoad SharedImage::Refresh() {
  const Stamp now = CurrentStamp();
  if (now == known_) return ImageLoad::kLoaded;
  if (now.size == -1) {
    // No file (first use, or deleted to reset the keyboard): factory contents.
    image_ = FactoryImage();
    return Save() ? ImageLoad::kCreated : ImageLoad::kFailed;
  }
  if (now.size == -2) return ImageLoad::kNotAFile;
  const ImageLoad load = LoadImageFile(path_, image_);
  if (load == ImageLoad::kLoaded) known_ = now;
  return load;
}

bool SharedImage::Save() {
  CloseGroupFile();
  std::vector<uint8_t> bytes = SerializeImage(image_);
  // A link to the image stays a link: the file it names is replaced. A name taken by
  // anything but a regular file is never replaced.
  const common::WriteTarget target = common::ResolveWriteTarget(path_);
  if (!target.Writable()) {
    known_.size = -3;
    return false;
  }
  const std::filesystem::path& file = target.file;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = common::TemporaryName(file, gTemporaryNumber.fetch_add(1));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // In a group the flush waits for its end (EndGroup).
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && (inGroup_ || ::fsync(fd) == 0);
  // The group's later changes are written into this file: it stays open (for writing, as
  // created: no path is opened again).
  if (inGroup_ && ok) {
    groupFd_ = fd;
  } else {
    ok = ::close(fd) == 0 && ok;
  }
  // Checked again right before the rename: a pipe or device put there meanwhile stays.
  if (ok) {
    const common::WriteTarget still = common::ResolveWriteTarget(path_);
    ok = still.Writable() && still.file == file;
  }
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    CloseGroupFile();
    ::unlink(temporary.c_str());
    known_.size = -3;  // what is in memory was not saved: the next access reads the file
    return false;
  }
  if (groupFd_ >= 0) onDisk_ = std::move(bytes);
  // The folder is not synced: the rename is in the kernel before the answer, which a killed
  // process cannot undo, and a sync of the folder would double the cost of every change.
  WriteGeneration(ReadGeneration() + 1);
  known_ = CurrentStamp();
  unflushed_ = inGroup_;
  common::RemoveLeftTemporaries(file);
  return true;
}

void SharedImage::Read(const std::function<void(const KeyboardImage&)>& read) {
  std::lock_guard inProcess(mutex_);
  {
    // Only a refresh that finds a change needs more than a shared lock.
    FileLock lock(lockFd_, LOCK_SH);
    if (CurrentStamp() == known_) {
      read(image_);
      return;
    }
  }
  FileLock lock(lockFd_, LOCK_EX);
  Refresh();
  read(image_);
}

bool SharedImage::Change(const std::function<bool(KeyboardImage&)>& change) {
  std::lock_guard inProcess(mutex_);
  FileLock lock(lockFd_, LOCK_EX);
  Refresh();
  if (!change(image_)) return true;
  if (groupFd_ >= 0 && WriteChangedBytes()) return true;
  return Save();
}

bool SharedImage::WriteChangedBytes() {
  // Still the file this group saved, unchanged by anyone else since (Refresh found no
  // change): otherwise it is saved anew.
  struct stat st {};
  if (!(CurrentStamp() == known_) || ::fstat(groupFd_, &st) != 0 || st.st_dev != known_.device ||
      st.st_ino != known_.inode) {
    return false;
  }
  const std::vector<uint8_t> bytes = SerializeImage(image_);
  if (bytes.size() != onDisk_.size()) return false;
  size_t first = 0;
  while (first < bytes.size() && bytes[first] == onDisk_[first]) ++first;
  if (first == bytes.size()) return true;
  size_t end = bytes.size();
  while (end > first && bytes[end - 1] == onDisk_[end - 1]) --end;
  size_t done = first;
  while (done < end) {
    const ssize_t n = ::pwrite(groupFd_, bytes.data() + done, end - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Part of the change may be in the file: it is saved whole instead.
      CloseGroupFile();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  std::copy(bytes.begin() + static_cast<ptrdiff_t>(first),
            bytes.begin() + static_cast<ptrdiff_t>(end),
            onDisk_.begin() + static_cast<ptrdiff_t>(first));
  // Other processes see the change by the counter and the file's times.
  WriteGeneration(ReadGeneration() + 1);
  known_ = CurrentStamp();
  unflushed_ = true;
  return true;
}

bool SharedImage::FlushPending() {
  if (!unflushed_) {
    CloseGroupFile();
    return true;
  }
  unflushed_ = false;
  if (groupFd_ >= 0) {
    const bool ok = ::fsync(groupFd_) == 0;
    CloseGroupFile();
    return ok;
  }
  const common::WriteTarget target = common::ResolveWriteTarget(path_);
  if (target.kind != common::TargetKind::kRegular) return false;
  const int fd = ::open(target.file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool SharedImage::BeginGroup() {
  std::lock_guard inProcess(mutex_);
  const bool flushed = FlushPending();
  inGroup_ = true;
  return flushed;
}

bool SharedImage::EndGroup() {
  std::lock_guard inProcess(mutex_);
  inGroup_ = false;
  return FlushPending();
}

}  // namespace zurazid::vkb
