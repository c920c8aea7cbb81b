#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QUrl>
#include <atomic>

#include "platform/mediathread.h"
#include "platform/ownsound.h"
#include "platform/services.h"
#include "platform/shortsound.h"

namespace {

// A sound that could not start this long after it was asked for has missed its moment (the spin
// or the draw it belongs to is over): it is dropped rather than played late.
constexpr qint64 kLatePlayMs = 2000;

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
        // A player that lost its sound server is made anew, so the sound comes back with it.
        if (m_player && m_player->error() != QMediaPlayer::NoError) release();
        ensurePlayer();
        m_player->stop();
        m_player->setLoops(request == Request::Loop ? QMediaPlayer::Infinite : 1);
        m_player->play();
    }

private:
    void ensurePlayer() {
        if (m_player) return;
        m_output = std::make_unique<QAudioOutput>();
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

class QtSound final : public Sound {
public:
    QtSound(std::shared_ptr<MediaThread> thread, const QString& path)
        : m_thread(std::move(thread)), m_shared(std::make_shared<SharedSound>(path)) {}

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

QtSoundBackend::QtSoundBackend() = default;
QtSoundBackend::~QtSoundBackend() = default;

std::shared_ptr<MediaThread>& QtSoundBackend::thread() {
    if (!m_thread) {
        m_thread = std::make_shared<MediaThread>();
        // The media library finds its devices once, slowly: done now, the first play is on time.
        m_thread->post([] { QMediaDevices::defaultAudioOutput(); });
    }
    return m_thread;
}

std::unique_ptr<Sound> QtSoundBackend::open(const QString& path) {
    if (!isAudioFile(path)) return nullptr;
    if (auto own = openOwnSound(path)) return own;
    return std::make_unique<QtSound>(thread(), path);
}

std::unique_ptr<Sound> QtSoundBackend::openShort(const QString& path) {
    if (auto quick = openShortWav(path)) return quick;
    return open(path);
}

std::unique_ptr<Sound> openSound(const QString& path) {
    return services().sound->open(path);
}

std::unique_ptr<Sound> openShortSound(const QString& path) {
    return services().sound->openShort(path);
}
