// The desktop colours the game's windows are drawn in, whatever palette the desktop has chosen.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace tovi {

// The classic desktop's named colours the windows draw in.
inline constexpr QColor Silver(192, 192, 192);
inline constexpr QColor Navy(0, 0, 128);
inline constexpr QColor Maroon(128, 0, 0);
inline constexpr QColor Yellow(255, 255, 0);
inline constexpr QColor DarkGreen(0, 128, 0);
inline constexpr QColor Lime(0, 255, 0);

// Silver buttons and panels with black captions, white fields with black text, navy selection;
// disabled text grey.
QPalette ClassicPalette();

// A dialog's face and its buttons in silver, filled behind its children.
void UseSilverFace(QWidget* dialog);

// For the whole application, so a dark desktop theme never pairs light captions with the
// windows' own silver.
void UseClassicPalette();

}  // namespace tovi
