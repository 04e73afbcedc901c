// Image copying and the deterministic noise behind the wood grain.
#include "raster.h"

namespace tovi::art {

void Image::Blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j) {
        for (int i = 0; i < src.Width(); ++i) {
            const int tx = x + i;
            const int ty = y + j;
            // Tested per pixel, so negative positions work too: with x = -2 the first two columns
            // of src are dropped.
            if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_) At(tx, ty) = src.At(i, j);
        }
    }
}

// Unlike Blit this does not clip, so the rectangle must lie inside the image.
Image Image::Crop(int x, int y, int width, int height) const {
    Image out(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) out.At(i, j) = At(x + i, y + j);
    return out;
}

Image Image::Scaled(int factor) const {
    Image out(width_ * factor, height_ * factor);
    for (int j = 0; j < out.Height(); ++j)
        for (int i = 0; i < out.Width(); ++i) out.At(i, j) = At(i / factor, j / factor);
    // Integer division repeats each source pixel: with factor 3, columns 0 to 2 read column 0.
    return out;
}

std::vector<std::uint8_t> Image::Bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (const Colour& c : pixels_) {
        out.push_back(ToByte(c.r));
        out.push_back(ToByte(c.g));
        out.push_back(ToByte(c.b));
    }
    return out;
}

namespace {

double Lattice(int x, int y) {
    // Unsigned arithmetic wraps in a defined way, so negative coordinates hash as repeatably as
    // positive ones.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
    h = (h ^ (h >> 13)) * 0x85ebca6bu;
    h ^= h >> 16;
    // Maps the low 24 bits to about -1 to 1: 0 gives -1, 0x7fffff gives 0.
    return (h & 0xffffff) / double(0x7fffff) - 1.0;
}

double Fade(double t) {
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.5 stays 0.5.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

double Noise(double x, double y) {
    // A plain cast would truncate towards zero. Floor puts -0.3 in cell -1 with fraction 0.7,
    // which keeps the noise continuous across zero.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double u = Fade(x - fx);
    const double v = Fade(y - fy);
    const double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * u;
    const double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * u;
    return top + (bottom - top) * v;
}

double Fractal(double x, double y, int octaves) {
    double sum = 0;
    double amplitude = 0.5;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so lattice points never line up across octaves.
        sum += Noise(x + i * 17.31, y - i * 9.77) * amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    // The amplitudes 0.5, 0.25 and so on add up to less than 1; four octaves reach 0.9375, which
    // this scales to about 1.003.
    return sum * 1.07;
}

}  // namespace tovi::art
