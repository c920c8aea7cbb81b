#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/mediathread.h"
#include "platform/ownsound.h"
#include "platform/services.h"
#include "platform/shortsound.h"

namespace {

// A sound that could not start this long after it was asked for has missed its moment (the spin
// or the draw it belongs to is over): it is dropped rather than played late.
constexpr qint64 kLatePlayMs = 2000;
// The others' volume while a call speaks: 20 dB under, so the call is heard over a drum roll.
constexpr float kDuckedVolume = 0.1f;

enum class Request { Play, Loop, Stop };

// The media objects of one sound, on the media thread, made on the first play.
class Player {
public:
    explicit Player(const QString& path) : m_path(path) {}

    void carryOut(Request request) {
        if (request == Request::Stop) {
            if (m_player) m_player->stop();
            return;
        }
        // A player that lost its sound server is made anew, so the sound comes back with it; so
        // is one whose output is no longer the system's default (a projector plugged in, the
        // laptop's own output gone), so the sound goes where the host now listens.
        if (m_player && (m_player->error() != QMediaPlayer::NoError ||
                         m_output->device() != QMediaDevices::defaultAudioOutput()))
            release();
        ensurePlayer();
        m_player->stop();
        m_player->setLoops(request == Request::Loop ? QMediaPlayer::Infinite : 1);
        m_player->play();
    }

    void setVolume(float volume) {
        m_volume = volume;
        if (m_output) m_output->setVolume(volume);
    }

private:
    void ensurePlayer() {
        if (m_player) return;
        m_output = std::make_unique<QAudioOutput>();
        m_output->setVolume(m_volume);
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        if (m_path.startsWith(':')) {
            // Built-in sounds live in the resources, which the media back end cannot open by name.
            m_resource = std::make_unique<QFile>(m_path);
            m_resource->open(QIODevice::ReadOnly);
            m_player->setSourceDevice(m_resource.get(), QUrl("qrc" + m_path));
        } else {
            m_player->setSource(QUrl::fromLocalFile(m_path));
        }
    }

    void release() {
        m_player.reset();
        m_output.reset();
        m_resource.reset();
    }

    QString m_path;
    float m_volume = 1;
    std::unique_ptr<QFile> m_resource;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

struct SharedSound {
    explicit SharedSound(const QString& path) : player(path) {}
    // Only the newest request is carried out: a sound server that was away does not get a
    // backlog of plays and stops when it answers again.
    std::atomic<quint64> newest = 0;
    Player player;
};

}  // namespace

// The sounds that give way to a call, and whether one speaks: touched on the media thread only.
struct DuckedSounds {
    bool on = false;
    std::vector<std::weak_ptr<SharedSound>> sounds;

    void set(bool ducked) {
        on = ducked;
        for (const auto& sound : sounds)
            if (auto shared = sound.lock()) shared->player.setVolume(volume());
    }
    void add(const std::shared_ptr<SharedSound>& sound) {
        std::erase_if(sounds, [](const auto& old) { return old.expired(); });
        sounds.push_back(sound);
        sound->player.setVolume(volume());
    }
    float volume() const { return on ? kDuckedVolume : 1; }
};

namespace {

class QtSound final : public Sound {
public:
    QtSound(std::shared_ptr<MediaThread> thread, const QString& path,
            const std::shared_ptr<DuckedSounds>& ducking)
        : m_thread(std::move(thread)), m_shared(std::make_shared<SharedSound>(path)) {
        if (ducking) m_thread->post([ducking, shared = m_shared] { ducking->add(shared); });
    }

    ~QtSound() override {
        ++m_shared->newest;
        m_thread->post([shared = std::move(m_shared)]() mutable { shared.reset(); });
    }

    void play() override { ask(Request::Play); }
    void playLooping() override { ask(Request::Loop); }
    void stop() override { ask(Request::Stop); }

private:
    void ask(Request request) {
        const quint64 number = ++m_shared->newest;
        QElapsedTimer asked;
        asked.start();
        m_thread->post([shared = m_shared, request, number, asked] {
            if (shared->newest != number) return;
            if (request == Request::Play && asked.elapsed() > kLatePlayMs) return;
            shared->player.carryOut(request);
        });
    }

    std::shared_ptr<MediaThread> m_thread;
    std::shared_ptr<SharedSound> m_shared;
};

}  // namespace

bool isAudioFile(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return type.name().startsWith("audio/") || type.inherits("audio/ogg") ||
           type.name() == "application/ogg";
}

QtSoundBackend::QtSoundBackend()
    : m_ducking(std::make_shared<DuckedSounds>()),
      m_ownVolume(std::make_shared<std::atomic<float>>(1.0f)),
      m_defaultChanges(std::make_shared<std::atomic<quint64>>(0)),
      m_defaultWatch(watchDefaultOutput(m_defaultChanges)) {}
QtSoundBackend::~QtSoundBackend() = default;

std::shared_ptr<MediaThread>& QtSoundBackend::thread() {
    if (!m_thread) {
        m_thread = std::make_shared<MediaThread>();
        // The media library finds its devices once, slowly: done now, the first play is on time.
        m_thread->post([] { QMediaDevices::defaultAudioOutput(); });
    }
    return m_thread;
}

std::unique_ptr<Sound> QtSoundBackend::open(const QString& path, bool ducks) {
    if (!isAudioFile(path)) return nullptr;
    if (auto own = openOwnSound(path, ducks ? m_ownVolume : nullptr, m_defaultChanges)) return own;
    return std::make_unique<QtSound>(thread(), path, ducks ? m_ducking : nullptr);
}

std::unique_ptr<Sound> QtSoundBackend::open(const QString& path) {
    return open(path, true);
}

std::unique_ptr<Sound> QtSoundBackend::openShort(const QString& path) {
    if (auto quick = openShortWav(path)) return quick;
    return openCall(path);
}

std::unique_ptr<Sound> QtSoundBackend::openCall(const QString& path) {
    return open(path, false);
}

void QtSoundBackend::duck(bool on) {
    if (on == m_ducked) return;
    m_ducked = on;
    *m_ownVolume = on ? kDuckedVolume : 1.0f;
    thread()->post([ducking = m_ducking, on] { ducking->set(on); });
}

std::unique_ptr<Sound> openSound(const QString& path) {
    return services().sound->open(path);
}

std::unique_ptr<Sound> openShortSound(const QString& path) {
    return services().sound->openShort(path);
}

std::unique_ptr<Sound> openCallSound(const QString& path) {
    return services().sound->openCall(path);
}

void duckSounds(bool on) {
    services().sound->duck(on);
}
