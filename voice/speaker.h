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
};

// The speech engine as the caller sees it: Qt TextToSpeech in the program, a double in the tests.
class Speaker : public QObject {
    Q_OBJECT
public:
    // Why nothing can be spoken (no engine, no Japanese voice, still starting) in one line; empty
    // when it can. Asking starts the engine.
    virtual QString missing() = 0;
    // The Japanese voices on offer.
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

signals:
    // What the last say gave has been spoken to its end.
    void finished();
    // What missing and voices tell has changed: the engine has started.
    void changed();
};

// Qt TextToSpeech with the first engine that has a Japanese voice, started on first use in a
// thread of its own.
std::unique_ptr<Speaker> engineSpeaker();

}  // namespace voice
