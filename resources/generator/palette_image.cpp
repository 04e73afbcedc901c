// Median-cut palettes and nearest-colour mapping for the icon's palette images.
#include "palette_image.h"

#include <algorithm>
#include <limits>

namespace tovi::art {
namespace {

double Channel(const Colour& c, int k) {
    return k == 0 ? c.r : k == 1 ? c.g : c.b;
}

// Perceived distance: green counts most, blue least.
double Distance(const Colour& a, const Colour& b) {
    // Squared and weighted, with no root taken, since callers just compare distances. A difference
    // of 10 counts 300 in red, 400 in green and 200 in blue.
    const Colour d = a - b;
    return 3 * d.r * d.r + 4 * d.g * d.g + 2 * d.b * d.b;
}

}  // namespace

PaletteImage MapToPalette(const Image& image, const std::vector<Colour>& palette) {
    PaletteImage out{image.Width(), image.Height(), palette, {}, {}};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            std::size_t best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const double d = Distance(image.At(x, y), palette[i]);
                // The strict comparison keeps the lowest index on a tie, so black pixels map to
                // entry 0 even when Quantise has padded the palette with more black.
                if (d < bestDistance) bestDistance = d, best = i;
            }
            // Indices are stored as bytes, so a palette may hold at most 256 entries.
            out.index.push_back(static_cast<std::uint8_t>(best));
        }
    }
    return out;
}

PaletteImage Quantise(const Image& image, int colours) {
    std::vector<Colour> pixels;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) pixels.push_back(image.At(x, y));
    using Range = std::pair<std::size_t, std::size_t>;
    // Boxes are half-open ranges of pixels that don't overlap and together cover it, so sorting
    // inside one leaves the others valid.
    std::vector<Range> boxes{{0, pixels.size()}};
    const auto spread = [&](const Range& box, int& channel) {
        double best = -1;
        for (int k = 0; k < 3; ++k) {
            double lo = 1e9, hi = -1e9;
            for (std::size_t i = box.first; i < box.second; ++i) {
                lo = std::min(lo, Channel(pixels[i], k));
                hi = std::max(hi, Channel(pixels[i], k));
            }
            if (hi - lo > best) best = hi - lo, channel = k;
        }
        return best;
    };
    // One entry is reserved for black: with 16 colours the loop stops at 15 boxes.
    while (boxes.size() + 1 < std::size_t(colours)) {
        // Split the box with the widest channel at its median.
        std::size_t pick = 0;
        int channel = 0;
        double widest = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int k = 0;
            const double s = boxes[i].second - boxes[i].first > 1 ? spread(boxes[i], k) : 0;
            if (s > widest) widest = s, pick = i, channel = k;
        }
        // Each box now holds a single colour, so further splits would add nothing.
        if (widest <= 0) break;
        const Range box = boxes[pick];
        const auto first = pixels.begin() + std::ptrdiff_t(box.first);
        const auto last = pixels.begin() + std::ptrdiff_t(box.second);
        std::sort(first, last, [channel](const Colour& a, const Colour& b) {
            return Channel(a, channel) < Channel(b, channel);
        });
        // The median is by pixel count, not by value: [0, 5) becomes [0, 2) and [2, 5). A box with
        // a positive spread has at least two pixels, so neither half is empty and the averages
        // below have something to divide by.
        const std::size_t middle = (box.first + box.second) / 2;
        boxes[pick] = {box.first, middle};
        boxes.push_back({middle, box.second});
    }
    std::vector<Colour> palette{{0, 0, 0}};
    for (const Range& box : boxes) {
        Colour sum;
        for (std::size_t i = box.first; i < box.second; ++i) sum = sum + pixels[i];
        palette.push_back(sum * (1.0 / double(box.second - box.first)));
    }
    // Pads with black when the splitting ended early, so the palette has exactly the requested
    // length.
    palette.resize(std::size_t(colours));
    // Maps from the image because pixels has been reordered by the sorts.
    return MapToPalette(image, palette);
}

}  // namespace tovi::art
