#pragma once
// Where the lighting panel plugs into the main window: its key painting and the effect
// preview. The lighting panel implements it and hands it to the main window; until one is
// given, the main window's lighting commands do nothing. Called on the window's thread.

namespace raderu {

class LightingHook {
 public:
  virtual ~LightingHook() = default;
  // The lighting view is on (key clicks paint, the preview runs).
  virtual bool IsLightingView() const = 0;
  // A key button clicked in the lighting view.
  virtual void PaintKey(int controlId) = 0;
  // Redraws the whole panel from the lighting model.
  virtual void RefreshLightingPanel() = 0;
  // One tick of the effect preview (timer 1052).
  virtual void PreviewTick() = 0;
  // The panel's labels from the language file.
  virtual void OnLanguage() = 0;
  // The lighting side of the restore-defaults button, run while the lighting view is on.
  virtual void RestoreLightingDefaults() = 0;
};

}  // namespace raderu
