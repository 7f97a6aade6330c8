// The virtual keyboard takes its image file and every request report from outside. The
// input: a length n and a 16-bit offset, n bytes written over the image's contents at that
// offset (an image file changed by hand), then any number of 64-byte requests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "virtual/Firmware.h"
#include "virtual/KeyboardImage.h"

using namespace zurazid::vkb;

namespace {
constexpr size_t kHeaderSize = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::vector<uint8_t> file = SerializeImage(FactoryImage());
  const size_t contents = file.size() - kHeaderSize;
  const size_t offset = (data[1] | (data[2] << 8)) % contents;
  const size_t count = std::min({size_t{data[0]}, size - 3, contents - offset});
  std::copy_n(data + 3, count, file.begin() + kHeaderSize + offset);
  data += 3 + count;
  size -= 3 + count;
  KeyboardImage image = *ParseImage(file);

  for (size_t at = 0; at < size; at += 64) {
    Report request{};
    std::copy_n(data + at, std::min<size_t>(64, size - at), request.begin());
    // Half of the requests with a right checksum, so they reach the commands.
    if (request[0] & 1) {
      const uint16_t sum = ReportChecksum(request);
      request[1] = static_cast<uint8_t>(sum);
      request[2] = static_cast<uint8_t>(sum >> 8);
    }
    const FirmwareResult result = Execute(request, image);
    if (result.answer[3] != request[3]) __builtin_trap();  // every answer echoes its command
  }
  ParseImage(SerializeImage(image));
  return 0;
}
