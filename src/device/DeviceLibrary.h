#pragma once
// Loading the device-service library: by absolute path only (never through a search path),
// all twelve entry points resolved by name, and Init(0) asked whether it is ready.
#include <filesystem>

#include "zurazid/Zurazid.h"

namespace raderu {

enum class LinkLoadResult {
  kReady,              // loaded, resolved, Init(0) > 0
  kPathNotAbsolute,    // refused: only an absolute path is loaded
  kLibraryMissing,     // no file at the path
  kLibraryUnloadable,  // the file is there but cannot be loaded
  kNameMissing,        // one of the twelve entry points is missing
  kInitFailed,         // Init(0) returned 0 or less
};

// A short English description, for the command-line front end and diagnostics.
const char* LinkLoadResultText(LinkLoadResult result);

// The twelve entry points, and the library they come from.
struct LinkFunctions {
  void* library = nullptr;
  ZurazidDebugFn Debug = nullptr;
  ZurazidInitFn Init = nullptr;
  ZurazidEndFn End = nullptr;
  ZurazidRequestGetDeviceCountFn RequestGetDeviceCount = nullptr;
  ZurazidDeleteRequestFromUnitIdFn DeleteRequestFromUnitId = nullptr;
  ZurazidDeleteRequestFromHandleFn DeleteRequestFromHandle = nullptr;
  ZurazidDataCallFn RequestWrite = nullptr;
  ZurazidDataCallFn RequestWriteOne = nullptr;
  ZurazidDataCallFn RequestStatusWrite = nullptr;
  ZurazidDataCallFn RequestStatusGet = nullptr;
  ZurazidRequestAsyncReadFn RequestAsyncRead = nullptr;
  ZurazidDataCallFn RequestStatusSetFeature = nullptr;
};

// On kReady `functions` holds the entry points and the library stays loaded for the rest
// of the process; on any other result `functions` is unchanged and nothing stays loaded.
LinkLoadResult LoadDeviceLibrary(const std::filesystem::path& path, LinkFunctions& functions);

// Resolves one more exported name of the loaded library (the virtual keyboard's control
// functions); null when it is not there.
void* ResolveDeviceLibraryName(const LinkFunctions& functions, const char* name);

}  // namespace raderu
