// Board pictures and the two selection strips with their thumbnails and page lever.
#include "art.h"
#include "drawing.h"

#include "board_catalogue.h"

#include <algorithm>
#include <cmath>

namespace tovi::art {
namespace {

constexpr int StripWidth = 420;
constexpr int StripHeight = 53;
constexpr int ThumbnailTop = 5;
constexpr int SeparatorX = 394;
constexpr int SlotLeft = 395;
constexpr int SlotRight = 417;  // inclusive

constexpr double RodWidth = 7;

// Signed distance to a rounded rectangle given by its centre and half extents.
double RoundedBox(double x, double y, Vec centre, Vec half, double radius) {
    const double qx = std::abs(x - centre.x) - half.x + radius;
    const double qy = std::abs(y - centre.y) - half.y + radius;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
}

Image Thumbnail(int board, int scale) {
    const View base = ThumbnailView();
    const View view{base.scale * scale, base.offset * scale};
    const int size = ThumbnailSize * scale;
    Image image(size, size);
    // Each thumbnail pixel shows the mean of the board wood it covers.
    const Image& wood = BoardWood();
    const auto toBoard = [&](int t, double offset) {
        return std::clamp(int(std::lround((t - offset) / view.scale)), 0, wood.Width());
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum;
            int count = 0;
            for (int by = toBoard(y, view.offset.y); by < toBoard(y + 1, view.offset.y); ++by)
                for (int bx = toBoard(x, view.offset.x); bx < toBoard(x + 1, view.offset.x); ++bx)
                    sum = sum + wood.At(bx, by), ++count;
            image.At(x, y) = sum * (1.0 / std::max(count, 1));
        }
    }
    DrawMiniature(image, board, view, 1.4 * scale, BallSize / 2.0 * view.scale, 0.35, scale);
    // A bevel lets neighbouring tiles read as separate pictures.
    for (int i = 0; i < size; ++i) {
        for (int k = 0; k < scale; ++k) {
            image.At(i, k) = image.At(i, k) * 1.45;
            image.At(k, i) = image.At(k, i) * 1.45;
            image.At(i, size - 1 - k) = image.At(i, size - 1 - k) * 0.35;
            image.At(size - 1 - k, i) = image.At(size - 1 - k, i) * 0.35;
        }
    }
    return image;
}

// The wooden bar: lighter than the board, grain along its length, a dark rim and a bevel.
Image StripBar(int scale) {
    Image bar(StripWidth * scale, StripHeight * scale);
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x) {
            // The grain at the pixel's centre in strip pixels; whole numbers at scale 1.
            const double gx = (x + 0.5) / scale - 0.5, gy = (y + 0.5) / scale - 0.5;
            const int sx = x / scale, sy = y / scale;
            const double grain = Grain(gx * 0.8 + 1500, gy * 1.7 + 900);
            double k = 1.25;
            if (sy == 1 || sx == 1) k = 1.7;
            if (sy == StripHeight - 2 || sx == StripWidth - 2) k = 0.7;
            bar.At(x, y) = WoodColour(grain, k);
            if (sx == 0 || sy == 0 || sx == StripWidth - 1 || sy == StripHeight - 1)
                bar.At(x, y) = {16, 7, 4};
        }
    }
    return bar;
}

void DrawPageSwitch(Image& strip, int page, int scale) {
    for (int y = scale; y < (StripHeight - 1) * scale; ++y)
        for (int x = SeparatorX * scale; x < (SeparatorX + 1) * scale; ++x)
            strip.At(x, y) = {14, 6, 3};
    const Vec slotMiddle{(SlotLeft + SlotRight + 1) / 2.0, StripHeight / 2.0};
    const Box slot{SlotLeft * scale, 2 * scale, (SlotRight + 1) * scale, (StripHeight - 2) * scale};
    // A recessed plate with a groove down its middle, the lever's track.
    Paint(strip, slot, 3, [&](double x, double y) {
        x /= scale, y /= scale;
        const double plate = RoundedBox(x, y, slotMiddle, {11.5, 23.5}, 3);
        if (plate > 0) return Rgba{};
        const double groove = RoundedBox(x, y, slotMiddle, {2.2, 18}, 2.2);
        if (groove < 0) return Rgba{{10, 6, 5}, 1};
        // The plate's inner edge is shaded as if sunk below the bar.
        const double rim = 1 - SmoothStep(0, 2.5, -plate);
        const double upperLeft = (x - slotMiddle.x) + (y - slotMiddle.y) < 0 ? 1 : 0;
        const double k = 0.55 - rim * (upperLeft ? 0.3 : -0.25);
        return Rgba{Colour{96, 62, 44} * k, 1};
    });
    const Vec knob{slotMiddle.x, page == 0 ? 12.5 : StripHeight - 12.5};
    Paint(strip, slot, 4, [&](double x, double y) {
        x /= scale, y /= scale;
        const double shadow = RoundedBox(x - 1.2, y - 1.5, knob, {8.5, 6.5}, 3);
        const double body = RoundedBox(x, y, knob, {8.5, 6.5}, 3);
        if (body > 0) return Rgba{{0, 0, 0}, shadow < 0 ? 0.5 : 0};
        // A rounded metal cap: lit from the upper left, with grip ridges across it.
        const double dx = (x - knob.x) / 8.5, dy = (y - knob.y) / 6.5;
        const double edge = SmoothStep(-2.2, 0, body);
        double k = 1.05 - 0.35 * (dx + dy) * 0.5 - 0.35 * edge * ((dx + dy) > 0 ? 1 : -0.6);
        const double ridge = std::abs(std::fmod(y - knob.y + 40.5, 3.0) - 1.5) < 0.5 ? 1 : 0;
        if (std::abs(dx) < 0.65 && std::abs(dy) < 0.6) k *= ridge ? 0.72 : 1.08;
        return Rgba{Colour{168, 168, 172} * k, 1};
    });
}

}  // namespace

Image BoardPicture(int board, int scale) {
    const Point origin = BoardCatalogue::BoardImageOrigin(board);
    const Size size = PictureSize(board);
    Image picture = BoardWood(scale).Crop(origin.x * scale, origin.y * scale, size.width * scale,
                                          size.height * scale);
    const View view{double(scale), Vec{-double(origin.x * scale), -double(origin.y * scale)}};
    DrawRods(picture, board, view, RodWidth * scale, true, scale);
    return picture;
}

Image Strip(int page, int scale) {
    Image strip = StripBar(scale);
    for (int k = 0; k < 9; ++k) {
        const int board = page + k + 1;
        strip.Blit(Thumbnail(board, scale), BoardCatalogue::StripOffset(board) * scale,
                   ThumbnailTop * scale);
    }
    DrawPageSwitch(strip, page, scale);
    return strip;
}

}  // namespace tovi::art
