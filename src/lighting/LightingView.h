#pragma once
// What the lighting model shows on the main window: the key buttons' colour frames, the
// effect list box, the layout list box of the user effect, its two colour pickers and its
// tool buttons. The main window implements it; a front end without windows uses this class
// as it is (every call does nothing and no list has a selection); tests record the calls.
// Key buttons are named by their control ids; colours have red in the low byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace raderu {

class LightingView {
 public:
  virtual ~LightingView() = default;

  // Key buttons.
  virtual void SetKeyColourFrame(uint16_t /*controlId*/, uint32_t /*colour*/, bool /*on*/) {}
  // Every key button's colour frame and chosen look off.
  virtual void ClearKeyLooks() {}

  // Effect list box (1146).
  virtual void ClearEffectList() {}
  virtual void AddEffectName(std::u16string_view /*name*/) {}
  virtual void SelectEffectPosition(int /*position*/) {}
  // The list box's current position; -1 when nothing is selected.
  virtual int EffectListPosition() const { return -1; }

  // Layout list box of the user effect (1198).
  virtual void ClearLayoutList() {}
  virtual void AddLayoutName(std::u16string_view /*name*/) {}
  // -1 selects nothing.
  virtual void SelectLayoutPosition(int /*position*/) {}
  // The entry at position is deleted and the name inserted in its place.
  virtual void ReplaceLayoutName(int /*position*/, std::u16string_view /*name*/) {}

  // User effect colour pickers and tool buttons.
  virtual void ShowBaseColour(uint32_t /*colour*/) {}   // picker 1162
  virtual void ShowPaintColour(uint32_t /*colour*/) {}  // picker 1160
  // Pictures of tool buttons 1164 and 1165, file names in the skin folder.
  virtual void ShowToolPictures(std::string_view /*paintBrush*/, std::string_view /*baseBrush*/) {}

  // The user-colour file was not written because its name holds no regular file: `text`
  // names it and why ("FILE_REFUSED_PIPE" and its kin). Told once for each such file, from
  // any thread; the window shows it without waiting for the person to close it.
  virtual void TellColourFileRefused(std::u16string_view /*text*/) {}
};

}  // namespace raderu
