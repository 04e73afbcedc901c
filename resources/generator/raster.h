// Float RGB canvas with supersampled painting, value noise and a few colour helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tovi::art {

struct Colour {
    double r = 0, g = 0, b = 0;

    friend Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
    friend Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
    friend Colour operator*(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
    friend Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
};

inline Colour Mix(Colour a, Colour b, double t) {
    return a + (b - a) * t;
}

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

inline double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Colours are held as 0..255 per channel; conversion to bytes rounds and clamps.
inline std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

struct Rgba {
    Colour colour;
    double alpha = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {})
        : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour& At(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    const Colour& At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    // Copies src with its top-left corner at (x, y), clipped to this image.
    void Blit(const Image& src, int x, int y);
    Image Crop(int x, int y, int width, int height) const;
    Image Scaled(int factor) const;  // nearest neighbour, for enlarged previews

    // Rows top to bottom, R G B bytes.
    std::vector<std::uint8_t> Bytes() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

struct Box {
    int x0, y0, x1, y1;  // half-open
};

// The mean of shade(x, y) over ss x ss sample points inside pixel (x, y).
template <class Shader>
Colour Sample(int x, int y, int ss, Shader&& shade) {
    Colour sum;
    for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) sum = sum + shade(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
    return sum * (1.0 / (ss * ss));
}

inline bool Everywhere(double, double) {
    return true;
}

// Averages shade(x, y) over ss x ss sample points inside every pixel of box and blends the
// result over the image by its mean alpha. Sample coordinates are in pixel units, pixel
// (i, j) covering [i, i + 1) x [j, j + 1). Pixels whose centre fails near() are skipped,
// which keeps thin shapes in large boxes cheap.
template <class Shader, class Near = decltype(Everywhere)>
void Paint(Image& image, Box box, int ss, Shader&& shade, Near&& near = Everywhere) {
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, image.Width());
    box.y1 = std::min(box.y1, image.Height());
    const double step = 1.0 / ss;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (!near(x + 0.5, y + 0.5)) continue;
            Colour sum;
            double alpha = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const Rgba s = shade(x + (i + 0.5) * step, y + (j + 0.5) * step);
                    sum = sum + s.colour * s.alpha;
                    alpha += s.alpha;
                }
            }
            if (alpha <= 0) continue;
            Colour& dst = image.At(x, y);
            const double a = alpha / (ss * ss);
            dst = dst * (1 - a) + sum * (1.0 / (ss * ss));
        }
    }
}

// Smooth value noise in [-1, 1], the same for every run.
double Noise(double x, double y);
// Sum of octaves of Noise, roughly in [-1, 1].
double Fractal(double x, double y, int octaves);

}  // namespace tovi::art
