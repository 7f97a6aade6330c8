#pragma once
// CLightingPanel: the lighting panel of the main window. A toggle switches the window
// between the key view and the lighting view; in the lighting view the panel shows the
// controls the selected effect uses, every change is written to the keyboard at once through
// the lighting model, key clicks paint the user effect's colours, and the effect preview
// animates the key buttons.
//
// Files: LightingPanel.cpp (controls and captions), LightingPanelRefresh.cpp (refresh,
// visibility, the view toggle, profile buttons, restore defaults), LightingPanelHandlers.cpp
// (the controls' handlers), LightingPanelView.cpp (what the lighting model shows, painting
// and the preview).
//
// The controls are children of the main window; the panel is the lighting model's view
// (Lighting::SetView) for as long as it exists.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lighting/EffectPreview.h"
#include "lighting/LightingControls.h"
#include "lighting/LightingHook.h"
#include "lighting/LightingView.h"
#include "lighting/LightingViewOnWindow.h"
#include "skin/IniFile.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace raderu {

class CBitmapSlider;
class ColorStatic;
class CPngButton;
class CSkinColorBtn;
class Lighting;
class LightingPanelHost;

class CLightingPanel : public QObject, public LightingView, public LightingHook {
  Q_OBJECT

 public:
  // Creates every control of the panel on `window`, placed by its record in section
  // "BUTTONINFO" of `skin`, loads the panel's pictures from `skinFolder` and becomes the
  // lighting model's view. Everything starts hidden but the view toggle and its caption.
  CLightingPanel(QWidget& window, LightingPanelHost& host, Lighting& lighting, const CIniFile& skin,
                 const std::filesystem::path& skinFolder);
  ~CLightingPanel() override;

  // Every control created here, with its id (for the window's control map).
  std::vector<std::pair<int, QWidget*>> Controls() const;
  QWidget* Control(int id) const;
  template <typename T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }
  // The picture file a picture control or slider shows now ("" when none).
  std::string PictureOf(int id) const;
  EffectPreview& Preview() { return *preview_; }
  // From now on the preview takes its hues from `random` (nullptr: the clock-seeded
  // generator of the program), starting afresh. `random` must outlive the panel.
  void UsePreviewRandom(PreviewRandom* random);

  // ---- LightingHook ------------------------------------------------------------------------
  bool IsLightingView() const override;
  void PaintKey(int controlId) override;
  // Redraws the whole panel from the lighting model, right after a read-back.
  void RefreshLightingPanel() override;
  void PreviewTick() override;
  void OnLanguage() override;
  void RestoreLightingDefaults() override;

  // The lighting side of profile button `profile` (0-2): the edited profile, the read-back,
  // the user effect's layouts, the refresh, and back to the key view.
  // Its reads run on the keyboard worker; `then` runs on the window's thread once the panel
  // shows what they found.
  void OnProfileButton(int profile, std::function<void()> then = {});

  // ---- Handlers (the controls' signals end here; tests call them as the controls do) -------
  void OnViewToggle();
  void OnEffectSelected(int position);
  void OnSliderPosition(int controlId, int position);
  void OnDirection(uint8_t direction);
  void OnEffectColourPicked(uint32_t colour);
  void OnMulticolourToggle();
  void OnGridColour(int index);
  void OnPaintColourPicked(uint32_t colour);
  void OnBaseColourPicked(uint32_t colour);
  void OnTool(int tool);
  void OnLayoutSelected(int position);
  void OnLayoutEdited(const QString& text);
  void OnNumberEdited(int boxId);

  // ---- LightingView ------------------------------------------------------------------------
  void SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) override;
  void ClearKeyLooks() override;
  void ClearEffectList() override;
  void AddEffectName(std::u16string_view name) override;
  void SelectEffectPosition(int position) override;
  int EffectListPosition() const override;
  void ClearLayoutList() override;
  void AddLayoutName(std::u16string_view name) override;
  void SelectLayoutPosition(int position) override;
  void ReplaceLayoutName(int position, std::u16string_view name) override;
  void ShowBaseColour(uint32_t colour) override;
  void ShowPaintColour(uint32_t colour) override;
  void ShowToolPictures(std::string_view paintBrush, std::string_view baseBrush) override;
  void TellColourFileRefused(std::u16string_view text) override;

 private:
  // Construction (LightingPanel.cpp).
  void MakeControl(QWidget& window, const CIniFile& skin, const LightControl& control);
  CPngButton* MakePicture(QWidget& window, const LightControl& control);
  CBitmapSlider* MakeSlider(QWidget& window, const LightControl& control);
  CSkinColorBtn* MakeColourPicker(QWidget& window, const LightControl& control);
  QComboBox* MakeEffectList(QWidget& window);
  QComboBox* MakeLayoutList(QWidget& window);
  QLineEdit* MakeNumberBox(QWidget& window, const LightControl& control);
  // From the picture set for the window's device pixel ratio.
  void LoadPictures(const std::filesystem::path& skinFolder, qreal ratio);
  void ConnectPicture(CPngButton& button, int id);

  // Showing the model (LightingPanelRefresh.cpp).
  void ShowModel();
  void RunEffectSelection(int effect);
  void ShowLevels(int brightness, int speed);
  void ShowBrightnessPosition(int position);
  void ShowSpeedPosition(int position);
  void ShowEffectColour(uint32_t colour);
  void ShowMulticolour(bool on);
  void ShowGridColour(int index);
  void ShowDirection(int effect, uint8_t direction);
  // The direction buttons read as the effect shows them (left/right, up/down, spread/converge).
  void NameDirectionButtons(int effect);
  void PlaceDirectionControls(int effect);
  void ApplyVisibility(int effect);
  void HideLightingControls();
  void LeaveLightingView();
  void EnterLightingView();
  // The keyboard worker (LightingPanelHandlers.cpp): input held while a write is under way,
  // and a write of the model with what the window does after it.
  bool Held(std::function<void()> input);
  void Write(std::function<void()> work, std::function<void()> then = {});
  void ShowPicture(int id, std::string_view file);
  bool Busy();

  // The preview on the key buttons (LightingPanelView.cpp).
  void ShowPreviewColours(const PreviewFrame& frame);
  void ClearKeyLooksWhereShown();
  // The key buttons by control id, looked up once: the preview reaches up to 114 of them at
  // every tick.
  void FindKeyButtons();
  CPngButton* KeyButton(int controlId) const;

  LightingPanelHost& host_;
  Lighting& lighting_;
  const CIniFile& skin_;
  std::map<int, QPointer<QWidget>> controls_;
  std::map<std::string, QPixmap, std::less<>> pictures_;
  std::map<int, std::string> shownPicture_;
  std::unique_ptr<EffectPreview> preview_;
  static constexpr int kFirstKeyButtonId = 1000;  // G1; the key buttons run to Fn, 1174
  std::array<QPointer<CPngButton>, 175> keyButtons_{};
  // Layout list edits by the program itself are not the user's renames.
  bool fillingLayouts_ = false;
  // The model's view while it runs on the keyboard worker: every call lands on this thread.
  LightingViewOnWindow viewOnWindow_{*this, *this};
};

}  // namespace raderu
