#pragma once
// CReportRatePanel: the main window's four report-rate buttons (1147, 1168, 1169, 1170 for
// the keyboard's rate indexes 0-3; exactly one chosen), their caption (1204) and the lock
// indicators. A click writes the index into the edited profile's settings block at once,
// every time, even when it is the rate already chosen; which rate an index stands for only
// the skin's pictures show.
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "lighting/LockIndicators.h"
#include "skin/ArrowGroup.h"
#include "skin/ColorStatic.h"
#include "skin/IniFile.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

class QWidget;

namespace raderu {

class Lighting;
class LightingPanelHost;
class LockLedSource;

inline constexpr std::array<int, 4> kReportRateButtonIds{1147, 1168, 1169, 1170};
inline constexpr int kReportRateCaptionId = 1204;

class CReportRatePanel : public QObject {
  Q_OBJECT

 public:
  // Creates and places "FUNC_REPORT1".."FUNC_REPORT4", "CONTROL_UsbStatic" and the lock
  // indicators on `window`; the first button is chosen until the first read-back.
  // `lockLeds` (may be null) is what the lock indicators follow; it must outlive the panel.
  CReportRatePanel(QWidget& window, Lighting& lighting, const CIniFile& skin,
                   const ButtonSurfaces& first, LockLedSource* lockLeds);
  ~CReportRatePanel() override;
  // From now on a click's write runs on the host's keyboard worker (without a host: at once).
  void SetHost(LightingPanelHost* host) { host_ = host; }

  CPngButton* ReportButton(int index) const { return buttons_[static_cast<size_t>(index)]; }
  ColorStatic* Caption() const { return caption_; }
  CLockIndicators& LockIndicators() { return *locks_; }
  // Every control created here, with its id (for the window's control map).
  std::vector<std::pair<int, QWidget*>> Controls() const;

  // Click on report button `index` (0-3): chosen look, then the write.
  void OnReportButton(int index);
  // After a read-back: the button of the model's rate chosen (above 3: the fourth).
  void RefreshReportRate();
  // The button of `index` chosen, the other three not; each redrawn at once.
  void ShowReportRate(int index);
  // The caption's text "Usb" of section "LIGHT" in the current language.
  void ReloadTexts();

 private:
  Lighting& lighting_;
  LightingPanelHost* host_ = nullptr;
  std::array<QPointer<CPngButton>, 4> buttons_{};
  QPointer<ColorStatic> caption_;
  ArrowGroup* group_ = nullptr;  // one Tab stop, at the chosen rate; the arrows move along
  std::unique_ptr<CLockIndicators> locks_;  // goes with the panel, before the source
};

}  // namespace raderu
