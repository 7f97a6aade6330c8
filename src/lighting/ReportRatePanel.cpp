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
                                   const ButtonSurfaces& first, LockLedSource* lockLeds)
    : QObject(&window), lighting_(lighting) {
  caption_ = new ColorStatic(&window);
  SetControlId(caption_, kReportRateCaptionId);
  PlaceControl(*caption_, skin, u"BUTTONINFO", u"CONTROL_UsbStatic");
  ReloadTexts();

  for (int i = 0; i < kReportRateCount; ++i) {
    auto* button = new CPngButton(&window);
    SetControlId(button, kReportRateButtonIds[static_cast<size_t>(i)]);
    PlaceSkinButton(*button, skin, u"BUTTONINFO",
                    u"FUNC_REPORT" + std::u16string(1, static_cast<char16_t>(u'1' + i)),
                    first.normal, first.over, first.down, first.disabled, first.disabled);
    button->SetKind(CPngButton::Kind::kOneOfMany);
    connect(button, &CPngButton::clicked, this, [this, i] { OnReportButton(i); });
    buttons_[static_cast<size_t>(i)] = button;
  }
  group_ = new ArrowGroup(ArrowGroup::Kind::kInLine, this);
  std::vector<QWidget*> members;
  for (const auto& button : buttons_) members.push_back(button);
  group_->SetMembers(members);
  ShowReportRate(0);
  ReloadTexts();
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
  // Tab comes to the chosen rate, unless the person is moving along the row right now.
  if (!group_->HasFocus()) group_->SetEntry(buttons_[static_cast<size_t>(index)]);
}

void CReportRatePanel::ReloadTexts() {
  const QString text = ToQString(GetLightText("Usb", CurrentLanguageIndex()));
  caption_->setText(text);
  caption_->setAccessibleName(text);
  // The buttons show the numbers 1 to 4 in their pictures: read with the caption.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]) buttons_[i]->setAccessibleName(QStringLiteral("%1 %2").arg(text).arg(i + 1));
  }
}

}  // namespace raderu
