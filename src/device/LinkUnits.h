#pragma once
// The keyboard's three units as the program opens them through the device-service
// library, with the tags its events carry.
#include <cstdint>

#include "zurazid/Zurazid.h"

namespace raderu {

inline constexpr uint16_t kKeyboardVendorId = 0x0C45;
inline constexpr uint16_t kKeyboardProductId = 0x8520;

inline constexpr ZurazidUnit kConsumerUnit{
    ZURAZID_UNIT_KIND, kKeyboardVendorId, kKeyboardProductId, 0x000C, 0x0001, 0};
inline constexpr ZurazidUnit kControlUnit{
    ZURAZID_UNIT_KIND, kKeyboardVendorId, kKeyboardProductId, 0xFF1C, 0x0092, 0};
inline constexpr ZurazidUnit kLedUnit{
    ZURAZID_UNIT_KIND, kKeyboardVendorId, kKeyboardProductId, 0x0008, 0x0089, 0};

inline constexpr uint32_t kConsumerTag = 0x434F4E53;  // "CONS"
inline constexpr uint32_t kControlTag = 0x4354524C;   // "CTRL"
inline constexpr uint32_t kLedTag = 0x004C4544;       // "LED"

}  // namespace raderu
