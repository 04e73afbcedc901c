// The panels of every window: a filled face with a raised outer and a lowered inner bevel.
#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace tovi {

inline constexpr QColor BevelHighlight(255, 255, 255);
inline constexpr QColor BevelShadow(128, 128, 128);

// Fills rect with face and draws both one-pixel bevels inside its edge.
void PaintPanel(QPainter& p, const QRect& rect, const QColor& face);

}  // namespace tovi
