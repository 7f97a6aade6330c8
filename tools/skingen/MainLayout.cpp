// The main window: title bar, tool bar, lighting panel, keyboard and the bottom bar.
#include "KeyboardLayout.h"
#include "LayoutHelpers.h"
#include "Layouts.h"
#include "LightingPictures.h"

namespace raderu::skingen {
namespace {

constexpr int kWidth = 1040;
constexpr int kHeight = 536;
constexpr int kMargin = 12;

// Title bar buttons, right to left.
void AddTitleBar(WindowSkin& s) {
  s.decor.push_back({DecorKind::TitleBar, QRect(0, 0, kWidth, 44)});
  s.decor.push_back({DecorKind::Wordmark, QRect(16, 8, 220, 28), Glyph::Keyboard});
  const struct {
    const char* key;
    Glyph glyph;
  } buttons[] = {{"CONTROL_CLOSE", Glyph::Close},
                 {"CONTROL_MINIMIZE", Glyph::Minimise},
                 {"CONTROL_MENU", Glyph::Menu},
                 {"CONTROL_HELP", Glyph::Help},
                 {"REZIDA_LINK", Glyph::Globe}};
  int x = kWidth - kMargin - 34;
  for (const auto& b : buttons) {
    s.controls.push_back(Button(b.key, QRect(x, 8, 34, 28), Face::TitleButton, b.glyph));
    x -= 38;
  }
  s.controls.push_back(Unused("REZIDA_VER"));
}

// Profiles on the left, the key-side commands on the right. The program draws the captions.
void AddToolBar(WindowSkin& s) {
  const int y = 52;
  const int h = 34;
  for (int i = 0; i < 3; ++i) {
    s.controls.push_back(Chosen(Button(QStringLiteral("FUNC_PROFILE%1").arg(i + 1),
                                       QRect(kMargin + i * 102, y, 100, h), Face::TextButton)));
  }
  s.controls.push_back(Button("FUNC_PROFILES", QRect(330, y, 180, h), Face::TextButton));
  s.controls.push_back(
      Button("FUNC_DEFAULT", QRect(kWidth - kMargin - 124, y, 124, h), Face::TextButton));
  s.controls.push_back(
      Button("FUNC_SWITCH", QRect(kWidth - kMargin - 124 - 8 - 180, y, 180, h), Face::TextButton));
  s.controls.push_back(Button("FUNC_MACRO",
                              QRect(kWidth - kMargin - 124 - 8 - 180 - 8 - 140, y, 140, h),
                              Face::TextButton));
}

// The lighting panel: captions on one line, their controls below. The panel shows only the
// controls of the selected effect, so controls that are never shown together share a column:
// colour groups A and B, the grid colours, the user controls and the three placements of the
// direction buttons.
void AddLightingPanel(WindowSkin& s) {
  const QRect card(kMargin, 96, kWidth - 2 * kMargin, 100);
  s.decor.push_back({DecorKind::Card, card});
  const int capY = 108;
  const int capH = 18;
  const int ctlY = 132;  // lists and colour pickers, 26 high
  const int picY = 133;  // pictures, 24 high
  auto caption = [&](const char* key, int x, int w) {
    s.controls.push_back(Widget(key, QRect(x, capY, w, capH)));
  };
  auto picture = [&](const char* key, int x, QSize size) {
    s.controls.push_back(Widget(key, At(x, picY, size)));
  };
  auto field = [&](const char* key, int x, int w) {
    s.controls.push_back(Widget(key, QRect(x, ctlY, w, 26)));
  };

  // Column 0: the lighting view toggle and the effect list.
  caption("CONTROL_DengStatic", 28, 234);
  picture("CONTROL_DengStaPic", 28, kLightToggleSize);
  field("CONTROL_XGcombox", 86, 176);
  // Column 1: brightness.
  caption("CONTROL_LightStatic", 280, 150);
  picture("CONTROL_LightSlider", 280, kSliderSize);
  // Column 2 (x 448): speed; or, for effects without speed, the spread direction, colour
  // group B, the grid colours or the user layout list.
  const int c2 = 448;
  caption("CONTROL_SpeedStatic", c2, 150);
  picture("CONTROL_SpeedSlider", c2, kSliderSize);
  caption("CONTROL_BLFXStatic", c2, 150);
  picture("CONTROL_BLFXLStaPic", c2, kDirectionSize);
  picture("CONTROL_BLFXRStaPic", c2 + 36, kDirectionSize);
  caption("CONTROL_FYYSStatic", c2, 80);
  field("CONTROL_FYYSButton", c2, 56);
  caption("CONTROL_FYSJSStatic", c2 + 88, 80);
  picture("CONTROL_FYSJSStaPic", c2 + 88, kMulticolourSize);
  const char* grid[] = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC", "CONTROL_LANPIC"};
  for (int i = 0; i < 4; ++i) picture(grid[i], c2 + i * 32, kGridColourSize);
  field("CONTROL_umCombo", c2, 150);
  // Column 3 (x 616): colour group A, the up/down direction, or the user colours.
  const int c3 = 616;
  caption("CONTROL_HXysStatic", c3, 80);
  field("CONTROL_HXysButton", c3, 56);
  caption("CONTROL_HXsjsStatic", c3 + 88, 96);
  picture("CONTROL_HXsjsStaPic", c3 + 88, kMulticolourSize);
  caption("CONTROL_BLFXStatic3", c3, 150);
  picture("CONTROL_BLFXLStaPic3", c3, kDirectionSize);
  picture("CONTROL_BLFXRStaPic3", c3 + 36, kDirectionSize);
  caption("CONTROL_USERysStatic", c3, 80);
  field("CONTROL_USERysButton", c3, 56);
  caption("CONTROL_USERjsStatic", c3 + 88, 96);
  field("CONTROL_USERjsButton", c3 + 88, 56);
  // Column 4 (x 812): the left/right direction, or the user tools.
  const int c4 = 812;
  caption("CONTROL_BLFXStatic2", c4, 70);
  picture("CONTROL_BLFXLStaPic2", c4, kDirectionSize);
  picture("CONTROL_BLFXRStaPic2", c4 + 36, kDirectionSize);
  caption("CONTROL_USERgjStatic", c4, 70);
  picture("CONTROL_USERgjStaPic1", c4, kToolSize);
  picture("CONTROL_USERgjStaPic2", c4 + 36, kToolSize);

  // Report rate, always shown, behind a divider.
  s.decor.push_back({DecorKind::Divider, QRect(888, 106, 1, 80)});
  caption("CONTROL_UsbStatic", 898, 128);
  for (int i = 0; i < 4; ++i) {
    s.controls.push_back(
        Chosen(Button(QStringLiteral("FUNC_REPORT%1").arg(i + 1), QRect(898 + i * 32, ctlY, 30, 26),
                      Face::RateButton, Glyph::None, QString::number(i + 1))));
  }

  // Controls of other skins that this one leaves out: the red, green and blue number boxes
  // (they send nothing), and the extra colour and social-link buttons.
  for (const char* key : {"COLOR_R",
                          "COLOR_G",
                          "COLOR_B",
                          "CONTROL_RGBStatic",
                          "CONTROL_FYCFStatic",
                          "CONTROL_FYdjcfStatic",
                          "CONTROL_FYggcfStatc",
                          "CONTROL_FYdjcfStaPic",
                          "CONTROL_FYggcfStaPic",
                          "CONTROL_JTysStatic",
                          "CONTROL_JTysButton",
                          "CONTROL_Network",
                          "CONTROL_Facebook",
                          "CONTROL_twitter",
                          "CONTROL_TSysStatic",
                          "CONTROL_TSysButton",
                          "CONTROL_TSsjsStatic",
                          "CONTROL_TSsjsStaPic",
                          "CONTROL_CDysStatic",
                          "CONTROL_CDysButton",
                          "CONTROL_CDsjsStatic",
                          "CONTROL_CDsjsStaPic"}) {
    s.controls.push_back(Unused(key));
  }
  for (int i = 1; i <= 8; ++i)
    s.controls.push_back(Unused(QStringLiteral("CONTROL_Color%1").arg(i)));
}

void AddKeyboard(WindowSkin& s) {
  const QSize board = KeyboardSize();
  const QRect card(kMargin, 204, kWidth - 2 * kMargin, board.height() + 32);
  s.decor.push_back({DecorKind::Card, card});
  s.decor.push_back({DecorKind::Well, card.adjusted(8, 8, -8, -8)});
  AppendKeyboard(s.controls, QPoint(card.x() + (card.width() - board.width()) / 2, card.y() + 16));
}

// Layer switch under the D keys, the progress picture, and Apply, OK and Cancel.
void AddBottomBar(WindowSkin& s) {
  const int y = 490;
  s.controls.push_back(
      Button("FLIP_1", QRect(28, y, 28, 30), Face::SymbolButton, Glyph::ChevronLeft));
  s.controls.push_back(Button("FLIP_0", QRect(60, y, 50, 30), Face::SymbolButton, Glyph::Layers));
  s.controls.push_back(
      Button("FLIP_2", QRect(114, y, 28, 30), Face::SymbolButton, Glyph::ChevronRight));
  s.controls.push_back(Widget("CONTROL_JDTStatic", At(170, y + 11, kProgressSize)));
  const char* buttons[] = {"CONTROL2_APPLY", "CONTROL_OK", "CONTROL_CANCEL"};
  for (int i = 0; i < 3; ++i) {
    s.controls.push_back(Button(
        buttons[i], QRect(kWidth - kMargin - (3 - i) * 112 + 8, y - 2, 104, 34), Face::TextButton));
  }
  // The two arrows are not part of this skin; their sprite records stay in Arrow.jpg.
  s.controls.push_back(Unused("LEFT_ARROW"));
  s.controls.push_back(Unused("RIGHT_ARROW"));
  const char* arrows[] = {"UP_ARROW_LEFT", "DOWN_ARROW_LEFT", "UP_ARROW_RIGHT", "DOWN_ARROW_RIGHT"};
  // Sprite: the left arrows in the first column, the right arrows in the second; rows
  // up 1, down 1, up 2, down 2 ("up" is the released look, "down" the pressed one).
  s.spriteFile = QStringLiteral("Arrow.jpg");
  for (int n = 1; n <= 2; ++n) {
    for (int i = 0; i < 4; ++i) {
      const bool right = i >= 2;
      const bool pressed = i % 2 == 1;
      s.records2.push_back({QStringLiteral("%1%2").arg(arrows[i]).arg(n),
                            QRect(right ? 24 : 0, ((n - 1) * 2 + (pressed ? 1 : 0)) * 24, 24, 24),
                            right ? Glyph::ChevronRight : Glyph::ChevronLeft,
                            pressed ? Picture::Down : (n == 1 ? Picture::Normal : Picture::Over)});
    }
  }
}

}  // namespace

WindowSkin MainWindowSkin() {
  WindowSkin s;
  s.iniName = QStringLiteral("Main.ini");
  s.size = QSize(kWidth, kHeight);
  s.background = QStringLiteral("main_back.jpg");
  s.mask = QStringLiteral("main_mask.bmp");
  s.link = QStringLiteral("https://raderu.example.org/");
  s.cornerRadius = 14;
  AddTitleBar(s);
  AddToolBar(s);
  AddLightingPanel(s);
  AddKeyboard(s);
  AddBottomBar(s);
  s.pictures = {{"main_normal.jpg", Picture::Normal}, {"main_over.jpg", Picture::Over},
                {"main_down.jpg", Picture::Down},     {"main_disable.jpg", Picture::Disable},
                {"main_color0.jpg", Picture::Mark0},  {"main_color1.jpg", Picture::Mark1}};
  return s;
}

}  // namespace raderu::skingen
