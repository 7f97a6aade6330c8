/*
 * Builds the G-key captions for a bank: bank 0 gives A1 to A5, and any other bank gives B1 to B5,
 * on the first five of nine controls. The last four controls get their id but no caption.
 */
#include "device/DeviceNotifications.h"

namespace raderu {
namespace {
constexpr std::array<int, 9> kGKeyControlIds = {1000, 1001, 1002, 1003, 1004,
                                                1140, 1141, 1142, 1143};
constexpr int kCaptionedGKeys = 5;
}  // namespace

BankDisplay BankDisplayFor(int bank) {
  BankDisplay display{bank, {}, bank != 0};
  const char16_t letter = bank != 0 ? u'B' : u'A';
  for (size_t j = 0; j < kGKeyControlIds.size(); ++j) {
    display.captions[j].controlId = kGKeyControlIds[j];
    if (j < kCaptionedGKeys) {
      display.captions[j].caption = {letter, static_cast<char16_t>(u'1' + j)};
    }
  }
  return display;
}

}  // namespace raderu
