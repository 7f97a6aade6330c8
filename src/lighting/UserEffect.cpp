// The user effect: layouts of key colours kept in the edited profile's file, the two brushes
// and the base colour.
#include <array>

#include "device/DeviceLink.h"
#include "lighting/Lighting.h"
#include "lighting/PreviewCurves.h"
#include "platform/FileReplace.h"
#include "profiles/FileRefusal.h"

namespace raderu {
namespace {

// Layout indexes run from 0 to kLayoutCount - 1. LoadUserLayout takes the file's index without
// checking it, so later steps check it here. RefreshUserControls selects list position -1 for an
// index outside that range.
bool ValidLayout(int layout) {
  return layout >= 0 && layout < kLayoutCount;
}

// Main keys and Fn; the G keys share a slot and are never painted.
int PaintableSlot(uint16_t controlId) {
  // A linear search of kKeySlotTable. A control id the table does not hold gives -1, which
  // PaintKey treats as a key that cannot be painted.
  for (const KeySlotEntry& entry : kKeySlotTable) {
    if (entry.controlId == controlId) return entry.slot;
  }
  return -1;
}

// The chosen brush's picture is shown pressed and the other raised; a tool value that is neither
// brush shows both raised.
void ShowTools(LightingView& view, int tool) {
  view.ShowToolPictures(tool == kPaintBrush ? "user1down.bmp" : "user1up.bmp",
                        tool == kBaseColourBrush ? "user2down.bmp" : "user2up.bmp");
}

}  // namespace

// The layout index is read first because tools and key colours are read per layout. The colours go
// into keyColours_ for the edited profile, and the whole table is then sent to the keyboard.
void Lighting::LoadUserLayout() {
  const KeyColorFile file = EditedFile();
  // Any number the file holds is used as it stands: "Mode12" is read like "Mode2".
  user_.layoutIndex = file.ReadLayoutIndex();
  const UserTools tools = file.ReadTools(user_.layoutIndex);
  user_.tool = tools.tool;
  user_.baseColour = tools.baseColour;
  user_.paintColour = tools.paintColour;
  ReadLayoutColours(file, user_.layoutIndex);
  SendKeyColorTable();
}

// LoadUserLayout's last two steps for a given file and layout; user_ is left as it is.
void Lighting::SendLayoutFromFile(const KeyColorFile& file, int layout) {
  ReadLayoutColours(file, layout);
  SendKeyColorTable();
}

// Every entry of kKeySlotTable gets colour and linked flag from the file's entry for this layout.
// Entries that share a slot read the same file entry again.
void Lighting::ReadLayoutColours(const KeyColorFile& file, int layout) {
  const int profile = state_.editedProfile;
  for (const KeySlotEntry& key : kKeySlotTable) {
    const KeyColourEntry entry = file.ReadKeyEntry(layout, key.slot);
    keyColours_.SetColour(profile, key.slot, entry.colour);
    keyColours_.SetLinked(profile, key.slot, entry.linked);
  }
}

void Lighting::SaveUserTools() {
  NoteColourFileWrite(EditedFile().WriteTools(user_.layoutIndex,
                                              {user_.tool, user_.baseColour, user_.paintColour}));
}

// A refused colour file is reported once. Later failed writes to the same file stay silent until a
// write to it succeeds and clears the record. Only one path is remembered, so a refusal of another
// profile's file replaces it.
void Lighting::NoteColourFileWrite(bool written) {
  const std::filesystem::path file = KeyColorFilePath(state_.editedProfile);
  if (written) {
    if (file == refusedColourFile_) refusedColourFile_.clear();
    return;
  }
  if (file == refusedColourFile_) return;  // told already: painting goes on without it
  std::filesystem::path resolved;
  const std::u16string text = RefusedFileText(file, ResolveReplaceTarget(file, resolved));
  if (text.empty()) return;  // not a refused name: a failure of the system
  refusedColourFile_ = file;
  view_->TellColourFileRefused(text);
}

// Paints only while the effect at the list's current position is the user effect. It returns false
// for other effects, for keys without a slot and for tools other than the two brushes. The
// base-colour brush marks the key linked; the paint brush marks it unlinked.
bool Lighting::PaintKey(uint16_t controlId) {
  if (state_.effectIndex.EffectAt(view_->EffectListPosition()) != kUserEffect) return false;
  const int slot = PaintableSlot(controlId);
  if (slot < 0) return false;
  KeyColourEntry entry;
  if (user_.tool == kBaseColourBrush) {
    entry = {user_.baseColour, true};
  } else if (user_.tool == kPaintBrush) {
    entry = {user_.paintColour, false};
  } else {
    return false;
  }

  const int profile = state_.editedProfile;
  // The frame and the linked flag change before the keyboard write, the stored colour after it,
  // and the file entry last. A failed file write only leads to the refusal notice; the key stays
  // painted.
  view_->SetKeyColourFrame(controlId, entry.colour, true);
  keyColours_.SetLinked(profile, slot, entry.linked);
  const std::array<uint8_t, 3> rgb = {preview::RedOf(entry.colour), preview::GreenOf(entry.colour),
                                      preview::BlueOf(entry.colour)};
  link_.BeginGroup();
  link_.WriteKeyColours(profile, slot, rgb);
  link_.EndGroup();
  keyColours_.SetColour(profile, slot, entry.colour);
  NoteColourFileWrite(EditedFile().WriteKeyEntry(user_.layoutIndex, slot, entry));
  return true;
}

void Lighting::SetPaintColour(uint32_t colour) {
  // Only the low 24 bits are kept: 0xFF123456 becomes 0x123456. The tools are saved to the file at
  // once.
  user_.paintColour = colour & 0xFFFFFF;
  SaveUserTools();
}

bool Lighting::SelectTool(int tool) {
  if (tool != kPaintBrush && tool != kBaseColourBrush) return false;
  ShowTools(*view_, tool);
  user_.tool = tool;
  SaveUserTools();
  return true;
}

// The index is written to the file before LoadUserLayout, which reads the index back from the
// file. user_.layoutIndex then holds what the file holds.
bool Lighting::SelectLayout(int index) {
  if (!ValidLayout(index)) return false;
  user_.layoutIndex = index;
  NoteColourFileWrite(EditedFile().WriteLayoutIndex(index));
  LoadUserLayout();
  RefreshUserControls();
  ShowKeyColours();
  return true;
}

// Renames the current layout: the list entry first, then the file.
bool Lighting::RenameLayout(std::u16string_view text) {
  if (!ValidLayout(user_.layoutIndex)) return false;
  view_->ReplaceLayoutName(user_.layoutIndex, text);
  NoteColourFileWrite(EditedFile().WriteLayoutName(user_.layoutIndex, text));
  return true;
}

// One name per layout in index order, kLayoutCount entries, so a list position is a layout index.
void Lighting::FillLayoutNames() {
  const KeyColorFile file = EditedFile();
  view_->ClearLayoutList();
  for (int layout = 0; layout < kLayoutCount; ++layout)
    view_->AddLayoutName(file.ReadLayoutName(layout));
}

void Lighting::RefreshUserControls() {
  view_->SelectLayoutPosition(ValidLayout(user_.layoutIndex) ? user_.layoutIndex : -1);
  view_->ShowBaseColour(user_.baseColour);
  view_->ShowPaintColour(user_.paintColour);
  ShowTools(*view_, user_.tool);
}

// The list, layout and controls are reloaded whether or not the template copy succeeded; the
// result only reports the copy.
bool Lighting::ResetUserFile() {
  const bool copied = CopyKeyColorTemplate(KeyColorFilePath(state_.editedProfile));
  FillLayoutNames();
  LoadUserLayout();
  RefreshUserControls();
  return copied;
}

}  // namespace raderu
