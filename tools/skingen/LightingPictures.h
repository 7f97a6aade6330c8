#pragma once
// The lighting panel's BMP pictures, the progress pictures and their sizes. The layout
// records of the controls that show them take their sizes from here, so a picture and its
// control always agree.
#include <QSize>
#include <QString>
#include <QStringList>

namespace raderu::skingen {

inline constexpr QSize kLightToggleSize{48, 24};  // dengup / dengdown
inline constexpr QSize kMulticolourSize{40, 24};  // sjsup / sjsdown
inline constexpr QSize kDirectionSize{32, 24};    // every direction pair
inline constexpr QSize kGridColourSize{24, 24};   // hong, huang, lv, lan (+ok)
inline constexpr QSize kToolSize{32, 24};         // user1 / user2
inline constexpr QSize kSliderSize{150, 24};      // 0-4.bmp, 6-10.bmp
inline constexpr QSize kProgressSize{160, 8};     // jdt1-10.bmp

// Writes every lighting and progress picture into the skin folder; false on a write error.
bool WriteLightingPictures(const QString& skinFolder, QStringList& errors);

}  // namespace raderu::skingen
