#pragma once

#include <QFileInfo>
#include <QStringList>
#include <functional>

#include "voice/synthesis.h"

// A synthesis that logs what it is asked for ("prepare 75 いち…", "hurry にじゅうさん") and makes
// a call when the test says, as the WAV file that makeWav lays out for it.
class FakeSynthesis final : public voice::Synthesis {
public:
    // Lays out the WAV of a call and gives its path.
    using Maker = std::function<QString(const voice::Call&)>;

    FakeSynthesis(QStringList& log, Maker maker) : m_log(log), m_maker(std::move(maker)) {}

    void prepare(const QList<voice::Call>& calls) override {
        queued = calls;
        m_log << QStringLiteral("prepare %1%2")
                     .arg(calls.size())
                     .arg(calls.isEmpty() ? QString() : ' ' + calls.first().kana);
    }
    void hurry(const voice::Call& call) override {
        m_log << "hurry " + call.kana;
        if (failing.contains(QFileInfo(call.voice).completeBaseName())) {
            emit failed(call.voice, QStringLiteral("読み上げられない"));
            return;
        }
        if (makesAtOnce) make(call);
    }

    void make(const voice::Call& call) { emit made(call, m_maker(call), lengthMs); }
    void makeQueued() {
        const QList<voice::Call> calls = queued;
        for (const voice::Call& call : calls) make(call);
    }

    QList<voice::Call> queued;
    // Names of the voices that fail when they are asked for a call.
    QStringList failing;
    bool makesAtOnce = true;
    qint64 lengthMs = 800;

private:
    QStringList& m_log;
    Maker m_maker;
};
