// For tests of the symbols: a field's ball and ring read from the marks alone, in grey, the way
// a player who cannot tell the colours apart reads them; and what such players see of a colour.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tovi::marks {

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};

// A picture in grey only: what the reader gets to see.
struct Grey {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;
    int At(int x, int y) const { return values[std::size_t(y) * width + x]; }
};

// Rec. 601 luma of every pixel, as a greyscale screenshot shows a colour one.
Grey GreyOf(int width, int height, const std::function<Rgb8(int x, int y)>& pixel);

// A colour as the two commonest colour-blind eyes see it: the matrices of Machado, Oliveira and
// Fernandes (2009) at full severity, in linear light.
enum class Dichromacy { Deuteranopia, Protanopia };
Rgb8 Simulated(Rgb8 c, Dichromacy kind);

// Compares each mark's region with the same region of every cell of the ball sheet with symbols
// (mark_layout.h) by their correlation, so neither a colour's brightness nor its contrast counts:
// only the shape of the mark, light on dark or dark on light.
class MarkReader {
public:
    MarkReader(const Grey& symbolSheet, int scale);

    struct Reading {
        int mark = -1;        // 0 the gap and white ring, 1 to 9 the colours
        double score = 0;     // correlation with that mark, 1 for the same picture
        double runnerUp = 0;  // the best correlation with any other mark
    };
    // The cell whose top-left pixel is (x, y) of the picture.
    Reading Ball(const Grey& picture, int x, int y) const;
    Reading Ring(const Grey& picture, int x, int y) const;

private:
    using Region = std::vector<int>;  // offsets (y * cell + x) inside a cell
    using Pattern = std::vector<double>;
    static Pattern Cut(const Grey& picture, int x, int y, const Region& region, int cell);
    static Reading Best(const Pattern& sample, const std::vector<Pattern>& templates);

    int cell_;
    Region ballRegion_, ringRegion_;
    std::vector<Pattern> balls_, rings_;
};

}  // namespace tovi::marks
