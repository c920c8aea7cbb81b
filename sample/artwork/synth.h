#pragma once

#include <QString>
#include <vector>

// A small additive synthesiser for the sounds that ship with Korimbo: mono, 44.1 kHz.
namespace sounds {

constexpr int kRate = 44100;

struct Clip {
    std::vector<float> samples;
    // A looping clip wraps what runs past its end round to its start, so the loop has no seam.
    bool loop = false;
};

Clip silence(double seconds, bool loop = false);

// The timbre of a note: the strengths of its harmonics and its loudness over time.
struct Voice {
    std::vector<double> partials;
    double attack;   // seconds to full loudness
    double decay;    // time constant of the fall towards the sustain level
    double sustain;  // share of full loudness held while the note lasts
    double release;  // time constant of the fade once the note ends
    double vibrato = 0.0;
};

// Frequency of a MIDI note number (69 is A4, 440 Hz).
double midi(int note);

void tone(Clip& clip, double start, double length, double frequency, const Voice& voice,
          double gain);

// A burst of noise between two cut-off frequencies that dies away with the given time constant.
void noise(Clip& clip, double start, double decay, double gain, double lowHz, double highHz,
           unsigned seed);

// A bass drum: a falling sine thump.
void kick(Clip& clip, double start, double gain);

// Scales the clip to the given peak, softening the few loudest moments, and fades the ends of a
// clip that plays once.
void finish(Clip& clip, double peak);

// 16-bit PCM WAV.
bool write(const Clip& clip, const QString& path);

}  // namespace sounds
