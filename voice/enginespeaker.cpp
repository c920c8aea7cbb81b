#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <algorithm>
#include <optional>

#include "voice/speaker.h"

namespace voice {

namespace {

bool isJapanese(const QLocale& locale) {
    return locale.language() == QLocale::Japanese;
}

// The first engine with a Japanese voice, set to speak Japanese; null when there is none.
std::unique_ptr<QTextToSpeech> japaneseEngine(QString& missing, QList<QVoice>& japanese) {
    const QStringList engines = QTextToSpeech::availableEngines();
    missing = engines.isEmpty()
                  ? QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。")
                  : QStringLiteral("日本語の音声がないため、録音のある番号だけを読み上げます。");
    for (const QString& name : engines) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error) continue;
        const QList<QLocale> locales = engine->availableLocales();
        if (std::none_of(locales.begin(), locales.end(), isJapanese)) continue;
        // The offered locale carries its script, which speech-dispatcher's language names lack.
        engine->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        japanese.clear();
        for (const QVoice& voice : engine->availableVoices())
            if (isJapanese(voice.locale())) japanese << voice;
        if (japanese.isEmpty()) continue;
        missing.clear();
        return engine;
    }
    return nullptr;
}

// Made, used and destroyed on the speech thread only.
struct Engine {
    std::unique_ptr<QTextToSpeech> speech;
    QList<QVoice> voices;
};

// A speech thread this long in the engine at quit is left behind, as the sound thread is: the
// engine may wait for ever on a speech server that waits for a frozen sound server.
constexpr int kFinishMs = 100;

// Qt TextToSpeech in a thread of its own: starting speech-dispatcher and asking it for its voices
// takes seconds on a busy machine, and the game must not wait for that or for any later call.
class EngineSpeaker final : public Speaker {
public:
    EngineSpeaker() : m_thread(new QThread), m_home(new QObject) {
        m_home->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_home, &QObject::deleteLater);
    }

    ~EngineSpeaker() override {
        if (!m_thread->isRunning()) {
            delete m_thread;
            return;
        }
        QMetaObject::invokeMethod(m_home, [engine = m_engine, thread = m_thread] {
            engine->speech.reset();
            thread->quit();
        });
        if (m_thread->wait(kFinishMs)) delete m_thread;
    }

    QString missing() override {
        start();
        return m_missing;
    }

    QStringList voices() override {
        start();
        return m_voices;
    }

    void say(const QString& kana, const Delivery& how) override {
        start();
        // The engine may still report the end of an utterance that was stopped: only an end that
        // follows this text's own start counts.
        m_awaiting = true;
        m_begun = false;
        m_pending = {kana, how};
        if (m_ready) sayPending();
    }

    void stop() override {
        m_awaiting = false;
        m_pending.reset();
        if (m_ready && m_missing.isEmpty())
            QMetaObject::invokeMethod(m_home, [engine = m_engine] { engine->speech->stop(); });
    }

private:
    void start() {
        if (m_thread->isRunning()) return;
        m_missing = QStringLiteral("音声合成エンジンを準備しています…");
        m_thread->start();
        QPointer<Speaker> self(this);
        QMetaObject::invokeMethod(m_home, [this, self, engine = m_engine, home = m_home] {
            QString missing;
            engine->speech = japaneseEngine(missing, engine->voices);
            QStringList names;
            if (engine->speech) {
                for (const QVoice& voice : engine->voices) names << voice.name();
                connect(engine->speech.get(), &QTextToSpeech::stateChanged, home,
                        [this, self](QTextToSpeech::State state) {
                            QMetaObject::invokeMethod(self, [this, state] { engineState(state); });
                        });
            }
            QMetaObject::invokeMethod(self, [this, missing, names] {
                m_ready = true;
                m_missing = missing;
                m_voices = names;
                emit changed();
                if (m_pending) sayPending();
            });
        });
    }

    // A call made while the engine was starting is spoken once it has started.
    void sayPending() {
        const auto [kana, how] = *m_pending;
        m_pending.reset();
        if (!m_missing.isEmpty()) {
            m_awaiting = false;
            emit finished();
            return;
        }
        QMetaObject::invokeMethod(m_home, [engine = m_engine, kana, how] {
            QVoice chosen = engine->voices.first();
            for (const QVoice& voice : engine->voices)
                if (voice.name() == how.voice) chosen = voice;
            engine->speech->setVoice(chosen);
            engine->speech->setRate(how.rate);
            engine->speech->setVolume(how.volume);
            engine->speech->say(kana);
        });
    }

    void engineState(QTextToSpeech::State state) {
        if (!m_awaiting) return;
        if (state == QTextToSpeech::Speaking) m_begun = true;
        const bool ended =
            (state == QTextToSpeech::Ready && m_begun) || state == QTextToSpeech::Error;
        if (!ended) return;
        m_awaiting = false;
        emit finished();
    }

    // Owned by the speaker unless it is left behind at quit.
    QThread* m_thread;
    QObject* m_home;
    std::shared_ptr<Engine> m_engine = std::make_shared<Engine>();
    bool m_ready = false;
    QString m_missing;
    QStringList m_voices;
    std::optional<std::pair<QString, Delivery>> m_pending;
    bool m_awaiting = false;
    bool m_begun = false;
};

}  // namespace

std::unique_ptr<Speaker> engineSpeaker() {
    return std::make_unique<EngineSpeaker>();
}

}  // namespace voice
