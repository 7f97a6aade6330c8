#pragma once
// The keyboard panel's 104 main key buttons: each panel position pairs the button's control id
// with the key it stands for. The panel walks its main buttons in this position order; the
// button's skin record is "KEY_%03X" of CatalogueRow(keyId).
#include <span>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

inline constexpr int kPanelKeyCount = 104;

struct PanelKeyButton {
  int position;   // 0-103
  int controlId;  // 1010-1120
  KeyId keyId;
};

// The 104 main key buttons in position order.
std::span<const PanelKeyButton> PanelKeyButtons();

// The button with this control id; nullptr for ids that are no main key button (G keys, Fn,
// D1-D6, anything else).
const PanelKeyButton* PanelKeyButtonOfControl(int controlId);

}  // namespace raderu
