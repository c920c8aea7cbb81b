#include "platform/sound.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QUrl>

#include "platform/services.h"

namespace {

class QtSound final : public Sound {
public:
    explicit QtSound(const QString& path) : m_path(path) {}

    void play() override { start(1); }
    void playLooping() override { start(QMediaPlayer::Infinite); }
    void stop() override {
        if (m_player) m_player->stop();
    }

private:
    void start(int loops) {
        ensurePlayer();
        m_player->stop();
        m_player->setLoops(loops);
        m_player->play();
    }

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

    QString m_path;
    std::unique_ptr<QFile> m_resource;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

}  // namespace

bool isAudioFile(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return type.name().startsWith("audio/") || type.inherits("audio/ogg") ||
           type.name() == "application/ogg";
}

std::unique_ptr<Sound> QtSoundBackend::open(const QString& path) {
    if (!isAudioFile(path)) return nullptr;
    return std::make_unique<QtSound>(path);
}

std::unique_ptr<Sound> openSound(const QString& path) {
    return services().sound->open(path);
}
