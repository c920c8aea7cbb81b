#include <libspeechd.h>

#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "voice/speaker.h"

namespace voice {

namespace {

const QString kStarting = QStringLiteral("音声合成エンジンを準備しています…");
const QString kNoEngine =
    QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。");

// What the speech thread tells the speaker.
struct Opened {
    bool ok;
};
struct Voices {
    QStringList names;
};
struct Said {
    quint64 serial;
    int message;
};
struct Ended {
    int message;
};
using Event = std::variant<Opened, Voices, Said, Ended>;

// Shared by the speaker, its speech thread and the speech library's own thread. The speech
// thread is never waited for: speech-dispatcher may wait for ever on a frozen sound server.
struct Link {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void(SPDConnection*)>> work;
    bool closed = false;
    std::function<void(const Event&)> deliver;

    void tell(const Event& event) {
        std::lock_guard hold(lock);
        if (deliver) deliver(event);
    }
};

// The speech library reports the end of a message without saying to whom: there is one link.
std::mutex linkLock;
std::weak_ptr<Link> theLink;

void messageEnded(size_t message, size_t, SPDNotificationType) {
    std::shared_ptr<Link> link;
    {
        std::lock_guard hold(linkLock);
        link = theLink.lock();
    }
    if (link) link->tell(Ended{int(message)});
}

// Only the voice itself: speech-dispatcher offers every variant of espeak's voices as well.
QStringList japaneseVoices(SPDConnection* connection) {
    QStringList names;
    SPDVoice** voices = spd_list_synthesis_voices(connection);
    for (SPDVoice** voice = voices; voice && *voice; ++voice) {
        const QString language = QString::fromUtf8((*voice)->language);
        const QString variant = QString::fromUtf8((*voice)->variant);
        const bool plain = variant.isEmpty() || variant == QLatin1String("none");
        if (plain && (language == "ja" || language.startsWith("ja-")))
            names << QString::fromUtf8((*voice)->name);
    }
    if (voices) free_spd_voices(voices);
    return names;
}

void serve(std::shared_ptr<Link> link) {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("korimbo", "calls", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    free(error);
    if (connection) {
        spd_set_language(connection, "ja");
        connection->callback_end = messageEnded;
        spd_set_notification_on(connection, SPD_END);
    }
    link->tell(Opened{connection != nullptr});
    if (!connection) return;
    for (;;) {
        std::function<void(SPDConnection*)> next;
        {
            std::unique_lock hold(link->lock);
            link->wake.wait(hold, [&] { return link->closed || !link->work.empty(); });
            if (link->closed) return;
            next = std::move(link->work.front());
            link->work.pop_front();
        }
        next(connection);
    }
}

// speech-dispatcher through its own library, in a thread of its own that is left behind at quit.
class SpeechdSpeaker final : public Speaker {
public:
    SpeechdSpeaker() : m_link(std::make_shared<Link>()) {
        m_link->deliver = [this](const Event& event) {
            QMetaObject::invokeMethod(this, [this, event] { arrived(event); });
        };
    }

    ~SpeechdSpeaker() override {
        {
            std::lock_guard hold(m_link->lock);
            m_link->closed = true;
            m_link->deliver = nullptr;
        }
        m_link->wake.notify_all();
    }

    QString missing() override {
        start();
        return m_missing;
    }

    QStringList voices() override {
        start();
        if (!m_listAsked) {
            m_listAsked = true;
            post([link = m_link](SPDConnection* connection) {
                link->tell(Voices{japaneseVoices(connection)});
            });
        }
        return m_voices;
    }

    void say(const QString& kana, const Delivery& how) override {
        start();
        if (m_opened && !*m_opened) {
            emit finished();
            return;
        }
        const quint64 serial = ++m_serial;
        m_awaitedSerial = serial;
        m_awaited = -1;
        // Marked newest before the speech thread can look, or it takes the call for an old one.
        *m_newest = serial;
        post([link = m_link, serial, newest = m_newest, kana, how](SPDConnection* connection) {
            if (*newest != serial) return;
            spd_cancel(connection);
            spd_set_voice_rate(connection, int(qBound(-1.0, how.rate, 1.0) * 100));
            spd_set_volume(connection, int(qBound(0.0, how.volume, 1.0) * 200) - 100);
            if (!how.voice.isEmpty())
                spd_set_synthesis_voice(connection, how.voice.toUtf8().constData());
            const int message = spd_say(connection, SPD_TEXT, kana.toUtf8().constData());
            link->tell(Said{serial, message});
        });
    }

    void stop() override {
        m_awaitedSerial = 0;
        m_awaited = -1;
        if (!m_started || (m_opened && !*m_opened)) return;
        *m_newest = ++m_serial;
        post([](SPDConnection* connection) { spd_cancel(connection); });
    }

private:
    void start() {
        if (m_started) return;
        m_started = true;
        m_missing = kStarting;
        {
            std::lock_guard hold(linkLock);
            theLink = m_link;
        }
        std::thread(serve, m_link).detach();
    }

    void post(std::function<void(SPDConnection*)> work) {
        {
            std::lock_guard hold(m_link->lock);
            m_link->work.push_back(std::move(work));
        }
        m_link->wake.notify_all();
    }

    void arrived(const Event& event) {
        if (const auto* opened = std::get_if<Opened>(&event)) {
            m_opened = opened->ok;
            m_missing = opened->ok ? QString() : kNoEngine;
            emit changed();
            if (!opened->ok && m_awaitedSerial != 0) end();
        } else if (const auto* voices = std::get_if<Voices>(&event)) {
            m_voices = voices->names;
            emit changed();
        } else if (const auto* said = std::get_if<Said>(&event)) {
            if (said->serial != m_awaitedSerial) return;
            m_awaited = said->message;
            if (said->message < 0) end();
        } else if (const auto* ended = std::get_if<Ended>(&event)) {
            if (m_awaitedSerial != 0 && ended->message == m_awaited) end();
        }
    }

    void end() {
        m_awaitedSerial = 0;
        m_awaited = -1;
        emit finished();
    }

    std::shared_ptr<Link> m_link;
    bool m_started = false;
    std::optional<bool> m_opened;
    bool m_listAsked = false;
    QString m_missing;
    QStringList m_voices;
    quint64 m_serial = 0;
    // The newest say, read by the speech thread: an older one still waiting is not spoken.
    std::shared_ptr<std::atomic<quint64>> m_newest = std::make_shared<std::atomic<quint64>>(0);
    // The say whose end is awaited, and its message once the speech server has taken it.
    quint64 m_awaitedSerial = 0;
    int m_awaited = -1;
};

}  // namespace

std::unique_ptr<Speaker> fallbackSpeaker() {
    return std::make_unique<SpeechdSpeaker>();
}

}  // namespace voice
