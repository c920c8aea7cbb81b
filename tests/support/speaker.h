#pragma once

#include <QStringList>
#include <memory>

#include "platform/timer.h"
#include "voice/speaker.h"

// A speech engine that writes "say <kana>" and "stop" into a log (the sound log, to see both in
// one order) and finishes each text speakingMs later on the virtual clock; it tells lengthMs as
// the length of any text.
class RecordingSpeaker final : public voice::Speaker {
public:
    explicit RecordingSpeaker(QStringList& log, int speakingMs = 1000)
        : lengthMs(speakingMs),
          m_log(log),
          m_done(Timer::Off, speakingMs, [this] { emit finished(); }) {}

    QString missing() override { return missingLine; }
    QStringList voices() override { return offered; }
    void say(const QString& kana, const voice::Delivery& how) override {
        if (!missingLine.isEmpty()) {
            emit finished();
            return;
        }
        m_log << "say " + kana;
        last = how;
        m_done.setMode(Timer::Single);
    }
    void stop() override {
        m_log << "stop";
        m_done.setMode(Timer::Off);
    }
    qint64 length(const QString&, const voice::Delivery&) override { return lengthMs; }

    qint64 lengthMs;
    QString missingLine;
    QStringList offered{QStringLiteral("Japanese"), QStringLiteral("Japanese+Linda")};
    voice::Delivery last;

private:
    QStringList& m_log;
    Timer m_done;
};
