#include "Library.h"

#include <cstdlib>
#include <mutex>

#include "Diagnostics.h"
#include "hid/HidBackend.h"
#include "virtual/VirtualKeyboard.h"

namespace zurazid {
namespace {

constexpr const char* kVirtualVariable = "ZURAZID_VIRTUAL";

std::mutex gMutex;
std::shared_ptr<Backend> gBackend;
std::shared_ptr<vkb::VirtualKeyboard> gVirtual;

std::shared_ptr<vkb::VirtualKeyboard> OpenVirtualKeyboard(const char* path) {
  vkb::ImageLoad load;
  auto keyboard = vkb::VirtualKeyboard::Open(path, load);
  if (load == vkb::ImageLoad::kNotAnImage) Log(1, "%s is not a virtual keyboard image", path);
  if (load == vkb::ImageLoad::kFailed) Log(1, "cannot read or create %s", path);
  return keyboard;
}

}  // namespace

int32_t InitLibrary() {
  std::lock_guard lock(gMutex);
  if (gBackend) return 1;
  const char* image = std::getenv(kVirtualVariable);
  if (image != nullptr && *image != '\0') {
    gVirtual = OpenVirtualKeyboard(image);
    gBackend = gVirtual;
  } else if (auto transport = hid::MakeHidapiTransport()) {
    gBackend = std::make_shared<hid::HidBackend>(std::move(transport));
  }
  return gBackend ? 1 : 0;
}

int32_t EndLibrary() {
  std::shared_ptr<Backend> backend;
  {
    std::lock_guard lock(gMutex);
    backend.swap(gBackend);
    gVirtual.reset();
  }
  if (backend) backend->Shutdown();
  return 1;
}

std::shared_ptr<Backend> CurrentBackend() {
  std::lock_guard lock(gMutex);
  return gBackend;
}

std::shared_ptr<vkb::VirtualKeyboard> CurrentVirtualKeyboard() {
  std::lock_guard lock(gMutex);
  return gVirtual;
}

}  // namespace zurazid
