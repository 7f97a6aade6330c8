#include "Library.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "DiagnosisRecord.h"
#include "Diagnostics.h"
#include "hid/HidBackend.h"
#include "virtual/VirtualKeyboard.h"

namespace zurazid {
namespace {

constexpr const char* kVirtualVariable = "ZURAZID_VIRTUAL";

// Never destroyed: at process exit the library's threads may still be inside a callback
// that waits for a program thread which is gone, so exit must not wait to join them.
struct LibraryState {
  std::mutex mutex;
  std::shared_ptr<Backend> backend;
  std::shared_ptr<vkb::VirtualKeyboard> virtualKeyboard;
  std::string virtualImage;  // the image file of the virtual keyboard
};
// Built in static storage rather than on the heap: a program unloads the library again
// when Init fails, and the state must not be left behind as an allocation nobody holds.
LibraryState& State() {
  alignas(LibraryState) static unsigned char storage[sizeof(LibraryState)];
  static LibraryState* state = new (storage) LibraryState;
  return *state;
}

std::shared_ptr<vkb::VirtualKeyboard> OpenVirtualKeyboard(const char* path) {
  vkb::ImageLoad load;
  auto keyboard = vkb::VirtualKeyboard::Open(path, load);
  if (load == vkb::ImageLoad::kNotAnImage) Log(1, "%s is not a virtual keyboard image", path);
  if (load == vkb::ImageLoad::kNotAFile) {
    Log(1, "%s is not a regular file (a pipe, device or folder): no image", path);
  }
  if (load == vkb::ImageLoad::kFailed) Log(1, "cannot read or create %s", path);
  return keyboard;
}

}  // namespace

int32_t InitLibrary() {
  LibraryState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.backend) return 1;
  const char* image = std::getenv(kVirtualVariable);
  if (image != nullptr && *image != '\0') {
    state.virtualKeyboard = OpenVirtualKeyboard(image);
    state.backend = state.virtualKeyboard;
    // Kept only with a keyboard: after a failed Init the program unloads the library, and
    // the name must not stay behind as an allocation nobody holds.
    if (state.backend) state.virtualImage = image;
  } else if (auto transport = hid::MakeHidapiTransport()) {
    state.backend = std::make_shared<hid::HidBackend>(std::move(transport));
  }
  return state.backend ? 1 : 0;
}

int32_t EndLibrary() {
  LibraryState& state = State();
  std::shared_ptr<Backend> backend;
  {
    std::lock_guard lock(state.mutex);
    backend.swap(state.backend);
    state.virtualKeyboard.reset();
    std::string().swap(state.virtualImage);
  }
  if (backend) backend->Shutdown();
  return 1;
}

std::shared_ptr<Backend> CurrentBackend() {
  LibraryState& state = State();
  std::lock_guard lock(state.mutex);
  return state.backend;
}

std::shared_ptr<vkb::VirtualKeyboard> CurrentVirtualKeyboard() {
  LibraryState& state = State();
  std::lock_guard lock(state.mutex);
  return state.virtualKeyboard;
}

int32_t DescribeLibrary(ZurazidDiagnosis& out) {
  LibraryState& state = State();
  std::shared_ptr<Backend> backend;
  std::string image;
  bool isVirtual = false;
  {
    std::lock_guard lock(state.mutex);
    backend = state.backend;
    isVirtual = state.virtualKeyboard != nullptr;
    image = state.virtualImage;
  }
  if (!backend) return 0;
  out.backend = isVirtual ? ZURAZID_BACKEND_VIRTUAL : ZURAZID_BACKEND_HIDAPI;
  CopyText(out.backendDetail,
           isVirtual ? image : std::string("hidapi ") + hid::HidapiVersionText());
  out.interfaceCount = 0;
  for (ZurazidInterfaceInfo& info : out.interfaces) info = ZurazidInterfaceInfo{};
  backend->DescribeInterfaces(out);  // enumerates and opens nodes: not under the lock
  return 1;
}

}  // namespace zurazid
