/*
 * Finds which mark a cell of a grey picture carries by correlating the pixels of the mark's region
 * with templates cut from a symbol sheet. The constructor works out the two regions and cuts one
 * ball and one ring template per mark. Ball and Ring then cut the same region from a picture and
 * Best picks the template with the largest dot product. Values are paired by position, so sample
 * and templates must share region order and cell size. Colours take a separate path: Simulated
 * decodes to linear light, applies a matrix and encodes again.
 */
#include "mark_reading.h"

#include "board_catalogue.h"
#include "mark_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tovi::marks {
namespace {

// The table is filled on the first call and shared afterwards. The straight part covers v up to 10
// (10 / 255 = 0.0392); from 11 on (0.0431) the power curve applies.
double Linear(std::uint8_t v) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[v];
}

// The clamp matters because the matrices have negative entries: pure blue gives a deutan red of
// -0.227968, which has no place in a byte and becomes 0.
std::uint8_t Encoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(v * 255));
}

using Matrix = std::array<std::array<double, 3>, 3>;
// Each row sums to 1 within rounding, so greys come out as the same greys.
constexpr Matrix Deutan{{{0.367322, 0.860646, -0.227968},
                         {0.280085, 0.672501, 0.047413},
                         {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Protan{{{0.152286, 1.052583, -0.204868},
                         {0.114503, 0.786281, 0.099216},
                         {-0.003882, -0.048116, 1.051998}}};

}  // namespace

Grey GreyOf(int width, int height, const std::function<Rgb8(int x, int y)>& pixel) {
    Grey grey{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb8 c = pixel(x, y);
            // The weights sum to 1, so white gives 255 and the sum fits a byte.
            grey.values[std::size_t(y) * width + x] =
                std::uint8_t(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        }
    return grey;
}

Rgb8 Simulated(Rgb8 c, Dichromacy kind) {
    const Matrix& m = kind == Dichromacy::Deuteranopia ? Deutan : Protan;
    const double in[] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {Encoded(out[0]), Encoded(out[1]), Encoded(out[2])};
}

MarkReader::MarkReader(const Grey& sheet, int scale) : cell_(BallSize * scale) {
    using namespace art;
    for (int y = 0; y < cell_; ++y)
        for (int x = 0; x < cell_; ++x) {
            // Pixel centres are taken back to the unscaled layout: at scale 2, pixel 3 lies at
            // 1.75.
            const double cx = (x + 0.5) / scale, cy = (y + 0.5) / scale;
            if (BallMarkBox.Contains(cx, cy)) ballRegion_.push_back(y * cell_ + x);
            if (InRingMark(cx, cy)) ringRegion_.push_back(y * cell_ + x);
        }
    // A ball's spot and a ring's number never reach into the other: any row or column will do.
    for (int m = 0; m < MarkCount; ++m) {
        balls_.push_back(Cut(sheet, m * cell_, (m + 1) % 10 * cell_, ballRegion_, cell_));
        rings_.push_back(Cut(sheet, (m + 1) % 10 * cell_, m * cell_, ringRegion_, cell_));
    }
}

// Less its mean, at unit length: the dot product of two is their correlation, which neither the
// brightness nor the contrast of a colour changes.
MarkReader::Pattern MarkReader::Cut(const Grey& picture, int x, int y, const Region& region,
                                    int cell) {
    Pattern p;
    // Undoes y * cell + x: with a cell of 20, offset 43 is column 3, row 2. At checks no bounds,
    // so the whole region must lie inside the picture.
    for (int offset : region) p.push_back(picture.At(x + offset % cell, y + offset / cell));
    const double mean = std::accumulate(p.begin(), p.end(), 0.0) / double(p.size());
    double length = 0;
    for (double& v : p) {
        v -= mean;
        length += v * v;
    }
    length = std::sqrt(length);
    // A flat region has no length to divide by; it becomes all zeros and scores 0 against every
    // template.
    for (double& v : p) v = length > 0 ? v / length : 0;
    return p;
}

MarkReader::Reading MarkReader::Best(const Pattern& sample, const std::vector<Pattern>& templates) {
    // -2 lies below any correlation, so the first template replaces it. Scores 0.2, 0.9, 0.5 end
    // with mark 1 and runner-up 0.5; on a tie the earlier mark stays and both scores are equal.
    Reading best{-1, -2, -2};
    for (int m = 0; m < int(templates.size()); ++m) {
        const double score =
            std::inner_product(sample.begin(), sample.end(), templates[m].begin(), 0.0);
        if (best.mark < 0 || score > best.score) {
            if (best.mark >= 0) best.runnerUp = std::max(best.runnerUp, best.score);
            best.mark = m;
            best.score = score;
        } else {
            best.runnerUp = std::max(best.runnerUp, score);
        }
    }
    return best;
}

MarkReader::Reading MarkReader::Ball(const Grey& picture, int x, int y) const {
    return Best(Cut(picture, x, y, ballRegion_, cell_), balls_);
}

MarkReader::Reading MarkReader::Ring(const Grey& picture, int x, int y) const {
    return Best(Cut(picture, x, y, ringRegion_, cell_), rings_);
}

}  // namespace tovi::marks
