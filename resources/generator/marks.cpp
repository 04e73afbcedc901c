// Glyph strokes of the symbols and their coverage.
#include "marks.h"

#include "mark_layout.h"
#include "raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tovi::art {
namespace {

// The strokes as a table rather than code: the game draws them too, and a table is smaller.
enum class Op : std::uint8_t {
    Glyph,  // the next mark begins
    Move,   // a new stroke at (a, b)
    Line,   // on to (a, b)
    // An arc around (a, b) of radii c and d, from angle e to f in degrees (y down: 0 right, 90
    // down), on from the stroke's last point or, after Start, beginning the stroke.
    Arc,
    Start,  // a new stroke that an arc begins
    Quad,   // a quadratic curve through control (a, b) to (c, d)
};

// Lengths in hundredths of a grid unit, angles in degrees.
struct Step {
    Op op;
    std::int16_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

// Plain, open shapes with a flag on the 1 and a flat top on the 7, so that no two numbers share
// an outline, whichever way a reader squints; 0 is the gap's circle, and 9 is 6 turned round.
// clang-format off
constexpr Step Steps[] = {
    {Op::Glyph}, {Op::Start}, {Op::Arc, 300, 500, 280, 280, 0, 360},
    {Op::Glyph}, {Op::Move, 120, 250}, {Op::Line, 340, 70}, {Op::Line, 340, 930},
    {Op::Move, 130, 930}, {Op::Line, 530, 930},
    {Op::Glyph}, {Op::Start}, {Op::Arc, 300, 300, 225, 230, 195, 380},
    {Op::Quad, 390, 590, 80, 930}, {Op::Line, 540, 930},
    {Op::Glyph}, {Op::Start}, {Op::Arc, 295, 280, 210, 210, 205, 450},
    {Op::Start}, {Op::Arc, 295, 705, 235, 225, 270, 505},
    {Op::Move, 190, 490}, {Op::Line, 295, 490},
    {Op::Glyph}, {Op::Move, 430, 930}, {Op::Line, 430, 70}, {Op::Line, 70, 670},
    {Op::Line, 550, 670},
    {Op::Glyph}, {Op::Move, 520, 70}, {Op::Line, 150, 70}, {Op::Line, 115, 470},
    {Op::Quad, 230, 405, 305, 410}, {Op::Arc, 305, 665, 245, 255, 270, 505},
    {Op::Glyph}, {Op::Start}, {Op::Arc, 305, 685, 235, 245, 0, 360},
    {Op::Move, 480, 80}, {Op::Quad, 75, 160, 70, 660},
    {Op::Glyph}, {Op::Move, 60, 70}, {Op::Line, 540, 70}, {Op::Line, 230, 930},
    {Op::Glyph}, {Op::Start}, {Op::Arc, 300, 285, 195, 215, 0, 360},
    {Op::Start}, {Op::Arc, 300, 715, 235, 215, 0, 360},
};
// clang-format on

// A glyph's strokes as one run of points; a point not joined to the one before starts a stroke.
struct Outline {
    static constexpr int Capacity = 160;
    std::array<Vec, Capacity> points{};
    std::array<bool, Capacity> joined{};
    int count = 0;
    void Add(Vec p, bool join) {
        points[count] = p;
        joined[count++] = join;
    }
};

// Each piece flattened finely enough that its corners never show at twice the size.
std::array<Outline, MarkCount> MakeGlyphs() {
    std::array<Outline, MarkCount> glyphs;
    int mark = -1;
    for (const Step& s : Steps) {
        const double a = s.a / 100.0, b = s.b / 100.0, c = s.c / 100.0, d = s.d / 100.0;
        if (s.op == Op::Glyph) ++mark;
        if (s.op == Op::Glyph || s.op == Op::Start) continue;
        Outline& o = glyphs[mark];
        // After Start (or a glyph's beginning) the piece's first point begins a stroke.
        bool join = o.count > 0 && (&s)[-1].op != Op::Start;
        if (s.op == Op::Move) join = false;
        if (s.op == Op::Move || s.op == Op::Line) o.Add({a, b}, join);
        if (s.op == Op::Arc) {
            const int steps = std::max(4, std::abs(s.f - s.e) / 6);
            for (int i = 0; i <= steps; ++i, join = true) {
                const double angle = (s.e + double(s.f - s.e) * i / steps) * std::numbers::pi / 180;
                o.Add({a + c * std::cos(angle), b + d * std::sin(angle)}, join);
            }
        }
        if (s.op == Op::Quad) {
            const Vec from = o.points[o.count - 1], control{a, b}, to{c, d};
            for (int i = 1; i <= 16; ++i) {
                const double t = i / 16.0, u = 1 - t;
                o.Add(from * (u * u) + control * (2 * u * t) + to * (t * t), true);
            }
        }
    }
    glyphs[9] = glyphs[6];
    for (int i = 0; i < glyphs[9].count; ++i) {
        Vec& p = glyphs[9].points[i];
        p = {GlyphWidth - p.x, GlyphHeight - p.y};
    }
    return glyphs;
}

double SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a, ap = p - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    const double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0;
    const Vec off = p - (a + ab * t);
    return std::sqrt(off.x * off.x + off.y * off.y);
}

}  // namespace

void GlyphCoverage(float* coverage, int mark, double left, double top, double scale,
                   double strokeWidth, int width, int height) {
    static const std::array<Outline, MarkCount> glyphs = MakeGlyphs();
    const Outline& o = glyphs[mark];
    const double half = strokeWidth / 2;
    const int x0 = std::max(0, int(std::floor(left - half))),
              y0 = std::max(0, int(std::floor(top - half)));
    const int x1 = std::min(width, int(std::ceil(left + GlyphWidth * scale + half)) + 1),
              y1 = std::min(height, int(std::ceil(top + GlyphHeight * scale + half)) + 1);
    // The pixel's share of the stroke across its edge, from the distance at its centre: smooth
    // enough for strokes of a pixel and more, and one sample a pixel where supersampling took 64.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec p{(x + 0.5 - left) / scale, (y + 0.5 - top) / scale};
            double d = 1e9;
            for (int k = 1; k < o.count; ++k)
                if (o.joined[k]) d = std::min(d, SegmentDistance(p, o.points[k - 1], o.points[k]));
            coverage[std::size_t(y) * width + x] = float(Clamp01(half + 0.5 - d * scale));
        }
    }
}

}  // namespace tovi::art
