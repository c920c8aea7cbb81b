/*
 * Composes the clips by layering simple synthesised sounds. Each piece starts as silence of a
 * fixed length, then tones, noise bursts and kicks are added at times given in seconds. Because
 * layers sum, the gains only set the balance between them, and finish has to come last to bring
 * the total to its final level. The party loop takes its melody from a table and its backing from
 * four repeating chords, both counted in beats.
 */
#include "sounds.h"

#include <array>

namespace sounds {

namespace {

const Voice kBrass{
    {1.0, 0.75, 0.55, 0.42, 0.32, 0.24, 0.17, 0.12, 0.08, 0.05}, 0.018, 0.25, 0.7, 0.06, 0.004};
// The inner list holds the strength of each partial, at 1, 2, 3 and so on times the note's
// frequency. A zero leaves that multiple out, which gives a hollower sound.
const Voice kBell{{1.0, 0.0, 0.3, 0.0, 0.12}, 0.002, 0.18, 0.0, 0.2};
const Voice kLead{{1.0, 0.0, 0.33, 0.0, 0.18, 0.0, 0.1}, 0.008, 0.12, 0.55, 0.05, 0.003};
const Voice kChord{{1.0, 0.45, 0.2, 0.1}, 0.006, 0.07, 0.25, 0.04};
const Voice kBass{{1.0, 0.5, 0.25, 0.12}, 0.004, 0.12, 0.35, 0.03};
const Voice kWood{{1.0, 0.0, 0.5}, 0.001, 0.018, 0.0, 0.01};

// "Pa-pa-pa-paan": three quick rising notes into a held major chord with a sparkle on top.
Clip fanfare() {
    Clip clip = silence(1.05);
    // The pickup notes start at 0, 0.09 and 0.18 seconds, so the chord at 0.27 lands exactly where
    // a fourth would.
    const std::array<int, 3> pickup{67, 72, 76};
    for (std::size_t i = 0; i < pickup.size(); ++i)
        tone(clip, 0.09 * double(i), 0.07, midi(pickup[i]), kBrass, 0.30);
    for (int note : {72, 76, 79, 84}) tone(clip, 0.27, 0.55, midi(note), kBrass, 0.24);
    for (int i = 0; i < 6; ++i)
        tone(clip, 0.29 + 0.06 * i, 0.05, midi(96 + (i % 3) * 4), kBell, 0.10);
    noise(clip, 0.27, 0.28, 0.22, 3000, 14000, 1);
    return clip;
}

// A snare roll that swells and lands on a cymbal as an automatic spin settles.
Clip drumRoll() {
    Clip clip = silence(1.9);
    constexpr double landing = 0.88;
    int stroke = 0;
    // Strokes come every 32 ms, 27 in all, and stop before the landing so the kick is heard
    // cleanly. Every other one is weaker, like alternating hands, and each gets its own seed so
    // that they do not sound identical.
    for (double t = 0.0; t < landing - 0.02; t += 0.032, ++stroke) {
        const double swell = 0.25 + 0.75 * t / landing;
        const double accent = stroke % 2 == 0 ? 1.0 : 0.8;
        noise(clip, t, 0.03, 0.5 * swell * accent, 900, 7000, unsigned(stroke + 10));
    }
    kick(clip, landing, 0.9);
    noise(clip, landing, 0.35, 0.55, 2500, 15000, 2);
    noise(clip, landing, 0.08, 0.6, 600, 5000, 3);
    return clip;
}

// Wooden ticks that slow down with the prize draw's flashes, over a rising shimmer.
Clip roulette() {
    Clip clip = silence(3.3);
    double at = 0.0, gap = 0.1;
    for (int step = 0; step < 11; ++step) {
        // The gap is added before the tick and then widened, so ticks fall at 0.1, 0.23, 0.39 and
        // so on up to 2.75 seconds. Changing the steps here shifts them against the flashes.
        at += gap;
        gap += 0.03;
        tone(clip, at, 0.02, midi(84 + step % 2 * 5), kWood, 0.45);
        noise(clip, at, 0.006, 0.25, 2000, 9000, unsigned(step + 40));
    }
    constexpr std::array<int, 5> pentatonic{0, 2, 4, 7, 9};
    // The whole-number division i / 5 lifts the scale by an octave after every five notes, from 67
    // up to 100, while the gain roughly doubles.
    for (int i = 0; i < 15; ++i)
        tone(clip, 0.21 * i, 0.18, midi(67 + pentatonic[std::size_t(i % 5)] + i / 5 * 12), kBell,
             0.05 + 0.004 * i);
    return clip;
}

struct Note {
    double beat;
    double beats;
    int pitch;
};

// Eight bars in C major over C, Am, F, G, twice; beats count from the start of the loop.
const std::vector<Note>& melody() {
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<Note> notes = [] {
        // Entries are length in beats, then MIDI pitch. The lengths in each bar must add up to 4,
        // because start times are a running sum and an error would shift every later note against
        // the accompaniment.
        const std::vector<std::vector<std::pair<double, int>>> bars = {
            {{1, 76}, {0.5, 79}, {0.5, 76}, {1, 72}, {0.5, 74}, {0.5, 76}},
            {{1, 72}, {1, 69}, {1.5, 76}, {0.5, 74}},
            {{1, 77}, {0.5, 81}, {0.5, 77}, {1, 72}, {0.5, 74}, {0.5, 77}},
            {{1.5, 79}, {0.5, 77}, {1, 76}, {1, 74}},
            {{0.5, 76}, {0.5, 76}, {1, 79}, {1, 84}, {0.5, 83}, {0.5, 81}},
            {{1, 79}, {1, 76}, {2, 81}},
            {{0.5, 77}, {0.5, 79}, {1, 81}, {0.5, 79}, {0.5, 77}, {1, 76}},
            {{1, 74}, {0.5, 76}, {0.5, 74}, {1, 71}, {1, 67}},
        };
        std::vector<Note> list;
        double beat = 0.0;
        for (const auto& bar : bars)
            for (auto [beats, pitch] : bar) {
                list.push_back({beat, beats, pitch});
                beat += beats;
            }
        return list;
    }();
    return notes;
}

struct Harmony {
    int root;
    std::array<int, 3> chord;
};
// The root drives the bass line, while the chord holds absolute pitches, so transposing means
// changing both.
constexpr std::array<Harmony, 4> kHarmonies{{
    {48, {64, 67, 72}},
    {45, {64, 69, 72}},
    {41, {65, 69, 72}},
    {43, {62, 67, 71}},
}};

void accompaniment(Clip& clip, double beat) {
    for (int bar = 0; bar < 8; ++bar) {
        const Harmony& h = kHarmonies[std::size_t(bar % 4)];
        const double barStart = bar * 4 * beat;
        // Semitones above the root, one for each half beat: 12 is the octave and 7 the fifth.
        // Chords are added only on the off-beats.
        const std::array<int, 8> bassLine{0, 0, 12, 0, 7, 0, 12, 7};
        for (int e = 0; e < 8; ++e) {
            const double t = barStart + e * beat / 2;
            tone(clip, t, beat * 0.4, midi(h.root + bassLine[std::size_t(e)]), kBass, 0.30);
            if (e % 2 == 1)
                for (int note : h.chord) tone(clip, t, beat * 0.3, midi(note), kChord, 0.09);
            noise(clip, t, e % 2 == 1 ? 0.04 : 0.02, 0.07, 6000, 16000, unsigned(bar * 8 + e));
        }
        for (int b = 0; b < 4; ++b) {
            const double t = barStart + b * beat;
            // Kicks fall on the first and third beats, and a noise burst stands in for the snare
            // on the second and fourth.
            if (b % 2 == 0)
                kick(clip, t, 0.75);
            else
                noise(clip, t, 0.07, 0.28, 700, 8000, unsigned(500 + bar * 4 + b));
        }
    }
}

}  // namespace

Clip jan() {
    Clip clip = fanfare();
    finish(clip, 0.9);
    return clip;
}

std::vector<Effect> effects() {
    Clip roll = drumRoll();
    finish(roll, 0.9);
    Clip spin = roulette();
    finish(spin, 0.85);
    return {{QStringLiteral("ドラムロール.wav"), roll}, {QStringLiteral("ルーレット.wav"), spin}};
}

Clip music() {
    constexpr double beat = 60.0 / 128.0;
    // At 128 beats a minute a beat lasts 0.46875 seconds, so 32 beats make exactly 15. Marking the
    // clip as a loop carries tails that pass the end back to the start.
    Clip clip = silence(32 * beat, true);
    for (const Note& n : melody())
        tone(clip, n.beat * beat, n.beats * beat * 0.85, midi(n.pitch), kLead, 0.22);
    accompaniment(clip, beat);
    finish(clip, 0.8);
    return clip;
}

}  // namespace sounds
