/*
 * Loads the device-service library with dlopen from an absolute path, resolves its twelve entry
 * points by name into a LinkFunctions, and asks Init(0) whether it is ready. Each failure closes
 * the handle and maps to a LinkLoadResult, which LinkLoadResultText turns into English.
 * ResolveDeviceLibraryName looks up further names in the handle kept after a successful load.
 */
#include "device/DeviceLibrary.h"

#include <dlfcn.h>

namespace raderu {
namespace {

// dlsym's void* is cast to the function pointer type; a null result means the name is absent.
template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

bool ResolveAll(void* handle, LinkFunctions& f) {
  // The && chain stops at the first missing name, and the caller discards the partly filled
  // struct.
  return Resolve(handle, "Debug", f.Debug) && Resolve(handle, "Init", f.Init) &&
         Resolve(handle, "End", f.End) &&
         Resolve(handle, "RequestGetDeviceCount", f.RequestGetDeviceCount) &&
         Resolve(handle, "DeleteRequestFromUnitId", f.DeleteRequestFromUnitId) &&
         Resolve(handle, "DeleteRequestFromHandle", f.DeleteRequestFromHandle) &&
         Resolve(handle, "RequestWrite", f.RequestWrite) &&
         Resolve(handle, "RequestWriteOne", f.RequestWriteOne) &&
         Resolve(handle, "RequestStatusWrite", f.RequestStatusWrite) &&
         Resolve(handle, "RequestStatusGet", f.RequestStatusGet) &&
         Resolve(handle, "RequestAsyncRead", f.RequestAsyncRead) &&
         Resolve(handle, "RequestStatusSetFeature", f.RequestStatusSetFeature);
}

}  // namespace

const char* LinkLoadResultText(LinkLoadResult result) {
  switch (result) {
    case LinkLoadResult::kReady:
      return "ready";
    case LinkLoadResult::kPathNotAbsolute:
      return "the device library path is not absolute";
    case LinkLoadResult::kLibraryMissing:
      return "the device library is missing";
    case LinkLoadResult::kLibraryUnloadable:
      return "the device library cannot be loaded";
    case LinkLoadResult::kNameMissing:
      return "the device library lacks an entry point";
    case LinkLoadResult::kInitFailed:
      return "the device library is not ready (Init failed)";
  }
  // Reached only for a value outside the enumerators listed above.
  return "unknown";
}

LinkLoadResult LoadDeviceLibrary(const std::filesystem::path& path, LinkFunctions& functions) {
  if (!path.is_absolute()) return LinkLoadResult::kPathNotAbsolute;
  std::error_code ec;
  // The error_code overload keeps a failed stat from throwing. Anything but a regular file, such
  // as a missing path or a directory, counts as missing.
  if (!std::filesystem::is_regular_file(path, ec)) return LinkLoadResult::kLibraryMissing;
  // An absolute path: dlopen takes the file itself and searches nowhere.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return LinkLoadResult::kLibraryUnloadable;
  // Fills a local copy, so the caller's functions stay unchanged on every failure path.
  LinkFunctions resolved;
  if (!ResolveAll(handle, resolved)) {
    dlclose(handle);
    return LinkLoadResult::kNameMissing;
  }
  // Init runs only once every name has resolved, and a failed Init closes the library again.
  if (resolved.Init(0) <= 0) {
    dlclose(handle);
    return LinkLoadResult::kInitFailed;
  }
  // On success the handle is never closed, so the library stays loaded for the rest of the
  // process.
  resolved.library = handle;
  functions = resolved;
  return LinkLoadResult::kReady;
}

void* ResolveDeviceLibraryName(const LinkFunctions& functions, const char* name) {
  // Returns null while no library is loaded.
  return functions.library != nullptr ? dlsym(functions.library, name) : nullptr;
}

}  // namespace raderu
