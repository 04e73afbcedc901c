// The ball sheet with symbols as the generator's picture, for its files and previews.
#include "art.h"

#include "board_catalogue.h"

#include <cstdint>
#include <vector>

namespace tovi::art {

Image SymbolBallSheet(int scale) {
    const int size = 10 * BallSize * scale;
    std::vector<std::uint32_t> pixels(std::size_t(size) * size);
    DrawSymbolBallSheet(scale, pixels.data(), size);
    Image sheet(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * size + x];
            sheet.At(x, y) = {double(p >> 16 & 0xff), double(p >> 8 & 0xff), double(p & 0xff)};
        }
    return sheet;
}

}  // namespace tovi::art
