// Feeds arbitrary bytes to the key-map decoder as a key map and default key map read from the
// keyboard, and arbitrary records (as from a foreign profile file) to the encoder. Decoding a
// map the encoder made from decoded records must give the same records, and no encoding may
// touch a position that stands for no key.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "profiles/KeyMap.h"

namespace {

using namespace raderu;
using Block = std::array<KeyAssignment, kRecordsPerBlock>;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Macros numbered as the decoder numbers them, for every position a map can name.
const MacroList& MacrosByPosition() {
  static const MacroList list = [] {
    MacroList l(256);
    for (size_t i = 0; i < l.size(); ++i) l[i].macroId = static_cast<uint16_t>(i + 1);
    return l;
  }();
  return list;
}

// Takes the next `size` bytes of the input, zeros where it has run out.
void Take(const uint8_t*& data, size_t& size, void* out, size_t outSize) {
  const size_t n = std::min(size, outSize);
  std::memset(out, 0, outSize);
  std::memcpy(out, data, n);
  data += n;
  size -= n;
}

// A decoded assignment whose entry is the default entry at every position of its key (a
// modifier mask such as 02 01 42 read as the key's own left Shift) reads back as the default.
Block ExpectedAfterRoundTrip(const Block& decoded, const KeyMapBlock& defaultMap) {
  std::array<bool, kRecordsPerBlock> hasPosition{};
  std::array<bool, kRecordsPerBlock> allDefault;
  allDefault.fill(true);
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    const KeyId k = PositionKey(defaultMap, i);
    if (k == 0) continue;
    const uint16_t r = CatalogueRow(k);
    hasPosition[r] = true;
    const KeyMapEntry entry =
        EncodeAssignment(decoded[r], defaultMap.entries[i], MacrosByPosition());
    allDefault[r] = allDefault[r] && entry == defaultMap.entries[i];
  }
  Block expected = decoded;
  for (int r = 0; r < kRecordsPerBlock; ++r) {
    if (hasPosition[r] && allDefault[r]) {
      expected[r].type = 0;
      expected[r].value = 0;
    }
  }
  return expected;
}

void CheckUntouchedWithoutKey(const KeyMapBlock& map, const KeyMapBlock& defaultMap) {
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    if (PositionKey(defaultMap, i) == 0) Check(map.entries[i] == defaultMap.entries[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, kKeyMapSize> mapBytes;
  std::array<uint8_t, kKeyMapSize> defaultBytes;
  Take(data, size, mapBytes.data(), mapBytes.size());
  Take(data, size, defaultBytes.data(), defaultBytes.size());
  const KeyMapBlock map = KeyMapFromBytes(mapBytes);
  const KeyMapBlock defaultMap = KeyMapFromBytes(defaultBytes);

  Block decoded;
  DecodeKeyMap(map, defaultMap, decoded);
  const KeyMapBlock encoded = EncodeKeyMap(decoded, defaultMap, MacrosByPosition());
  CheckUntouchedWithoutKey(encoded, defaultMap);
  Block again;
  DecodeKeyMap(encoded, defaultMap, again);
  Check(again == ExpectedAfterRoundTrip(decoded, defaultMap));

  Block foreign;
  Take(data, size, foreign.data(), sizeof foreign);
  const KeyMapBlock fromFile = EncodeKeyMap(foreign, defaultMap, MacrosByPosition());
  CheckUntouchedWithoutKey(fromFile, defaultMap);
  return 0;
}
