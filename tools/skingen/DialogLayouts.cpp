// The key setting dialog, the profile manager, the firmware update dialog and the rules of
// the profile switching by application.
#include "LayoutHelpers.h"
#include "Layouts.h"

namespace raderu::skingen {
namespace {

void AddTitle(WindowSkin& s, Glyph icon) {
  s.decor.push_back({DecorKind::TitleBar, QRect(0, 0, s.size.width(), 44)});
  s.decor.push_back({DecorKind::TitleIcon, QRect(14, 8, 28, 28), icon});
}

// Four views share the card: single key, macro, multimedia and keyboard function. Only the
// controls of the shown view are visible, so each view lays out the same area.
void AddViews(WindowSkin& s) {
  s.decor.push_back({DecorKind::Card, QRect(16, 94, 568, 312)});
  Control view = Button("CONTROL_MASK", QRect(28, 106, 48, 48), Face::Emblem, Glyph::KeyCap);
  s.controls.push_back(view);
  s.viewEmblemKey = view.key;
  for (const char* label : {"TISHI_SINGLE_STATIC", "MARCO_NAME_SETTING", "MEDIA_SETTING_TISHI",
                            "FUNCTION_KEY_SETTING_TISHI"}) {
    s.controls.push_back(Widget(label, QRect(88, 106, 484, 40)));
  }
  // Single key: a captured key or a mouse action.
  s.controls.push_back(Widget("FUNC_KEY_RADIO_KB", QRect(88, 160, 20, 20)));
  s.controls.push_back(Widget("FUNC_KEY_RADIO_KB_STATIC", QRect(114, 158, 150, 24)));
  s.controls.push_back(Widget("FUNC_KEY_INPUT", QRect(270, 156, 240, 28)));
  s.controls.push_back(Widget("FUNC_KEY_RADIO_MOU", QRect(88, 204, 20, 20)));
  s.controls.push_back(Widget("FUNC_KEY_RADIO_MOU_STATIC", QRect(114, 202, 150, 24)));
  s.controls.push_back(Widget("FUNC_KEY_COMBO_MOU", QRect(270, 200, 240, 28)));
  // Multimedia and keyboard functions: list boxes.
  s.controls.push_back(Widget("FUNC_MEDIA_SELECT", QRect(88, 156, 300, 236)));
  s.controls.push_back(Widget("FUNC_FUNCTION_SELECT", QRect(88, 156, 300, 236)));
  // Macro: the macro list with add and delete, the event list, and its tools on the right.
  s.controls.push_back(Widget("FUNC_MACRO_LIST", QRect(88, 156, 236, 28)));
  s.controls.push_back(
      Button("FUNC_MACRO_ADD", QRect(330, 156, 32, 28), Face::SymbolButton, Glyph::Plus));
  s.controls.push_back(
      Button("FUNC_MACRO_DELETE", QRect(366, 156, 32, 28), Face::SymbolButton, Glyph::Minus));
  s.controls.push_back(Widget("FUNC_MACRO_LIST2", QRect(88, 192, 310, 180)));
  Control record =
      Button("FUNC_MACRO_RECORD", QRect(410, 156, 162, 30), Face::TextButton, Glyph::RecordDot);
  s.controls.push_back(record);
  s.recordKey = record.key;
  const char* tools[] = {"FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR", "FUNC_MACRO_UP_TOP",
                         "FUNC_MACRO_UP",      "FUNC_MACRO_DOWN",  "FUNC_MACRO_DOWN_BOTTOM"};
  for (int i = 0; i < 6; ++i) {
    s.controls.push_back(
        Button(tools[i], QRect(410 + (i % 2) * 83, 192 + (i / 2) * 32, 79, 28), Face::TextButton));
  }
  s.controls.push_back(Widget("FUNC_MACRO_CYCLES_PROMPT", QRect(410, 296, 100, 24)));
  s.controls.push_back(Widget("FUNC_MACRO_CYCLES", QRect(514, 294, 58, 26)));
  // The check box sits at the middle of its label, which has room for two lines.
  s.controls.push_back(Widget("FUNC_MACRO_RECORD_DELAY", QRect(410, 344, 20, 20)));
  s.controls.push_back(Widget("FUNC_MACRO_RECORD_DELAY2", QRect(434, 334, 138, 40)));
  // How much of the keyboard's macro memory the macro list needs, under the event list.
  s.controls.push_back(Widget("FUNC_MACRO_GAUGE", QRect(88, 378, 484, 22)));
}

}  // namespace

WindowSkin KeySettingSkin() {
  WindowSkin s;
  s.iniName = QStringLiteral("Composite.ini");
  s.size = QSize(600, 460);
  s.background = QStringLiteral("composite_back.jpg");
  s.mask = QStringLiteral("composite_mask.bmp");
  AddTitle(s, Glyph::None);
  s.controls.push_back(Button("CONTROL_TITLE", QRect(14, 8, 28, 28), Face::Emblem, Glyph::KeyCap));
  s.controls.push_back(Widget("KEY_SETTING", QRect(50, 12, 430, 22)));
  const char* tabs[] = {"CONTROL_KEY", "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION"};
  for (int i = 0; i < 4; ++i) {
    s.controls.push_back(Button(tabs[i], QRect(16 + i * 106, 54, 104, 32), Face::Tab));
  }
  s.controls.push_back(
      Button("CONTROL_CLEAR", QRect(506, 54, 36, 32), Face::SymbolButton, Glyph::Eraser));
  s.controls.push_back(
      Button("CONTROL_OSK", QRect(548, 54, 36, 32), Face::SymbolButton, Glyph::Keyboard));
  AddViews(s);
  // Apply has no record of its own in other skins; this skin gives it one beside OK.
  const char* buttons[] = {"CONTROL2_APPLY", "CONTROL_OK", "CONTROL_CANCEL"};
  for (int i = 0; i < 3; ++i) {
    s.controls.push_back(Button(buttons[i], QRect(264 + i * 108, 416, 104, 32), Face::TextButton));
  }
  struct Set {
    const char* prefix;
    Glyph view;
    bool disable;
    bool recording;
  };
  const Set sets[] = {{"key", Glyph::KeyCap, false, false},
                      {"macro", Glyph::MacroReel, true, false},
                      {"macro2", Glyph::MacroReel, true, true},
                      {"media", Glyph::MediaNote, false, false},
                      {"function", Glyph::FunctionBolt, false, false}};
  for (const Set& set : sets) {
    const QString p = QString::fromLatin1(set.prefix);
    s.pictures.push_back({p + "_normal.jpg", Picture::Normal, set.view, set.recording});
    s.pictures.push_back({p + "_over.jpg", Picture::Over, set.view, set.recording});
    s.pictures.push_back({p + "_down.jpg", Picture::Down, set.view, set.recording});
    if (set.disable) {
      s.pictures.push_back({p + "_disable.jpg", Picture::Disable, set.view, set.recording});
    }
  }
  return s;
}

WindowSkin ProfileManagerSkin() {
  WindowSkin s;
  s.iniName = QStringLiteral("Profile.ini");
  s.size = QSize(520, 324);
  s.background = QStringLiteral("profile_back.jpg");
  s.mask = QStringLiteral("profile_mask.bmp");
  AddTitle(s, Glyph::Profiles);
  s.decor.push_back({DecorKind::Card, QRect(10, 50, 500, 218)});
  s.controls.push_back(Widget("PROGRAM_LIST", QRect(16, 56, 488, 206)));
  s.controls.push_back(Button("FUNC_ADD", QRect(16, 276, 36, 34), Face::SymbolButton, Glyph::Plus));
  s.controls.push_back(
      Button("FUNC_LOAD", QRect(56, 276, 36, 34), Face::SymbolButton, Glyph::Folder));
  s.controls.push_back(
      Button("FUNC_DELETE", QRect(96, 276, 36, 34), Face::SymbolButton, Glyph::Minus));
  const char* buttons[] = {"CONTROL2_APPLY", "CONTROL_OK", "CONTROL_CANCEL"};
  for (int i = 0; i < 3; ++i) {
    s.controls.push_back(Button(buttons[i], QRect(184 + i * 108, 276, 104, 34), Face::TextButton));
  }
  s.pictures = {{"Profile_normal.jpg", Picture::Normal},
                {"Profile_over.jpg", Picture::Over},
                {"Profile_down.jpg", Picture::Down, Glyph::None, false, true}};
  return s;
}

WindowSkin UpdateDialogSkin() {
  WindowSkin s;
  s.iniName = QStringLiteral("UpdateDlg.ini");
  s.size = QSize(480, 200);
  s.background = QStringLiteral("update_back.jpg");
  s.mask = QStringLiteral("update_mask.bmp");
  AddTitle(s, Glyph::Chip);
  s.decor.push_back({DecorKind::Well, QRect(16, 60, 408, 36)});
  s.controls.push_back(Widget("CONTROL_UPStatic", QRect(24, 66, 392, 24)));
  s.controls.push_back(Unused("CONTROL_UPCombox"));
  s.controls.push_back(
      Button("CONTROL_OPENButton", QRect(430, 61, 36, 34), Face::SymbolButton, Glyph::Folder));
  s.controls.push_back(
      Button("CONTROL_BACKUPButton", QRect(16, 146, 44, 38), Face::SymbolButton, Glyph::Disk));
  s.controls.push_back(
      Button("CONTROL_UPButton", QRect(372, 146, 44, 38), Face::SymbolButton, Glyph::Flash));
  s.controls.push_back(
      Button("CONTROL_CUPButton", QRect(424, 146, 44, 38), Face::SymbolButton, Glyph::Cross));
  s.pictures = {{"update_normal.jpg", Picture::Normal}, {"update_over.jpg", Picture::Over}};
  return s;
}

// The profile switching by application: a line on whether the desktop supports it, the
// on/off box, the rules, a row to add (application, profile, +) and remove (-) one, the
// profile of the other applications, OK and Cancel. Rows in reading order, which Tab follows.
WindowSkin AutoSwitchSkin() {
  WindowSkin s;
  s.iniName = QStringLiteral("AutoSwitch.ini");
  s.size = QSize(520, 458);
  s.background = QStringLiteral("autoswitch_back.jpg");
  s.mask = QStringLiteral("autoswitch_mask.bmp");
  AddTitle(s, Glyph::Profiles);
  s.controls.push_back(Widget("AUTO_TITLE", QRect(50, 12, 454, 22)));
  s.controls.push_back(Widget("AUTO_STATUS", QRect(16, 52, 488, 40)));
  s.controls.push_back(Widget("AUTO_ENABLED", QRect(16, 96, 488, 24)));
  s.decor.push_back({DecorKind::Card, QRect(10, 126, 500, 170)});
  s.controls.push_back(Widget("AUTO_LIST", QRect(16, 132, 488, 158)));
  // The two fields of the add row with their labels above them.
  s.controls.push_back(Widget("AUTO_APP_LABEL", QRect(16, 300, 250, 20)));
  s.controls.push_back(Widget("AUTO_PROFILE_LABEL", QRect(272, 300, 140, 20)));
  s.controls.push_back(Widget("AUTO_APP", QRect(16, 322, 250, 30)));
  s.controls.push_back(Widget("AUTO_PROFILE", QRect(272, 322, 140, 30)));
  s.controls.push_back(
      Button("FUNC_ADD", QRect(420, 320, 40, 34), Face::SymbolButton, Glyph::Plus));
  s.controls.push_back(
      Button("FUNC_DELETE", QRect(464, 320, 40, 34), Face::SymbolButton, Glyph::Minus));
  s.controls.push_back(Widget("AUTO_FALLBACK_LABEL", QRect(16, 366, 200, 30)));
  s.controls.push_back(Widget("AUTO_FALLBACK", QRect(220, 366, 284, 30)));
  s.controls.push_back(Button("CONTROL_OK", QRect(292, 410, 104, 34), Face::TextButton));
  s.controls.push_back(Button("CONTROL_CANCEL", QRect(400, 410, 104, 34), Face::TextButton));
  s.pictures = {{"autoswitch_normal.jpg", Picture::Normal},
                {"autoswitch_over.jpg", Picture::Over},
                {"autoswitch_down.jpg", Picture::Down, Glyph::None, false, true}};
  return s;
}

}  // namespace raderu::skingen
