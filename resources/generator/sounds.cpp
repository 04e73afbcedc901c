// The five sound effects, synthesised: a click, a knock, a clack, a chime and a falling tone.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace tovi::art {
namespace {

constexpr double Tau = 2 * std::numbers::pi;

struct Partial {
    double frequency;  // Hz
    double amplitude;
    double decay;  // seconds for the level to fall to 1/e
};

// Deterministic white noise in [-1, 1].
class NoiseSource {
public:
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1 << 23) - 1.0;
    }

private:
    std::uint32_t state_ = 12345;
};

// A struck object: decaying partials starting at onset, plus a short noise burst through a
// one-pole low pass (cutoff in Hz) for the impact.
double Strike(double t, double onset, const std::vector<Partial>& partials, double noiseLevel,
              double noiseDecay, double& lowPass, double cutoff, NoiseSource& noise) {
    if (t < onset) return 0;
    const double s = t - onset;
    double v = 0;
    for (const Partial& p : partials)
        v += p.amplitude * std::exp(-s / p.decay) * std::sin(Tau * p.frequency * s);
    const double k = 1 - std::exp(-Tau * cutoff / SoundRate);
    lowPass += (noise.Next() - lowPass) * k;
    return v + noiseLevel * std::exp(-s / noiseDecay) * lowPass;
}

std::vector<std::int16_t> Render(double seconds, double peak,
                                 const std::function<double(double)>& wave) {
    const int count = static_cast<int>(seconds * SoundRate);
    std::vector<double> v(static_cast<std::size_t>(count));
    double top = 1e-9;
    for (int i = 0; i < count; ++i) {
        v[i] = wave(double(i) / SoundRate);
        top = std::max(top, std::abs(v[i]));
    }
    std::vector<std::int16_t> out;
    const int fade = SoundRate / 200;  // 5 ms, so the end does not click
    for (int i = 0; i < count; ++i) {
        const double gain = std::min(1.0, double(count - i) / fade) * std::min(1.0, i / 20.0);
        out.push_back(static_cast<std::int16_t>(std::lround(v[i] / top * peak * gain * 32767)));
    }
    return out;
}

// A soft tick: a small, high, quickly damped wooden ping.
std::vector<std::int16_t> Click() {
    NoiseSource noise;
    double lp = 0;
    const std::vector<Partial> partials{{1750, 1, 0.010}, {2900, 0.35, 0.006}, {900, 0.3, 0.018}};
    return Render(0.09, 0.45, [&](double t) {
        return Strike(t, 0.001, partials, 0.6, 0.003, lp, 3000, noise);
    });
}

// A dull knock: low, damped thump with falling pitch.
std::vector<std::int16_t> Knock() {
    NoiseSource noise;
    double lp = 0;
    return Render(0.16, 0.6, [&](double t) {
        // The pitch falls from 190 Hz to 120 Hz; phase is the integral of that frequency.
        const double phase = Tau * (120 * t + 70 * 0.03 * (1 - std::exp(-t / 0.03)));
        const double body = std::sin(phase) * std::exp(-t / 0.045);
        const double overtone = 0.25 * std::sin(2.3 * phase) * std::exp(-t / 0.02);
        const double k = 1 - std::exp(-Tau * 600 / SoundRate);
        lp += (noise.Next() - lp) * k;
        return body + overtone + 0.8 * lp * std::exp(-t / 0.008);
    });
}

// A wooden clack: the lever hits its stop and settles with a second, quieter tap.
std::vector<std::int16_t> Clack() {
    NoiseSource noise;
    double lp1 = 0, lp2 = 0;
    const std::vector<Partial> wood{{640, 1, 0.016}, {1230, 0.6, 0.010}, {2150, 0.35, 0.006}};
    std::vector<Partial> tap = wood;
    for (Partial& p : tap) p.amplitude *= 0.4, p.frequency *= 1.06;
    return Render(0.15, 0.7, [&](double t) {
        return Strike(t, 0.0, wood, 1.6, 0.004, lp1, 2500, noise) +
               Strike(t, 0.048, tap, 0.6, 0.003, lp2, 2500, noise);
    });
}

// A rising bell arpeggio.
std::vector<std::int16_t> Chime() {
    NoiseSource noise;
    std::vector<double> lp(4, 0);
    const std::vector<double> notes{659.3, 830.6, 987.8, 1318.5};
    return Render(0.38, 0.6, [&](double t) {
        double v = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const double f = notes[i];
            const std::vector<Partial> bell{
                {f, 1, 0.16}, {f * 2.0, 0.3, 0.07}, {f * 3.01, 0.12, 0.04}};
            v += Strike(t, 0.065 * i, bell, 0.05, 0.002, lp[i], 4000, noise);
        }
        return v;
    });
}

// A falling tone, sliding down a fifth and fading: not enough this time.
std::vector<std::int16_t> Falling() {
    double phase = 0;
    return Render(0.36, 0.5, [&](double t) {
        const double f = 330 * std::pow(0.62, t / 0.36) * (1 + 0.01 * std::sin(Tau * 6 * t));
        phase += Tau * f / SoundRate;
        const double env = std::min(1.0, t / 0.015) * std::exp(-t / 0.22);
        return env * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
    });
}

}  // namespace

std::vector<std::int16_t> Sound(int number) {
    switch (number) {
        case 1:
            return Click();
        case 2:
            return Knock();
        case 3:
            return Clack();
        case 4:
            return Chime();
        case 5:
            return Falling();
    }
    throw std::invalid_argument("no such sound");
}

}  // namespace tovi::art
