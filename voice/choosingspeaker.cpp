#include "voice/choosingspeaker.h"

namespace voice {

namespace {

const QString kNoEngine =
    QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。");

QString nameOf(const QList<jtalk::Voice>& voices, const QString& path) {
    for (const jtalk::Voice& voice : voices)
        if (voice.path == path) return voice.name;
    return path;
}

}  // namespace

// Voices are dropped when there is no Open JTalk, so the choice can never name an engine whose
// pointer is null.
ChoosingSpeaker::ChoosingSpeaker(std::unique_ptr<JTalkSpeaker> jtalk, QList<jtalk::Voice> voices,
                                 Fallback fallback)
    : m_jtalk(std::move(jtalk)),
      m_voices(m_jtalk ? std::move(voices) : QList<jtalk::Voice>()),
      m_makeFallback(std::move(fallback)) {
    if (!m_jtalk) return;
    connect(m_jtalk.get(), &Speaker::finished, this, &Speaker::finished);
    connect(m_jtalk.get(), &JTalkSpeaker::voiceFailed, this, &ChoosingSpeaker::voiceFailed);
}

QString ChoosingSpeaker::missing() {
    switch (choice({}).engine) {
        case Engine::JTalk:
            return {};
        case Engine::Fallback:
            return fallback().missing();
        case Engine::None:
            break;
    }
    return kNoEngine;
}

// Open JTalk's own choice is its first voice, which 標準 already names.
QStringList ChoosingSpeaker::voices() {
    const Choice standard = choice({});
    if (standard.engine == Engine::Fallback) return fallback().voices();
    QStringList names;
    for (const jtalk::Voice& voice : m_voices)
        if (!m_failed.contains(voice.path) && voice.path != standard.voice) names << voice.name;
    return names;
}

// With no engine the call still reports its end, so a listener waiting for finished is not left
// waiting.
void ChoosingSpeaker::say(const QString& kana, const Delivery& how) {
    Delivery given;
    if (Speaker* speaker = speakerFor(how, given))
        speaker->say(kana, given);
    else
        emit finished();
}

// Both are stopped because the engine may have changed since the call began.
void ChoosingSpeaker::stop() {
    if (m_jtalk) m_jtalk->stop();
    if (m_fallback) m_fallback->stop();
}

qint64 ChoosingSpeaker::length(const QString& kana, const Delivery& how) {
    Delivery given;
    Speaker* speaker = speakerFor(how, given);
    return speaker ? speaker->length(kana, given) : 0;
}

// The list is kept as asked for, with the wanted voice and not the chosen one, so voiceFailed can
// repeat it.
void ChoosingSpeaker::prepare(const QStringList& calls, const Delivery& how) {
    m_prepared = calls;
    m_preparedHow = how;
    Delivery given;
    if (Speaker* speaker = speakerFor(how, given)) speaker->prepare(calls, given);
}

QStringList ChoosingSpeaker::notes() {
    return m_notes;
}

Choice ChoosingSpeaker::choice(const Delivery& how) const {
    return choose(m_voices, m_failed, how.voice, bool(m_makeFallback));
}

// Open JTalk takes a voice file's path where the caller gave a name, so given differs from how in
// that case; the fallback gets the name unchanged.
Speaker* ChoosingSpeaker::speakerFor(const Delivery& how, Delivery& given) {
    const Choice chosen = choice(how);
    given = how;
    if (chosen.engine == Engine::JTalk) {
        given.voice = chosen.voice;
        return m_jtalk.get();
    }
    return chosen.engine == Engine::Fallback ? &fallback() : nullptr;
}

Speaker& ChoosingSpeaker::fallback() {
    if (!m_fallback) {
        m_fallback = m_makeFallback();
        connect(m_fallback.get(), &Speaker::finished, this, &Speaker::finished);
        connect(m_fallback.get(), &Speaker::changed, this, &Speaker::changed);
    }
    return *m_fallback;
}

// The calls go on in the next voice, or with the next engine.
void ChoosingSpeaker::voiceFailed(const QString& voice, const QString& why) {
    // Several calls in one voice may fail; the first report alone adds a note and prepares again.
    if (m_failed.contains(voice)) return;
    m_failed << voice;
    m_notes << QStringLiteral("声「%1」は使いません（%2）。").arg(nameOf(m_voices, voice), why);
    // The voice must be in m_failed by now, or the choice would land on it again.
    prepare(m_prepared, m_preparedHow);
    emit changed();
}

}  // namespace voice
