// The check mark is a distance field: a pixel takes the colour of how far its centre lies from
// the two strokes, so both scales are the same shape.
#include "button_glyphs.h"

#include <algorithm>
#include <cmath>

#include "classic_palette.h"

namespace tovi {

QImage CheckGlyph(int scale) {
    QImage glyph(CheckGlyphSize * scale, CheckGlyphSize * scale, QImage::Format_RGB32);
    glyph.fill(Silver);
    struct Segment {
        double x0, y0, x1, y1;
    };
    constexpr Segment strokes[] = {{3.5, 9.5, 7.5, 13.5}, {7.5, 13.5, 14.5, 4.5}};
    auto distance = [&](double x, double y) {
        double best = 1e9;
        for (const Segment& s : strokes) {
            const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
            // t is the foot of the perpendicular as a fraction of the stroke; clamping it to 0..1
            // measures to the nearer end beyond the stroke, which rounds the tips.
            double t = ((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy);
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(x - s.x0 - t * dx, y - s.y0 - t * dy));
        }
        return best;
    };
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            // Pixel centres are brought back to the 18-unit square the strokes are given in: at
            // scale 2, x = 7 becomes 3.75.
            const double d = distance((x + 0.5) / scale, (y + 0.5) / scale);
            // At scale 1, level with the left tip at 3.5, column 1 (centre 1.5) is 2.0 away and
            // gets the edge colour; column 0 is 3.0 away and stays silver.
            if (d <= 1.3)
                glyph.setPixelColor(x, y, Lime);
            else if (d <= 2.2)
                glyph.setPixelColor(x, y, DarkGreen);
        }
    }
    glyph.setDevicePixelRatio(scale);
    return glyph;
}

QPixmap KeyedGlyph(const QImage& glyph) {
    QImage argb = glyph.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) return {};
    // Read before the loop, which clears this pixel too. Every pixel of exactly this colour turns
    // transparent, even inside the drawing.
    const QRgb key = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    return QPixmap::fromImage(argb);
}

}  // namespace tovi
