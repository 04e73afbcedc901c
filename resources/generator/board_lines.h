// Where each board's rods run: one straight or arched line per neighbour pair of the catalogue.
#pragma once

#include <vector>

namespace tovi::art {

struct Vec {
    double x = 0, y = 0;

    friend Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
};

double Length(Vec v);

// A line joins the centres of fields a and b. Pairs on a board's outer circle bend around
// centre instead, so the circle does not run through the fields between its ends.
struct BoardLine {
    int a = 0;
    int b = 0;
    bool arc = false;
    Vec centre;  // arcs only
};

// Board-area coordinates of a field's centre: the middle of its ball.
Vec FieldCentre(int board, int field);

// One entry per neighbour pair, a < b.
std::vector<BoardLine> BoardLines(int board);

// Endpoints and arc centres mapped by p * scale + offset; a uniform scale keeps arcs circular.
struct View {
    double scale = 1;
    Vec offset;
    Vec operator()(Vec p) const { return p * scale + offset; }
};

struct LinePath {
    Vec from, to;
    bool arc = false;
    Vec centre;
    double radius = 0;

    Vec At(double t) const;    // t from 0 (from) to 1 (to)
    Vec Nearest(Vec p) const;  // closest point of the path to p
};

LinePath PathOf(int board, const BoardLine& line, const View& view);

struct Size {
    int width, height;
};
// Each board picture's own size; drawn at BoardImageOrigin it stays centred on the board area.
Size PictureSize(int board);

// Placing a board's miniature in a 43 x 43 thumbnail.
inline constexpr int ThumbnailSize = 43;
inline constexpr double ThumbnailScale = 0.112;
View ThumbnailView();

}  // namespace tovi::art
