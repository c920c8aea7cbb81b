/*
 * Generates sound sample by sample and saves it as a WAV file. The generators add into a clip that
 * silence has already sized, so they can overlap in any order, and the mix may exceed full scale
 * until finish levels it. After that, write converts the samples to 16-bit.
 */
#include "synth.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sounds {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void add(Clip& clip, long index, double value) {
    const long size = long(clip.samples.size());
    // The second remainder handles negative positions: with 1000 samples, 1003 becomes 3 and -1
    // becomes 999. In a clip that does not loop, anything outside is dropped.
    if (clip.loop) index = ((index % size) + size) % size;
    if (index < 0 || index >= size) return;
    clip.samples[std::size_t(index)] += float(value);
}

// The level rises in a straight line, then falls exponentially towards the sustain level. Release
// starts from whatever level the note had at its length, so even one cut short during the attack
// ends without a jump.
double envelope(const Voice& voice, double t, double length) {
    auto held = [&voice](double at) {
        if (at < voice.attack) return at / voice.attack;
        return voice.sustain + (1.0 - voice.sustain) * std::exp(-(at - voice.attack) / voice.decay);
    };
    if (t < length) return held(t);
    return held(length) * std::exp(-(t - length) / voice.release);
}

// One-pole low-pass coefficient for a cut-off frequency.
double smoothing(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kRate);
}

}  // namespace

Clip silence(double seconds, bool loop) {
    return Clip{std::vector<float>(std::size_t(seconds * kRate), 0.0f), loop};
}

// Note 69 is 440 Hz and each 12 notes double the frequency, so 81 gives 880.
double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void tone(Clip& clip, double start, double length, double frequency, const Voice& voice,
          double gain) {
    const long first = std::lround(start * kRate);
    // After six release times the level is down to about 1/400, so the tail can stop there.
    const long count = std::lround((length + 6.0 * voice.release) * kRate);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double wobble =
            1.0 + voice.vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(t / 0.3, 1.0);
        // Adding up the phase step by step keeps the wave continuous while the vibrato changes its
        // frequency.
        phase += kTwoPi * frequency * wobble / kRate;
        double value = 0.0;
        for (std::size_t k = 0; k < voice.partials.size(); ++k) {
            // Partials close to half the sample rate or above would fold back as false tones.
            // Later ones are higher still, so the loop can end.
            if (frequency * double(k + 1) > kRate / 2.2) break;
            value += voice.partials[k] * std::sin(phase * double(k + 1));
        }
        add(clip, first + i, gain * envelope(voice, t, length) * value);
    }
}

void noise(Clip& clip, double start, double decay, double gain, double lowHz, double highHz,
           unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    const double a = smoothing(lowHz), b = smoothing(highHz);
    double below = 0.0, upTo = 0.0;
    const long first = std::lround(start * kRate);
    const long count = std::lround(6.0 * decay * kRate);
    for (long i = 0; i < count; ++i) {
        const double x = white(engine);
        // Two low-pass filters follow the same input, and their difference keeps roughly the band
        // between the two cut-offs.
        below += a * (x - below);
        upTo += b * (x - upTo);
        const double t = double(i) / kRate;
        add(clip, first + i, gain * std::exp(-t / decay) * (upTo - below));
    }
}

void kick(Clip& clip, double start, double gain) {
    const long first = std::lround(start * kRate);
    double phase = 0.0;
    for (long i = 0; i < long(0.45 * kRate); ++i) {
        const double t = double(i) / kRate;
        // The pitch drops quickly from 148 Hz towards 48, which gives the thump.
        phase += kTwoPi * (48.0 + 100.0 * std::exp(-t / 0.035)) / kRate;
        add(clip, first + i, gain * std::exp(-t / 0.16) * std::sin(phase));
    }
}

void finish(Clip& clip, double peak) {
    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    // A silent clip has no peak to scale by, and this avoids dividing by zero.
    if (loudest == 0.0f) return;
    // tanh keeps the rare peaks round while the body of the sound reaches a good loudness.
    const double drive = 1.0 / loudest;
    // The loudest sample lands exactly on the peak, while one half as loud ends at about 61
    // percent of it.
    const double scale = peak / std::tanh(drive * loudest);
    for (float& s : clip.samples) s = float(scale * std::tanh(drive * s));
    // A loop must join its own start, so fading its ends would leave a dip at every repeat.
    if (clip.loop) return;
    const std::size_t fade = std::min<std::size_t>(clip.samples.size() / 4, kRate / 50);
    for (std::size_t i = 0; i < fade; ++i) {
        const float ramp = float(i) / float(fade);
        // The start reaches full level in a quarter of the fade, which keeps the attack crisp,
        // while the end uses all of it.
        clip.samples[i] *= std::min(1.0f, ramp * 4.0f);
        clip.samples[clip.samples.size() - 1 - i] *= ramp;
    }
}

bool write(const Clip& clip, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    // WAV fields are little-endian, whereas QDataStream defaults to big-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = quint32(clip.samples.size() * 2);
    out.writeRawData("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
    // samples.
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (float s : clip.samples) out << qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    return out.status() == QDataStream::Ok && file.flush();
}

}  // namespace sounds
