#include <windows.h>
// mmsystem.h needs windows.h before it.
#include <mmsystem.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <array>
#include <atomic>
#include <thread>

#include "platform/decoders.h"
#include "platform/ownsound.h"

namespace {

// Each play asked for, by the file's name: QT_LOGGING_RULES="korimbo.sound.info=true" shows them,
// with QT_MESSAGE_PATTERN's %{time} when they happened.
Q_LOGGING_CATEGORY(soundLog, "korimbo.sound", QtWarningMsg)

// A sound that could not start this long after it was asked for has missed its moment.
constexpr qint64 kLatePlayMs = 2000;
// Written in slices of this length, so a sound starts once its first slice is written and a stop
// is heard within one.
constexpr int kSliceMs = 40;
constexpr int kSlices = 4;

struct Playing {
    std::atomic<bool> stopped = false;
};

class WaveOut {
public:
    explicit WaveOut(const Decoder& decoder)
        : m_done(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = decoder.channels();
        format.nSamplesPerSec = decoder.rate();
        format.wBitsPerSample = 16;
        format.nBlockAlign = WORD(format.nChannels * 2);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        if (!m_done || waveOutOpen(&m_out, WAVE_MAPPER, &format, DWORD_PTR(m_done), 0,
                                   CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            m_out = nullptr;
            return;
        }
        const DWORD slice =
            format.nAvgBytesPerSec * kSliceMs / 1000 / format.nBlockAlign * format.nBlockAlign;
        for (int i = 0; i < kSlices; ++i) {
            m_buffers[i].resize(slice);
            m_headers[i].lpData = m_buffers[i].data();
            m_headers[i].dwBufferLength = slice;
            waveOutPrepareHeader(m_out, &m_headers[i], sizeof(WAVEHDR));
        }
    }
    ~WaveOut() {
        if (m_out) {
            waveOutReset(m_out);
            for (WAVEHDR& header : m_headers)
                waveOutUnprepareHeader(m_out, &header, sizeof(WAVEHDR));
            waveOutClose(m_out);
        }
        if (m_done) CloseHandle(m_done);
    }
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    bool isOpen() const { return m_out != nullptr; }

    // Fills every slice the device has played with the next samples; false once the sound has
    // ended and been played out.
    template <typename Fill>
    bool feed(Fill&& fill) {
        bool playing = false;
        for (int i = 0; i < kSlices; ++i) {
            WAVEHDR& header = m_headers[i];
            if (header.dwFlags & WHDR_INQUEUE) {
                playing = true;
                continue;
            }
            if (m_ended) continue;
            const qsizetype length = fill(m_buffers[i].data(), qsizetype(m_buffers[i].size()));
            if (length <= 0) {
                m_ended = true;
                continue;
            }
            header.dwBufferLength = DWORD(length);
            header.dwFlags &= ~WHDR_DONE;
            if (waveOutWrite(m_out, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
            playing = true;
        }
        return playing;
    }

    void waitForSlice() { WaitForSingleObject(m_done, kSliceMs); }

private:
    HANDLE m_done;
    HWAVEOUT m_out = nullptr;
    std::array<WAVEHDR, kSlices> m_headers{};
    std::array<QByteArray, kSlices> m_buffers;
    bool m_ended = false;
};

using Volume = std::shared_ptr<const std::atomic<float>>;

void scale(char* samples, qsizetype length, float volume) {
    auto* sample = reinterpret_cast<qint16*>(samples);
    for (qsizetype i = 0; i < length / 2; ++i) sample[i] = qint16(sample[i] * volume);
}

void play(std::shared_ptr<const QByteArray> encoded, bool looping, Volume volume,
          std::shared_ptr<Playing> playing, QElapsedTimer asked) {
    std::unique_ptr<Decoder> decoder = openDecoder(encoded);
    if (!decoder || asked.elapsed() > kLatePlayMs) return;
    WaveOut out(*decoder);
    if (!out.isOpen()) return;
    const auto fill = [&](char* into, qsizetype size) {
        qsizetype length = decoder->read(into, size);
        // A loop starts again from the top with a decoder of its own; one that gives nothing
        // ends it rather than spinning.
        if (length == 0 && looping && (decoder = openDecoder(encoded)))
            length = decoder->read(into, size);
        if (const float share = volume ? volume->load() : 1.0f; share < 1)
            scale(into, length, share);
        return length;
    };
    while (!playing->stopped && out.feed(fill)) out.waitForSlice();
}

class OwnSound final : public Sound {
public:
    OwnSound(const QString& name, std::shared_ptr<const QByteArray> encoded, Volume volume)
        : m_name(name), m_encoded(std::move(encoded)), m_volume(std::move(volume)) {}
    ~OwnSound() override { stop(); }

    void play() override { start(false); }
    void playLooping() override { start(true); }
    void stop() override {
        if (m_playing) m_playing->stopped = true;
    }

private:
    void start(bool looping) {
        qCInfo(soundLog, "plays %s", qUtf8Printable(m_name));
        stop();
        m_playing = std::make_shared<Playing>();
        QElapsedTimer asked;
        asked.start();
        std::thread(::play, m_encoded, looping, m_volume, m_playing, asked).detach();
    }

    QString m_name;
    std::shared_ptr<const QByteArray> m_encoded;
    Volume m_volume;
    std::shared_ptr<Playing> m_playing;
};

}  // namespace

std::unique_ptr<Sound> openOwnSound(const QString& path, Volume volume) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto encoded = std::make_shared<const QByteArray>(file.readAll());
    if (!openDecoder(encoded)) return nullptr;
    return std::make_unique<OwnSound>(QFileInfo(path).fileName(), std::move(encoded),
                                      std::move(volume));
}
