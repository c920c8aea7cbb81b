#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "voice/spokenlength.h"

namespace voice {

// How the synthetic voice speaks: a voice of the engine (empty for its own choice), the rate from
// -1 (slow) to 1 (fast) and the volume from 0 to 1.
struct Delivery {
    QString voice;
    double rate = 0;
    double volume = 1;

    bool operator==(const Delivery&) const = default;
};

// The speech engine as the caller sees it: Open JTalk or the system's own in the program, a
// double in the tests.
class Speaker : public QObject {
    Q_OBJECT
public:
    // Why nothing can be spoken (no engine, no Japanese voice, still starting) in one line; empty
    // when it can. Asking starts the engine.
    virtual QString missing() = 0;
    // The Japanese voices on offer beside the engine's own choice.
    virtual QStringList voices() = 0;
    // Speaks kana, as soon as the engine has started; finished follows at once when nothing can
    // be spoken.
    virtual void say(const QString& kana, const Delivery& how) = 0;
    // Silences what is being said; finished does not follow.
    virtual void stop() = 0;
    // How long saying kana takes from say to its end, as far as the engine can tell beforehand.
    virtual qint64 length(const QString& kana, const Delivery& how) {
        return spokenLength(kana, how.rate);
    }
    // The calls likely to come, first first, for an engine that makes them ready ahead of need.
    virtual void prepare(const QStringList& calls, const Delivery& how) {
        Q_UNUSED(calls);
        Q_UNUSED(how);
    }
    // What the engine has given up, each in a line (a voice that cannot speak, and why).
    virtual QStringList notes() { return {}; }

signals:
    // What the last say gave has been spoken to its end.
    void finished();
    // What missing and voices tell has changed: the engine has started.
    void changed();
};

// Open JTalk where it is installed, in Debian's voice or the host's, with the calls kept in the
// user's cache folder; else the fallback.
std::unique_ptr<Speaker> engineSpeaker();
// The system's own speech engine (speech-dispatcher, or SAPI on Windows), started on first use.
std::unique_ptr<Speaker> fallbackSpeaker();

}  // namespace voice
