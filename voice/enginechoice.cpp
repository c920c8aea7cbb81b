/*
 * Walks the voices once in list order, returning at once on the wanted name and otherwise falling
 * back on the first usable path it passed.
 */
#include "voice/enginechoice.h"

namespace voice {

Choice choose(const QList<jtalk::Voice>& voices, const QStringList& failed, const QString& wanted,
              bool fallback) {
    QString first;
    for (const jtalk::Voice& voice : voices) {
        if (failed.contains(voice.path)) continue;
        if (voice.name == wanted) return {Engine::JTalk, voice.path};
        if (first.isEmpty()) first = voice.path;
    }
    if (!first.isEmpty()) return {Engine::JTalk, first};
    return {fallback ? Engine::Fallback : Engine::None, {}};
}

}  // namespace voice
