#pragma once

#include <functional>
#include <memory>

#include "voice/enginechoice.h"
#include "voice/jtalkspeaker.h"
#include "voice/speaker.h"

namespace voice {

// Open JTalk while one of its voices can speak, else the fallback engine, made on first need.
class ChoosingSpeaker final : public Speaker {
public:
    using Fallback = std::function<std::unique_ptr<Speaker>()>;

    // jtalk is null without Open JTalk, fallback empty without another engine.
    ChoosingSpeaker(std::unique_ptr<JTalkSpeaker> jtalk, QList<jtalk::Voice> voices,
                    Fallback fallback);

    QString missing() override;
    QStringList voices() override;
    void say(const QString& kana, const Delivery& how) override;
    void stop() override;
    qint64 length(const QString& kana, const Delivery& how) override;
    void prepare(const QStringList& calls, const Delivery& how) override;
    QStringList notes() override;

private:
    Choice choice(const Delivery& how) const;
    // The speaker the choice names, with the delivery it takes; null for none.
    Speaker* speakerFor(const Delivery& how, Delivery& given);
    Speaker& fallback();
    void voiceFailed(const QString& voice, const QString& why);

    std::unique_ptr<JTalkSpeaker> m_jtalk;
    QList<jtalk::Voice> m_voices;
    Fallback m_makeFallback;
    std::unique_ptr<Speaker> m_fallback;
    QStringList m_failed;
    QStringList m_notes;
    QStringList m_prepared;
    Delivery m_preparedHow;
};

}  // namespace voice
