#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "voice/jtalk.h"

namespace voice {

enum class Engine { JTalk, Fallback, None };

// The engine that speaks, and for Open JTalk the voice file.
struct Choice {
    Engine engine = Engine::None;
    QString voice;
};

// Open JTalk in the wanted voice, or in its first voice that has not failed; without one the
// fallback engine (speech-dispatcher, SAPI) when there is one; else none.
Choice choose(const QList<jtalk::Voice>& voices, const QStringList& failed, const QString& wanted,
              bool fallback);

}  // namespace voice
