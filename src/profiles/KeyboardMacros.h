#pragma once
// Reading the keyboard's macros: the one reader of its macro area, for the profile built on
// every attach and for radeructl.
#include <optional>

#include "device/DeviceLink.h"
#include "macros/Macro.h"

namespace raderu {

// The keyboard's macros. An area that does not start with 0x55AA holds none. Its size comes
// from the area's header, a u16: at most 64 KiB are ever asked for. nullopt when the area
// cannot be read, its 16-byte header included: a read that failed is never taken for an
// empty list, which a later write would put on the keyboard in place of its macros.
std::optional<MacroList> ReadKeyboardMacros(CDeviceLink& link);

}  // namespace raderu
