#include <QTextToSpeech>
#include <QVoice>
#include <algorithm>

#include "voice/speaker.h"

namespace voice {

namespace {

bool isJapanese(const QLocale& locale) {
    return locale.language() == QLocale::Japanese;
}

class EngineSpeaker final : public Speaker {
public:
    QString missing() override {
        start();
        return m_missing;
    }

    QStringList voices() override {
        start();
        QStringList names;
        for (const QVoice& voice : m_voices) names << voice.name();
        return names;
    }

    void say(const QString& kana, const Delivery& how) override {
        if (!missing().isEmpty()) return;
        QVoice chosen = m_voices.first();
        for (const QVoice& voice : m_voices)
            if (voice.name() == how.voice) chosen = voice;
        m_engine->setVoice(chosen);
        m_engine->setRate(how.rate);
        m_engine->setVolume(how.volume);
        // The engine may still report the end of an utterance that was stopped: only an end that
        // follows this text's own start counts.
        m_awaiting = true;
        m_begun = false;
        m_engine->say(kana);
    }

    void stop() override {
        m_awaiting = false;
        if (m_engine) m_engine->stop();
    }

private:
    void start() {
        if (m_started) return;
        m_started = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        m_missing =
            QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。");
        for (const QString& name : engines) {
            auto engine = std::make_unique<QTextToSpeech>(name);
            if (engine->state() == QTextToSpeech::Error) continue;
            const QList<QLocale> locales = engine->availableLocales();
            if (std::none_of(locales.begin(), locales.end(), isJapanese)) continue;
            // The offered locale carries its script, which speech-dispatcher's language names lack.
            engine->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
            for (const QVoice& voice : engine->availableVoices())
                if (isJapanese(voice.locale())) m_voices << voice;
            if (m_voices.isEmpty()) continue;
            m_engine = std::move(engine);
            connect(m_engine.get(), &QTextToSpeech::stateChanged, this, &EngineSpeaker::changed);
            m_missing.clear();
            return;
        }
        if (!engines.isEmpty())
            m_missing =
                QStringLiteral("日本語の音声がないため、録音のある番号だけを読み上げます。");
    }

    void changed(QTextToSpeech::State state) {
        if (!m_awaiting) return;
        if (state == QTextToSpeech::Speaking) m_begun = true;
        const bool ended =
            (state == QTextToSpeech::Ready && m_begun) || state == QTextToSpeech::Error;
        if (!ended) return;
        m_awaiting = false;
        emit finished();
    }

    bool m_started = false;
    QString m_missing;
    std::unique_ptr<QTextToSpeech> m_engine;
    QList<QVoice> m_voices;
    bool m_awaiting = false;
    bool m_begun = false;
};

}  // namespace

std::unique_ptr<Speaker> engineSpeaker() {
    return std::make_unique<EngineSpeaker>();
}

}  // namespace voice
