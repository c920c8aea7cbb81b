#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "voice/jtalk.h"

namespace voice {

// One call as a voice file says it.
struct Call {
    QString kana;
    QString voice;
    double rate = 0;
    double volume = 1;

    QString key() const;
    bool operator==(const Call&) const = default;
};

// Makes calls into WAV files ahead of need, off the UI thread: Open JTalk in the program, a
// double in the tests.
class Synthesis : public QObject {
    Q_OBJECT
public:
    // The calls to have ready, first first; those asked for before and not listed are not made.
    virtual void prepare(const QList<Call>& calls) = 0;
    // This call before any other.
    virtual void hurry(const Call& call) = 0;

signals:
    // A call is ready to be played from wav, lasting ms.
    void made(const voice::Call& call, const QString& wav, qint64 ms);
    // The voice file cannot speak (broken, or too slow for a call), in one line.
    void failed(const QString& voice, const QString& why);
};

// Open JTalk run as a program on a thread of its own, keeping the calls in folder.
std::unique_ptr<Synthesis> jtalkSynthesis(const jtalk::Install& install, const QString& folder);

}  // namespace voice
