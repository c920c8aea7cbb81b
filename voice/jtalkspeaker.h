#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "platform/sound.h"
#include "platform/timer.h"
#include "voice/speaker.h"
#include "voice/synthesis.h"

namespace voice {

// Speaks with the calls a synthesis has made ready, played as the host's recordings are; a call
// not ready yet is made before any other. The delivery's voice is the voice file.
class JTalkSpeaker final : public Speaker {
    Q_OBJECT
public:
    explicit JTalkSpeaker(std::unique_ptr<Synthesis> synthesis);

    QString missing() override { return {}; }
    QStringList voices() override { return {}; }
    void say(const QString& kana, const Delivery& how) override;
    void stop() override;
    qint64 length(const QString& kana, const Delivery& how) override;
    void prepare(const QStringList& calls, const Delivery& how) override;

signals:
    // The voice file cannot speak the calls, in one line of why.
    void voiceFailed(const QString& voice, const QString& why);

private:
    struct Ready {
        QString wav;
        qint64 ms;
    };

    void made(const Call& call, const QString& wav, qint64 ms);
    void failed(const QString& voice, const QString& why);
    void play(const Ready& ready);

    std::unique_ptr<Synthesis> m_synthesis;
    QHash<QString, Ready> m_ready;
    std::optional<Call> m_awaited;
    std::unique_ptr<Sound> m_sound;
    Timer m_done;
};

}  // namespace voice
