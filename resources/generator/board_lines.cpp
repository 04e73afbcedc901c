// Rod paths derived from the board catalogue, shared by the pictures, thumbnails and icon.
#include "board_lines.h"

#include "board_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tovi::art {
namespace {

// Fields lying on a board's outer circle, in order around it.
struct Circle {
    int board;
    std::vector<int> fields;
};

// The order within each list matters: BoardLines bends a line only when its two fields stand next
// to each other here, the last and first included. A field out of place would turn arcs into
// straight rods and the reverse.
const std::array<Circle, 2> Circles = {{
    {2, {0, 2, 6, 9, 7, 3}},
    {13, {0, 1, 3, 7, 9, 8, 6, 2}},
}};

double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

double Angle(Vec v) {
    return std::atan2(v.y, v.x);
}

// Signed sweep from angle a0 to a1 the short way round.
double Sweep(double a0, double a1) {
    // Angles from atan2 jump at half a turn, so the raw difference can go the long way: from 170
    // to -170 degrees it is -340, and one added turn makes it 20.
    double d = a1 - a0;
    while (d > std::numbers::pi) d -= 2 * std::numbers::pi;
    while (d < -std::numbers::pi) d += 2 * std::numbers::pi;
    return d;
}

}  // namespace

double Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec FieldCentre(int board, int field) {
    const Point o = BoardCatalogue::FieldOrigin(board, field);
    return {o.x + BallSize / 2.0, o.y + BallSize / 2.0};
}

std::vector<BoardLine> BoardLines(int board) {
    const Circle* circle = nullptr;
    for (const Circle& c : Circles)
        if (c.board == board) circle = &c;
    // The mean of the ring's field centres stands for the circle's middle; on a board without a
    // circle it stays unused, as every line is then straight.
    Vec middle;
    if (circle) {
        for (int f : circle->fields) middle = middle + FieldCentre(board, f);
        middle = middle * (1.0 / circle->fields.size());
    }
    const auto onCircle = [&](int a, int b) {
        if (!circle) return false;
        const std::vector<int>& ring = circle->fields;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int p = ring[i];
            // The modulo closes the ring: on board 2 the last field, 3, pairs with the first, 0.
            const int q = ring[(i + 1) % n];
            if ((p == a && q == b) || (p == b && q == a)) return true;
        }
        return false;
    };

    std::vector<BoardLine> lines;
    for (int a = 0; a < FieldCount; ++a) {
        for (std::uint8_t b : BoardCatalogue::Neighbours(board, a)) {
            // A pair is taken from its lower field alone, so one listed by both fields gives a
            // single line. This relies on the lower field listing the higher one.
            if (b == NoField || b < a) continue;
            BoardLine line{a, b, onCircle(a, b), {}};
            if (line.arc) {
                // The arc's centre: the point of the pair's perpendicular bisector closest to
                // the circle's middle, so the arc meets both field centres exactly.
                const Vec pa = FieldCentre(board, a);
                const Vec pb = FieldCentre(board, b);
                const Vec mid = (pa + pb) * 0.5;
                const Vec dir = pb - pa;
                const Vec normal = Vec{-dir.y, dir.x} * (1.0 / Length(dir));
                // The projection onto the unit normal drops the part along the chord, leaving a
                // point equally far from both ends. Which way the normal points does not matter,
                // as it enters twice.
                line.centre = mid + normal * Dot(middle - mid, normal);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

LinePath PathOf(int board, const BoardLine& line, const View& view) {
    LinePath path;
    path.from = view(FieldCentre(board, line.a));
    path.to = view(FieldCentre(board, line.b));
    path.arc = line.arc;
    if (line.arc) {
        path.centre = view(line.centre);
        // Measured after the mapping, so the radius is already in the view's scale.
        path.radius = Length(path.from - path.centre);
    }
    return path;
}

Vec LinePath::At(double t) const {
    if (!arc) return from + (to - from) * t;
    const double a0 = Angle(from - centre);
    // The sweep keeps its sign, so t moves from one end to the other along the shorter arc in
    // either direction.
    const double a = a0 + Sweep(a0, Angle(to - centre)) * t;
    return centre + Vec{std::cos(a), std::sin(a)} * radius;
}

Vec LinePath::Nearest(Vec p) const {
    if (!arc) {
        const Vec d = to - from;
        // Clamping keeps the result between the ends. The ends must differ, since their squared
        // distance divides.
        const double t = std::clamp(Dot(p - from, d) / Dot(d, d), 0.0, 1.0);
        return from + d * t;
    }
    const double a0 = Angle(from - centre);
    const double sweep = Sweep(a0, Angle(to - centre));
    // Measured from the same start as the arc's own sweep, so sign and size together tell whether
    // p faces the arc.
    const double s = Sweep(a0, Angle(p - centre));
    // Inside the arc's sweep the nearest point lies on the circle; outside, at an end.
    if ((sweep > 0 && s >= 0 && s <= sweep) || (sweep < 0 && s <= 0 && s >= sweep))
        return centre + (p - centre) * (radius / std::max(Length(p - centre), 1e-9));
    return Length(p - from) < Length(p - to) ? from : to;
}

Size PictureSize(int board) {
    static constexpr std::array<Size, BoardCount> sizes = {{
        {271, 260},
        {300, 300},
        {276, 252},
        {282, 252},
        {221, 272},
        {266, 282},
        {259, 272},
        {238, 275},
        {268, 283},
        {273, 282},
        {242, 242},
        {281, 271},
        {300, 300},
        {259, 282},
        {280, 280},
        {280, 224},
        {281, 238},
        {282, 282},
    }};
    // Boards count from 1 and the number is not checked here, so the caller must pass a valid one.
    return sizes[board - 1];
}

View ThumbnailView() {
    const double middle = ThumbnailSize / 2.0;
    // The offset puts board point (210, 210) at the thumbnail's middle: 21.5 - 210 * 0.112 =
    // -2.02.
    return {ThumbnailScale, Vec{middle, middle} - Vec{210, 210} * ThumbnailScale};
}

}  // namespace tovi::art
