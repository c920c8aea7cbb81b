/*
 * Turns a synthesiser's WAV into one ready to play: readPcm takes the samples out, evenCall finds
 * where the voice starts and ends and scales what lies between, and writePcm puts the result
 * behind a fresh header. A Pcm whose rate is still 0 marks unusable input, which evenCall passes
 * on as an empty array.
 */
#include "voice/callwav.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace voice {

namespace {

// Below this share of the loudest sample is the engine's silence.
constexpr double kSilence = 0.02;
constexpr int kLeadMs = 10;
constexpr int kTailMs = 60;

struct Pcm {
    quint32 rate = 0;
    std::vector<qint16> samples;
};

quint16 le16(const char* at) {
    return qFromLittleEndian<quint16>(at);
}

quint32 le32(const char* at) {
    return qFromLittleEndian<quint32>(at);
}

bool isMono16(const char* format, quint32 size) {
    return size >= 16 && le16(format) == 1 && le16(format + 2) == 1 && le16(format + 14) == 16;
}

// The samples of a mono 16-bit PCM WAV; no rate when it is anything else.
Pcm readPcm(const QByteArray& wav) {
    Pcm pcm;
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return pcm;
    quint32 rate = 0;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const char* head = wav.constData() + at;
        const quint32 size = le32(head + 4);
        const qsizetype body = at + 8;
        // A chunk may claim more bytes than the file holds; a WAV cut short still gives the
        // samples it has.
        const qsizetype available = std::min<qsizetype>(size, wav.size() - body);
        if (std::string_view(head, 4) == "fmt ") {
            if (!isMono16(wav.constData() + body, quint32(available))) return pcm;
            rate = le32(wav.constData() + body + 4);
        } else if (std::string_view(head, 4) == "data" && rate > 0) {
            pcm.samples.resize(size_t(available / 2));
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = qint16(le16(wav.constData() + body + 2 * qsizetype(i)));
            pcm.rate = rate;
            return pcm;
        }
        // RIFF chunks start at even offsets, so an odd size is followed by a pad byte: a body of 5
        // moves on by 6.
        at = body + qsizetype(size) + (size & 1);
    }
    return pcm;
}

QByteArray writePcm(quint32 rate, const qint16* samples, size_t count) {
    const quint32 bytes = quint32(count * 2);
    QByteArray wav(44 + qsizetype(bytes), '\0');
    char* out = wav.data();
    auto put16 = [&out](quint16 v, int at) { qToLittleEndian(v, out + at); };
    auto put32 = [&out](quint32 v, int at) { qToLittleEndian(v, out + at); };
    memcpy(out, "RIFF", 4);
    put32(36 + bytes, 4);
    memcpy(out + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(1, 20);
    put16(1, 22);
    put32(rate, 24);
    put32(rate * 2, 28);
    put16(2, 32);
    put16(16, 34);
    memcpy(out + 36, "data", 4);
    put32(bytes, 40);
    for (size_t i = 0; i < count; ++i) qToLittleEndian(quint16(samples[i]), out + 44 + 2 * i);
    return wav;
}

}  // namespace

QByteArray evenCall(const QByteArray& wav, double volume) {
    Pcm pcm = readPcm(wav);
    if (pcm.rate == 0) return {};
    int peak = 0;
    for (qint16 s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    // The gain below divides by the peak. Silence, or no samples at all, gives a valid WAV of just
    // the 44-byte header, unlike the empty array for bad input.
    if (peak == 0) return writePcm(pcm.rate, nullptr, 0);
    const int quiet = int(peak * kSilence);
    auto loud = [quiet](qint16 s) { return std::abs(int(s)) > quiet; };
    const auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
    // The peak itself is above quiet, so both searches succeed; base() points one past the last
    // loud sample.
    const auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
    // At 48000 Hz the lead kept is 480 samples and the tail 2880, each held within the recording.
    const size_t begin = size_t(
        std::max<qint64>(0, (first - pcm.samples.begin()) - qint64(pcm.rate) * kLeadMs / 1000));
    const size_t end = std::min(
        pcm.samples.size(), size_t(last - pcm.samples.begin()) + size_t(pcm.rate) * kTailMs / 1000);
    // A peak of 10000 at volume 1 gives 0.8 * 32767 / 10000, about 2.62, so that sample becomes
    // 26214.
    const double gain = std::clamp(volume, 0.0, 1.0) * kCallPeak * 32767 / peak;
    for (size_t i = begin; i < end; ++i)
        pcm.samples[i] = qint16(std::lround(std::clamp(pcm.samples[i] * gain, -32767.0, 32767.0)));
    return writePcm(pcm.rate, pcm.samples.data() + begin, end - begin);
}

}  // namespace voice
