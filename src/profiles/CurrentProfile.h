#pragma once
// The keyboard's active onboard profile (byte 10 of its device state block), cached in
// the link's values (CDeviceLink::Values().currentProfile); -1 while unknown.
#include "device/DeviceLink.h"

namespace raderu {

inline constexpr int kUnknownProfile = -1;

// The cached profile; while it is unknown, read the device state block and cache its byte
// 10. -1 when that read fails, or when the keyboard names a profile above 3 (there is no
// block of the store for it).
int GetCurrentProfile(CDeviceLink& link);

// Makes `profile` (0–2) the keyboard's active profile: read the device state block, set
// byte 10, write it back; on success cache the profile, otherwise cache -1. Nothing for a
// profile outside 0–2 (the keyboard has three). True when the keyboard took it.
bool SetCurrentProfile(CDeviceLink& link, int profile);

}  // namespace raderu
