#pragma once
// Lighting: the program's lighting model and everything that changes the keyboard's lighting.
// One object, held by the main window (or a front end), owns the lighting values of the
// edited profile, the copy of the three settings blocks, the per-key colour table and the
// user effect's state.
//
// Every change is written at once: command 1, the command-6 writes into the edited profile's
// block (address profile x 42 + offset), command 2; key colours go with command 17. Write
// results are ignored on purpose: the model keeps the new value and the next read-back
// corrects it. Values outside their range are refused (false, nothing written).
//
// Runs on one thread (the user-interface thread of the main window).
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>

#include "lighting/KeyColorFile.h"
#include "lighting/KeyColorTable.h"
#include "lighting/LightingSettings.h"
#include "lighting/LightingState.h"
#include "lighting/LightingView.h"

namespace raderu {

class CDeviceLink;

enum class LightingReadBack : uint8_t {
  kRefresh,  // profile button, language change, the keyboard's lighting keys
  kAttach,   // the keyboard has just been attached
};

class Lighting {
 public:
  // Without a view nothing is shown and the effect list has no selection.
  explicit Lighting(CDeviceLink& link, LightingView* view = nullptr);
  Lighting(const Lighting&) = delete;
  Lighting& operator=(const Lighting&) = delete;

  const LightingState& State() const { return state_; }
  const UserEffectState& UserEffect() const { return user_; }
  const LightingImage& Image() const { return image_; }
  const KeyColorTable& KeyColours() const { return keyColours_; }

  // From now on the model shows itself through `view` (nullptr: nothing is shown). The main
  // window's lighting panel takes this over once it exists.
  void SetView(LightingView* view);

  // The profile shown and edited in the main window (0-2; others are refused).
  bool SetEditedProfile(int profile);
  // The lighting view toggle: the model takes the choice and "wskb.ini" keeps it as
  // DengCheck ("1" or "0" in section KEYCOLOR).
  void SetLightingView(bool on);

  // ---- Read-back (LightingReadBack.cpp) ----------------------------------------------------

  // Empties the effect list box and the effect list, reads the device state block and the
  // three settings blocks and takes the edited profile's values. 0, or -1 when the state block
  // cannot be read (nothing else changes then). The attach variant also empties the layout
  // list box, reloads and sends the selected layout of the user effect before the blocks are
  // read, and sets the lighting view from DengCheck; the other variant can only turn it on.
  int LoadLightingFromDevice(LightingReadBack variant = LightingReadBack::kRefresh);
  // Fills the effect list box with the names of the listed effects ("MODE" section of the
  // language file) and builds the index table from the list.
  void FillEffectList();
  int FindEffectPosition(int effect) const { return state_.effectIndex.FindPosition(effect); }
  bool SupportsUserEffect() const;

  // ---- Writes (LightingWrites.cpp); true when something was written ------------------------

  // One group with one write of 1 to 56 bytes at the edited profile's offset.
  bool WriteLightingBytes(uint8_t offset, std::span<const uint8_t> bytes);
  // Stores the effect; writes the bytes of its row (nothing for 19 or a number outside the
  // table).
  bool SelectEffect(int effect);
  bool SetBrightness(int value);         // 0-4; nothing when unchanged
  bool SetSpeed(int value);              // 0-4 (not the slider position); nothing when unchanged
  bool SetDirection(uint8_t direction);  // kDirectionLeft or kDirectionRight
  // Both colour copies take the colour; multicolour goes off (byte 4 = 0, then bytes 5-7).
  void SetEffectColour(uint32_t colour);
  void SetMulticolour(bool on);
  bool SetGridColour(int index);  // 0-3
  bool SetReportRate(int index);  // 0-3; writes on every call
  // Writes the 35-byte default block; the model takes the values it stands for.
  void RestoreLightingDefaults();

  // ---- User effect and per-key colours (UserEffect.cpp, KeyColours.cpp) -------------------

  // Reads the selected layout of the edited profile's file into the user state and the key
  // colour table (main keys and Fn; G keys are not read), then sends the table.
  void LoadUserLayout();
  // "tool", "jcolor" and "color" of the selected layout.
  void SaveUserTools();
  // Layout `layout` of any user-colour file (one the user names) into the edited profile's
  // key colour table, read as LoadUserLayout reads it, then sent (SendKeyColorTable). The
  // user effect's state and the edited profile's own file stay as they are.
  void SendLayoutFromFile(const KeyColorFile& file, int layout);
  // Command 1, seven command-17 writes of 54 bytes at slots 0, 18, ..., 108, command 2;
  // after a retry in the group the chunks are read back with command 16.
  void SendKeyColorTable();
  // Whether any settings or key-colour write of this object failed or did not read back.
  // The window ignores it (the next read-back corrects the model); radeructl reports it.
  bool WriteFailed() const { return writeFailed_; }
  // A key button clicked in the lighting view: paints the key with the current tool when the
  // effect list shows the user effect. Only main keys and Fn can be painted.
  bool PaintKey(uint16_t controlId);
  // Recolours every linked key; nothing at all when the colour is unchanged.
  bool SetBaseColour(uint32_t colour);
  void SetPaintColour(uint32_t colour);  // saved, nothing sent
  bool SelectTool(int tool);             // 0 or 1; saved, nothing sent
  // Layout 0-9 chosen in the list box: stored as "mode", loaded, sent and shown.
  bool SelectLayout(int index);
  // The selected layout's name edited in the list box (an empty text stores an empty name).
  // Refused while the file's layout index lies outside 0-9: no list entry stands for it.
  bool RenameLayout(std::u16string_view text);
  void FillLayoutNames();
  // Every key button (main keys, G keys, Fn) shows its slot's colour of the edited profile.
  void ShowKeyColours();
  // The layout list box's selection, both colour pickers and the tool pictures.
  void RefreshUserControls();
  // For every profile, a key is linked exactly when its colour equals that profile's linked
  // colour (bytes 9-11 of its block). After the attach read-back.
  void RecomputeLinkedFlags();
  // Restore defaults: the template replaces the edited profile's file, then the layout names,
  // the selected layout (sent to the keyboard) and the user controls are reloaded. Callers do
  // not repeat those steps. False when the template could not be copied (the file is kept).
  bool ResetUserFile();

 private:
  struct SettingsWrite {
    uint8_t offset;
    std::span<const uint8_t> bytes;
  };
  // Command 1, the writes in order, command 2; the copy of the block takes the bytes too.
  // After a retry in the group the written bytes are read back (device/WriteCheck.h).
  // False, and WriteFailed() from then on, when any of it failed.
  bool WriteGroup(std::initializer_list<SettingsWrite> writes);
  void ApplyBlock(const LightingSettings& block);
  // The colours and linked flags of the main keys and Fn (the G keys are not read).
  void ReadLayoutColours(const KeyColorFile& file, int layout);
  bool ReadDengCheckIsOn() const;
  void ReadSettingsBlocks();
  KeyColorFile EditedFile() const { return KeyColorFile(KeyColorFilePath(state_.editedProfile)); }
  // After a write of the edited profile's colour file: a name that holds no regular file is
  // told to the view, once until a write to it succeeds again.
  void NoteColourFileWrite(bool written);
  void ShowSlotColour(int slot, uint32_t colour);

  CDeviceLink& link_;
  LightingView* view_;
  LightingState state_;
  LightingImage image_{};
  KeyColorTable keyColours_;
  UserEffectState user_;
  bool writeFailed_ = false;
  std::filesystem::path refusedColourFile_;  // the colour file last told as refused
};

}  // namespace raderu
