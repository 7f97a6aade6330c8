// The key colour table on the keyboard and on the key buttons.
#include "device/DeviceLink.h"
#include "device/WriteCheck.h"
#include "lighting/Lighting.h"
#include "lighting/PreviewCurves.h"

namespace raderu {
namespace {

// Three colour bytes per slot: each command-17 write carries 18 × 3 = 54 bytes.
constexpr int kSlotsPerChunk = 18;  // 54 bytes: one command 17 each
// 126 / 18 = 7 chunks at slots 0, 18, …, 108; the assert fails the build if a remainder would
// leave slots unsent.
constexpr int kChunkCount = kKeySlotCount / kSlotsPerChunk;
static_assert(kChunkCount * kSlotsPerChunk == kKeySlotCount);

}  // namespace

void Lighting::SendKeyColorTable() {
  const int profile = state_.editedProfile;
  const std::span<const uint8_t> colours = keyColours_.ProfileBytes(profile);
  // 54 bytes from slot × 3: slot 108 gives bytes 324–377, ending at 126 × 3.
  const auto chunkBytes = [&](int slot) {
    return colours.subspan(static_cast<size_t>(slot) * 3, kSlotsPerChunk * 3);
  };
  const RetryWatch retries(link_);
  bool written = true;
  link_.BeginGroup();
  for (int chunk = 0; chunk < kChunkCount; ++chunk) {
    const int slot = chunk * kSlotsPerChunk;
    // Calling before "&& written" keeps a failed chunk from skipping the later ones.
    written = Succeeded(link_.WriteKeyColours(profile, slot, chunkBytes(slot))) && written;
  }
  written = Succeeded(link_.EndGroup()) && written;
  // Runs only when every write succeeded and the link retried; stops at the first chunk that does
  // not read back.
  for (int chunk = 0; written && retries.Retried() && chunk < kChunkCount; ++chunk) {
    const int slot = chunk * kSlotsPerChunk;
    written = KeyColoursReadBack(link_, profile, slot, chunkBytes(slot));
  }
  // Never cleared here, so WriteFailed() stays true after one failure.
  if (!written) writeFailed_ = true;
}

void Lighting::ShowSlotColour(int slot, uint32_t colour) {
  for (uint16_t controlId : ButtonsAtKeySlot(slot))
    view_->SetKeyColourFrame(controlId, colour, true);
}

void Lighting::ShowKeyColours() {
  const int profile = state_.editedProfile;
  ForEachButtonSlot([&](int slot) { ShowSlotColour(slot, keyColours_.Colour(profile, slot)); });
}

bool Lighting::SetBaseColour(uint32_t colour) {
  // Keeps the 24 colour bits, so a value differing only above bit 23 counts as unchanged.
  colour &= 0xFFFFFF;
  if (colour == user_.baseColour) return false;
  user_.baseColour = colour;
  SaveUserTools();
  const int profile = state_.editedProfile;
  std::vector<std::pair<int, KeyColourEntry>> entries;
  ForEachButtonSlot([&](int slot) {
    // Only linked keys follow the base colour; keys painted otherwise keep theirs.
    if (!keyColours_.Linked(profile, slot)) return;
    keyColours_.SetColour(profile, slot, colour);
    ShowSlotColour(slot, colour);
    entries.push_back({slot, {colour, true}});
  });
  // One rewrite, not one per key.
  NoteColourFileWrite(EditedFile().WriteKeyEntries(user_.layoutIndex, entries));
  // Sent even when no key was linked.
  SendKeyColorTable();
  return true;
}

void Lighting::RecomputeLinkedFlags() {
  for (int profile = 0; profile < kLightingProfileCount; ++profile) {
    const LightingSettings& block = image_[static_cast<size_t>(profile)];
    const uint32_t linkedColour =
        preview::Rgb(block.linkedRed, block.linkedGreen, block.linkedBlue);
    ForEachButtonSlot([&](int slot) {
      keyColours_.SetLinked(profile, slot, keyColours_.Colour(profile, slot) == linkedColour);
    });
  }
}

}  // namespace raderu
