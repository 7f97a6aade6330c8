// The virtual keyboard takes its image file and every request report from outside: an image
// of the right size with any contents, then any sequence of 64-byte requests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "virtual/Firmware.h"
#include "virtual/KeyboardImage.h"

using namespace zurazid::vkb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t imageSize = ImageFileSize();
  KeyboardImage image = FactoryImage();
  if (size >= imageSize) {
    // Keep the header valid so the contents, not the header check, get exercised.
    std::vector<uint8_t> bytes = SerializeImage(image);
    std::copy(data + 16, data + imageSize, bytes.begin() + 16);
    if (auto parsed = ParseImage(bytes)) image = *parsed;
    data += imageSize;
    size -= imageSize;
  } else {
    ParseImage({data, size});
  }
  for (size_t offset = 0; offset < size; offset += 64) {
    Report request{};
    std::copy_n(data + offset, std::min<size_t>(64, size - offset), request.begin());
    // Half of the requests with a right checksum, so they reach the commands.
    if (request[0] & 1) {
      const uint16_t sum = ReportChecksum(request);
      request[1] = static_cast<uint8_t>(sum);
      request[2] = static_cast<uint8_t>(sum >> 8);
    }
    const FirmwareResult result = Execute(request, image);
    if (result.answer[3] != request[3]) __builtin_trap();  // every answer echoes its command
  }
  return 0;
}
