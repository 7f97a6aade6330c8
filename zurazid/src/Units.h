#pragma once
// The keyboard's units as the library knows them.
#include <cstdint>

#include "zurazid/Zurazid.h"

namespace zurazid {

inline constexpr uint16_t kVendorId = 0x0C45;
inline constexpr uint16_t kProductId = 0x8520;
inline constexpr size_t kReportSize = 64;  // control reports, report id first

struct UsagePair {
  uint16_t usagePage;
  uint16_t usage;
  friend bool operator==(const UsagePair&, const UsagePair&) = default;
};

inline constexpr UsagePair kConsumerUsage{0x000C, 0x0001};
inline constexpr UsagePair kControlUsage{0xFF1C, 0x0092};
inline constexpr UsagePair kLedUsage{0x0008, 0x0089};

// A descriptor names a unit of this keyboard when its kind, vendor and product match.
inline bool NamesOurKeyboard(const ZurazidUnit& unit) {
  return unit.kind == ZURAZID_UNIT_KIND && unit.vendorId == kVendorId &&
         unit.productId == kProductId;
}

inline UsagePair UsageOf(const ZurazidUnit& unit) {
  return {unit.usagePage, unit.usage};
}

}  // namespace zurazid
