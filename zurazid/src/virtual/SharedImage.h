#pragma once
// The virtual keyboard's memory as one keyboard for every process that uses the same image
// file, as the window and radeructl share the real keyboard:
//  - every access runs under an advisory lock on "<image>.lock" (exclusive for changes,
//    shared for reads) and the in-process mutex;
//  - before each access the image file is checked (identity, size, times, and the change
//    counter kept in the lock file); only when another process changed it is it read again;
//  - a change is written before the access returns: a new, exclusively created temporary
//    file beside the image, fsync, rename over the image. The image on disk is therefore
//    always whole, and an answered change survives the process;
//  - inside a group of writes (command 1 ... command 2) the first change is saved the same
//    way; the group's later changes write only the bytes they changed, in place, into that
//    file (which no other process can be writing: the exclusive lock is held for each
//    change, and the image's size and header never change, so it always stays a whole
//    image). The group is flushed to the disk once, when it ends: an Apply of hundreds of
//    reports costs one fsync and no more renames, and the group is on disk before its
//    command 2 is answered.
// An image name that is a pipe, device, folder or other non-regular file is refused.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "virtual/ImageFile.h"
#include "virtual/KeyboardImage.h"

namespace zurazid::vkb {

class SharedImage {
 public:
  // Opens (or creates with factory contents) the image at `path`; null when it cannot be
  // used (`load` says why).
  static std::unique_ptr<SharedImage> Open(const std::filesystem::path& path, ImageLoad& load);
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  // Runs `read` on the current image. False when the image could not be brought up to date
  // (the last image known is used all the same).
  void Read(const std::function<void(const KeyboardImage&)>& read);
  // Runs `change` on the current image; when it returns true the image is saved before
  // Change returns. False when the save failed.
  bool Change(const std::function<bool(KeyboardImage&)>& change);

  // A group of writes starts: its changes are flushed by EndGroup. A group left open (its
  // command 2 never came) is flushed first.
  bool BeginGroup();
  // The group's changes flushed to the disk; false when that failed.
  bool EndGroup();

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t generation = 0;
    bool operator==(const Stamp&) const = default;
  };
  SharedImage(std::filesystem::path path, int lockFd);
  Stamp CurrentStamp() const;
  uint64_t ReadGeneration() const;
  void WriteGeneration(uint64_t generation) const;
  // With the locks held: reads the file again when another process changed it; a missing
  // file is a keyboard reset to factory contents.
  ImageLoad Refresh();
  bool Save();
  // In a group, after its first save: writes the bytes that differ from the file into the
  // file the group saved. False when that file is no longer the image (then Save).
  bool WriteChangedBytes();
  // With the in-process mutex held: fsync of the image file when changes wait for it.
  bool FlushPending();
  void CloseGroupFile();

  const std::filesystem::path path_;
  const int lockFd_;
  std::mutex mutex_;
  KeyboardImage image_;
  Stamp known_;
  bool inGroup_ = false;
  bool unflushed_ = false;       // a change of the open group is not on disk yet
  int groupFd_ = -1;             // the file the open group saved, open for its in-place writes
  std::vector<uint8_t> onDisk_;  // what that file holds
};

}  // namespace zurazid::vkb
