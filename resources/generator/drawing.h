// Drawing pieces shared by several assets: colours, wood grain, metal rods and lit balls.
#pragma once

#include "board_lines.h"
#include "raster.h"

#include <array>

namespace tovi::art {

inline constexpr Colour KeyColour{64, 0, 0};

struct BallColour {
    Colour ring;  // a typical ring pixel
    Colour ball;  // the ball's body before lighting
};

// Index = ring and ball number; 0 is white, the gap's colour.
inline constexpr std::array<BallColour, 10> BallColours = {{
    {{182, 182, 182}, {226, 226, 222}},
    {{38, 156, 52}, {44, 172, 58}},
    {{210, 37, 37}, {214, 40, 38}},
    {{232, 139, 0}, {236, 142, 8}},
    {{78, 103, 227}, {72, 98, 232}},
    {{32, 100, 41}, {30, 98, 40}},
    {{34, 106, 125}, {30, 118, 138}},
    {{125, 10, 125}, {134, 18, 134}},
    {{223, 29, 223}, {226, 40, 226}},
    {{222, 184, 126}, {226, 190, 132}},
}};

// Grain of the board's wood at a point of the 420 x 420 board area, 0 (dark) to 1 (light).
double Grain(double x, double y);
// Dark reddish-brown; lift > 1 gives the lighter wood of frames and bars.
Colour WoodColour(double grain, double lift = 1);
// The board area's wood, computed once per scale (1 or 2 device pixels a board pixel): the
// background and every board picture show the same grain at the same board-area point, so a
// picture blends into the background around it.
const Image& BoardWood(int scale = 1);

// Light from the upper left, in front of the picture; (nx, ny, nz) is a unit surface normal.
double Diffuse(double nx, double ny, double nz);
double Highlight(double nx, double ny, double nz, double power);

// A ball of the given radius lit from the upper left; (dx, dy) is the point's offset from the
// centre divided by the radius. Tiny balls want less gloss, or the highlight drowns the colour.
Colour LitBall(Colour body, double dx, double dy, double gloss = 1);
// The same as two parts: the body's colour times factor, blended towards white by gloss.
struct BallLight {
    double factor, gloss;
};
BallLight LightOnBall(double dx, double dy, double gloss = 1);

// Shaded metal rods for every line of the board, mapped by view; the drop shadow is optional
// (thumbnails are too small for one). unit is the image's pixels to one pixel of the picture at
// its ordinary size: the blur of edges and shadow keeps its size when the picture is drawn larger.
void DrawRods(Image& image, int board, const View& view, double width, bool shadow,
              double unit = 1);

// A small anti-aliased lit ball.
void DrawBall(Image& image, Vec centre, double radius, Colour body, double gloss);

// The board in miniature: rods and ten balls, field f carrying ball colour f.
void DrawMiniature(Image& image, int board, const View& view, double rodWidth, double ballRadius,
                   double gloss, double unit = 1);

}  // namespace tovi::art
