#include <pulse/simple.h>

#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "platform/shortsound.h"
#include "platform/wavfile.h"

namespace {

// A call that could not start this long after it was asked for has missed its moment.
constexpr qint64 kLatePlayMs = 2000;
// Written in slices of this length, so a stop is heard within one.
constexpr int kSliceMs = 40;

struct Playing {
    std::atomic<bool> stopped = false;
};

void play(std::shared_ptr<const Pcm> pcm, std::shared_ptr<Playing> playing, QElapsedTimer asked) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, pcm->rate, pcm->channels};
    // Bytes per slice: 44100 Hz in stereo gives 44100 * 2 * 2 * 40 / 1000 = 7056.
    const quint32 slice = pcm->rate * pcm->channels * 2 * kSliceMs / 1000;
    // A short buffer, so the sound starts once its first slices are written.
    pa_buffer_attr buffer{quint32(-1), 2 * slice, 2 * slice, quint32(-1), quint32(-1)};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Korimbo", PA_STREAM_PLAYBACK, nullptr, "call",
                                      &format, nullptr, &buffer, &error);
    if (!stream) return;
    // Measured after connecting, because pa_simple_new may itself have waited on the server.
    if (asked.elapsed() <= kLatePlayMs) {
        for (qsizetype at = 0; at < pcm->samples.size() && !playing->stopped; at += slice) {
            const size_t length = size_t(std::min<qsizetype>(slice, pcm->samples.size() - at));
            if (pa_simple_write(stream, pcm->samples.constData() + at, length, &error) < 0) break;
        }
        // Flushing drops what is still buffered, so a stop is prompt; draining waits for the last
        // slices to be heard before the stream is freed.
        if (playing->stopped)
            pa_simple_flush(stream, &error);
        else
            pa_simple_drain(stream, &error);
    }
    pa_simple_free(stream);
}

class ShortWav final : public Sound {
public:
    explicit ShortWav(Pcm pcm) : m_pcm(std::make_shared<const Pcm>(std::move(pcm))) {}
    ~ShortWav() override { stop(); }

    void play() override {
        stop();
        // Every play gets a fresh flag, so the earlier thread keeps seeing its own stop while the
        // new one runs.
        m_playing = std::make_shared<Playing>();
        QElapsedTimer asked;
        asked.start();
        std::thread(::play, m_pcm, m_playing, asked).detach();
    }
    void playLooping() override { play(); }
    void stop() override {
        if (m_playing) m_playing->stopped = true;
    }

private:
    std::shared_ptr<const Pcm> m_pcm;
    std::shared_ptr<Playing> m_playing;
};

}  // namespace

std::unique_ptr<Sound> openShortWav(const QString& path) {
    Pcm pcm = readWavFile(path);
    if (pcm.rate == 0) return nullptr;
    return std::make_unique<ShortWav>(std::move(pcm));
}
