#pragma once
// The library's one backend, chosen by Init and released by End. Entry points hold a
// reference while they run, so End can stop the backend without waiting for them.
#include <cstdint>
#include <memory>

#include "Backend.h"

namespace zurazid {

namespace vkb {
class VirtualKeyboard;
}

int32_t InitLibrary();
int32_t EndLibrary();
std::shared_ptr<Backend> CurrentBackend();
// The virtual keyboard when it is the backend, else null.
std::shared_ptr<vkb::VirtualKeyboard> CurrentVirtualKeyboard();
// ZurazidDiagnose: 1 when `out` was filled, 0 before Init.
int32_t DescribeLibrary(ZurazidDiagnosis& out);

}  // namespace zurazid
