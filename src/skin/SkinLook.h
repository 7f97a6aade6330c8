#pragma once
// One look for the program's standard widgets (lists, combo boxes, edit fields, tables, menus,
// message boxes, tooltips, scroll bars, Qt's own file dialog) beside the skin's pictures: a
// palette and a short style sheet made from the skin's colours and set once on the
// application, so that no window colours its widgets by itself.
//
// The colours are in the skin folder's "Palette.ini", section "PALETTE": Background, Face,
// Text, Accent and Disabled, each as #rrggbb.
#include <QColor>
#include <QPalette>
#include <QString>
#include <filesystem>
#include <optional>

namespace raderu {

struct SkinColours {
  QColor background;  // the window behind everything
  QColor face;        // lists, fields, cards, tooltips
  QColor text;
  QColor accent;  // the current item, the chosen entry
  QColor disabled;
};

// Nothing when the file is missing or one of the five is missing or not a colour.
std::optional<SkinColours> ReadSkinColours(const std::filesystem::path& skinFolder);

QPalette SkinPalette(const SkinColours& colours);
// What a palette cannot say: frames of menus and tooltips, table grid lines, header sections.
QString SkinStyleSheet(const SkinColours& colours);

// Sets the Fusion style (it draws everything from the palette, whatever the desktop's style
// would do with it), the palette and the style sheet on the application. A skin without
// colours leaves the desktop's look as it is; false then.
bool ApplySkinLook(const std::filesystem::path& skinFolder);

}  // namespace raderu
