#include <windows.h>
// mmsystem.h needs windows.h before it.
#include <mmdeviceapi.h>
#include <mmsystem.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

#include "platform/decoders.h"
#include "platform/ownsound.h"
#include "platform/soundfeed.h"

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
// How often a sound looks for a change of its volume while its slices play.
constexpr int kVolumeLookMs = 5;

using Volume = std::shared_ptr<const std::atomic<float>>;
using Changes = std::shared_ptr<const std::atomic<quint64>>;

// The share of its loudness a sound plays at, as waveOut takes it for both channels.
DWORD outputVolume(float share) {
    const auto level = DWORD(std::lround(std::clamp(share, 0.0f, 1.0f) * 0xFFFF));
    return level | level << 16;
}

struct Playing {
    std::atomic<bool> stopped = false;
};

class WaveOut final : public SoundOutput {
public:
    WaveOut(quint32 rate, quint8 channels, Volume volume)
        : m_done(CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_volume(std::move(volume)) {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = channels;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = WORD(format.nChannels * 2);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        m_blockAlign = format.nBlockAlign;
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
    ~WaveOut() override {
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

    bool feed(const Fill& fill) override {
        followVolume();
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
            m_writes[i] = ++m_slicesWritten;
            m_bytesWritten += DWORD(length);
            playing = true;
        }
        return playing;
    }

    void waitForSlice() override { WaitForSingleObject(m_done, kVolumeLookMs); }

    QByteArray unplayed() override {
        waveOutPause(m_out);
        MMTIME played{};
        played.wType = TIME_BYTES;
        if (waveOutGetPosition(m_out, &played, sizeof played) != MMSYSERR_NOERROR ||
            played.wType != TIME_BYTES)
            return {};
        std::array<int, kSlices> order{};
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return m_writes[a] < m_writes[b]; });
        QByteArray queued;
        for (const int i : order)
            if (m_headers[i].dwFlags & WHDR_INQUEUE)
                queued.append(m_buffers[i].constData(), m_headers[i].dwBufferLength);
        // Both counts wrap at 4 GB alike, some six hours of music.
        const DWORD left = (m_bytesWritten - played.u.cb) / m_blockAlign * m_blockAlign;
        return queued.right(qMin(qsizetype(left), queued.size()));
    }

private:
    // Set on the output rather than on the samples, so that it reaches the slices already handed
    // over too: the music gives way to a call from the call's first moment.
    void followVolume() {
        const float share = m_volume ? m_volume->load() : 1.0f;
        if (share == m_followed) return;
        m_followed = share;
        waveOutSetVolume(m_out, outputVolume(share));
    }

    HANDLE m_done;
    Volume m_volume;
    float m_followed = -1;
    HWAVEOUT m_out = nullptr;
    std::array<WAVEHDR, kSlices> m_headers{};
    std::array<QByteArray, kSlices> m_buffers;
    // The order the slices were handed over in, and how many bytes all of them held.
    std::array<quint64, kSlices> m_writes{};
    quint64 m_slicesWritten = 0;
    DWORD m_bytesWritten = 0;
    DWORD m_blockAlign = 1;
    bool m_ended = false;
};

void play(std::shared_ptr<const QByteArray> encoded, bool looping, Volume volume,
          Changes defaultChanges, std::shared_ptr<Playing> playing, QElapsedTimer asked) {
    std::unique_ptr<Decoder> decoder = openDecoder(encoded);
    if (!decoder || asked.elapsed() > kLatePlayMs) return;
    const auto open = [rate = decoder->rate(), channels = decoder->channels(),
                       volume]() -> std::unique_ptr<SoundOutput> {
        auto out = std::make_unique<WaveOut>(rate, channels, volume);
        if (!out->isOpen()) return nullptr;
        return out;
    };
    const auto fill = [&](char* into, qsizetype size) -> qsizetype {
        // A loop starts again from the top with a decoder of its own; one that gives nothing
        // ends it rather than spinning, also on an output opened after that.
        if (!decoder) return 0;
        qsizetype length = decoder->read(into, size);
        if (length == 0 && looping && (decoder = openDecoder(encoded)))
            length = decoder->read(into, size);
        return length;
    };
    feedFollowingDefault(open, fill, playing->stopped, defaultChanges.get());
}

// Counts the changes of the system's default output into a count the sounds share, as the system
// tells them on a thread of its own; waveOut's default device follows the console's.
class DefaultOutputWatch final : public IMMNotificationClient {
public:
    explicit DefaultOutputWatch(std::shared_ptr<std::atomic<quint64>> changes)
        : m_changes(std::move(changes)) {}

    ~DefaultOutputWatch() {
        if (!m_devices) return;
        m_devices->UnregisterEndpointNotificationCallback(this);
        m_devices->Release();
    }
    DefaultOutputWatch(const DefaultOutputWatch&) = delete;
    DefaultOutputWatch& operator=(const DefaultOutputWatch&) = delete;

    bool start() {
        return SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                          __uuidof(IMMDeviceEnumerator),
                                          reinterpret_cast<void**>(&m_devices))) &&
               SUCCEEDED(m_devices->RegisterEndpointNotificationCallback(this));
    }

    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role,
                                                     LPCWSTR id) override {
        if (flow != eRender || role != eConsole) return S_OK;
        ++*m_changes;
        qCInfo(soundLog, "follows the default output to %ls", id ? id : L"none");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override {
        return S_OK;
    }

    // The watch lives as long as its owner, not by the system's count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IMMNotificationClient)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }

private:
    std::shared_ptr<std::atomic<quint64>> m_changes;
    IMMDeviceEnumerator* m_devices = nullptr;
};

class OwnSound final : public Sound {
public:
    OwnSound(const QString& name, std::shared_ptr<const QByteArray> encoded, Volume volume,
             Changes defaultChanges)
        : m_name(name),
          m_encoded(std::move(encoded)),
          m_volume(std::move(volume)),
          m_defaultChanges(std::move(defaultChanges)) {}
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
        std::thread(::play, m_encoded, looping, m_volume, m_defaultChanges, m_playing, asked)
            .detach();
    }

    QString m_name;
    std::shared_ptr<const QByteArray> m_encoded;
    Volume m_volume;
    Changes m_defaultChanges;
    std::shared_ptr<Playing> m_playing;
};

}  // namespace

std::shared_ptr<void> watchDefaultOutput(std::shared_ptr<std::atomic<quint64>> changes) {
    auto watch = std::make_shared<DefaultOutputWatch>(std::move(changes));
    if (!watch->start()) return nullptr;
    return watch;
}

std::unique_ptr<Sound> openOwnSound(const QString& path, Volume volume, Changes defaultChanges) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto encoded = std::make_shared<const QByteArray>(file.readAll());
    if (!openDecoder(encoded)) return nullptr;
    return std::make_unique<OwnSound>(QFileInfo(path).fileName(), std::move(encoded),
                                      std::move(volume), std::move(defaultChanges));
}
