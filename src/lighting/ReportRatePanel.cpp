#include "lighting/ReportRatePanel.h"

#include <QWidget>
#include <algorithm>

#include "lighting/Lighting.h"
#include "lighting/LightingPanelHost.h"
#include "platform/LangText.h"
#include "platform/qt/QtText.h"
#include "skin/ColorStatic.h"
#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/SkinPlacing.h"

namespace raderu {

CReportRatePanel::CReportRatePanel(QWidget& window, Lighting& lighting, const CIniFile& skin,
                                   const StateSurfaces& first, LockLedSource* lockLeds)
    : QObject(&window), lighting_(lighting) {
  caption_ = new ColorStatic(&window);
  SetControlId(caption_, kReportRateCaptionId);
  PlaceControl(*caption_, skin, u"BUTTONINFO", u"CONTROL_UsbStatic");
  ReloadTexts();

  for (int i = 0; i < kReportRateCount; ++i) {
    auto* button = new CPngButton(&window);
    SetControlId(button, kReportRateButtonIds[static_cast<size_t>(i)]);
    button->setFocusPolicy(Qt::NoFocus);
    PlaceSkinButton(*button, skin, u"BUTTONINFO",
                    u"FUNC_REPORT" + std::u16string(1, static_cast<char16_t>(u'1' + i)),
                    first.normal, first.over, first.down, first.disabled, first.disabled);
    // The captions the window's resource gives them; the rates are in the pictures.
    button->setAccessibleName(QStringLiteral("report%1").arg(i + 1));
    connect(button, &CPngButton::clicked, this, [this, i] { OnReportButton(i); });
    buttons_[static_cast<size_t>(i)] = button;
  }
  ShowReportRate(0);
  locks_ = std::make_unique<CLockIndicators>(window, skin, first, lockLeds);
}

CReportRatePanel::~CReportRatePanel() = default;

std::vector<std::pair<int, QWidget*>> CReportRatePanel::Controls() const {
  std::vector<std::pair<int, QWidget*>> controls;
  controls.emplace_back(kReportRateCaptionId, caption_);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    controls.emplace_back(kReportRateButtonIds[i], buttons_[i]);
  }
  for (const auto& [id, indicator] : locks_->Controls()) controls.emplace_back(id, indicator);
  return controls;
}

// A failed write is not reported: the button stays chosen and the next read-back shows what
// the keyboard has.
void CReportRatePanel::OnReportButton(int index) {
  if (host_ == nullptr) {
    ShowReportRate(index);
    lighting_.SetReportRate(index);
    return;
  }
  // During Apply or a restore the buttons take no input (the window drops it); behind a
  // lighting write the click waits, so the rates reach the keyboard in the order chosen.
  if (host_->KeyboardBusy() || host_->HoldWhileWriting([this, index] { OnReportButton(index); })) {
    return;
  }
  ShowReportRate(index);
  host_->RunKeyboardJob(
      [this, index] {
        lighting_.SetReportRate(index);
        return 0;
      },
      {});
}

void CReportRatePanel::RefreshReportRate() {
  ShowReportRate(std::clamp(lighting_.State().reportRate, 0, kReportRateCount - 1));
}

void CReportRatePanel::ShowReportRate(int index) {
  for (int i = 0; i < kReportRateCount; ++i) {
    CPngButton* button = buttons_[static_cast<size_t>(i)];
    button->SetChosen(i == index, false);
    button->repaint();
  }
}

void CReportRatePanel::ReloadTexts() {
  const QString text = ToQString(GetLightText("Usb", CurrentLanguageIndex()));
  caption_->setText(text);
  caption_->setAccessibleName(text);
}

}  // namespace raderu
