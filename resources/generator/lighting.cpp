// The light every asset shares, and the lit glass of the balls. A file of its own: the game draws
// the ball sheet with symbols itself, and takes only this of the drawing code.
#include "drawing.h"

#include <algorithm>
#include <cmath>

namespace tovi::art {
namespace {

// Towards the light (up, left and in front), and halfway between it and the viewer.
struct Direction {
    double x, y, z;
};

Direction Normalised(double x, double y, double z) {
    const double n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

const Direction ToLight = Normalised(-1, -1, 1.5);
const Direction HalfWay = Normalised(ToLight.x, ToLight.y, ToLight.z + 1);

}  // namespace

double Diffuse(double nx, double ny, double nz) {
    return std::max(0.0, ToLight.x * nx + ToLight.y * ny + ToLight.z * nz);
}

double Highlight(double nx, double ny, double nz, double power) {
    return std::pow(std::max(0.0, HalfWay.x * nx + HalfWay.y * ny + HalfWay.z * nz), power);
}

BallLight LightOnBall(double dx, double dy, double gloss) {
    const double z = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
    const double diffuse = Diffuse(dx, dy, z);
    const double spot = Highlight(dx, dy, z, 60);
    const double sheen = Highlight(dx, dy, z, 8) * 0.18;
    // Light thrown back from the board brightens the lower right rim a little.
    const double bounce = std::max(0.0, dx + dy) * 0.12 * (1 - z);
    return {0.22 + 0.9 * diffuse + bounce, std::min(1.0, (spot * 0.95 + sheen) * gloss)};
}

Colour LitBall(Colour body, double dx, double dy, double gloss) {
    const BallLight light = LightOnBall(dx, dy, gloss);
    const Colour lit = body * light.factor;
    return lit + (Colour{255, 255, 255} - lit) * light.gloss;
}

}  // namespace tovi::art
