// Report descriptors come from whatever device claims the keyboard's ids.
#include <cstddef>
#include <cstdint>

#include "hid/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto layout = zurazid::hid::ParseReportDescriptor({data, size});
  for (const auto& collection : layout.collections) {
    const auto filter = zurazid::hid::ReportFilter::ForUnit(layout, collection.usage);
    if (size > 0) filter.Accepts(data, size);
  }
  return 0;
}
