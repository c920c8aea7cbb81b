/*
 * Plays calls from a store of finished WAV files, keyed by text, voice, rate and volume. A call
 * not in the store becomes the awaited one and is played when made brings it; other arrivals are
 * only stored. One call at a time is awaited or playing, since say starts by stopping the last.
 */
#include "voice/jtalkspeaker.h"

namespace voice {

namespace {

// A call made at its settle takes about this long to make on a busy machine.
constexpr qint64 kMakingMs = 500;

Call callOf(const QString& kana, const Delivery& how) {
    return {kana, how.voice, how.rate, how.volume};
}

}  // namespace

JTalkSpeaker::JTalkSpeaker(std::unique_ptr<Synthesis> synthesis)
    : m_synthesis(std::move(synthesis)), m_done(Timer::Off, 0, [this] { emit finished(); }) {
    connect(m_synthesis.get(), &Synthesis::made, this, &JTalkSpeaker::made);
    connect(m_synthesis.get(), &Synthesis::failed, this, &JTalkSpeaker::failed);
}

void JTalkSpeaker::say(const QString& kana, const Delivery& how) {
    stop();
    const Call call = callOf(kana, how);
    if (auto ready = m_ready.find(call.key()); ready != m_ready.end()) {
        play(*ready);
        return;
    }
    m_awaited = call;
    m_synthesis->hurry(call);
}

void JTalkSpeaker::stop() {
    m_awaited.reset();
    m_done.setMode(Timer::Off);
    if (m_sound) m_sound->stop();
    m_sound.reset();
}

// A call not made yet is estimated: the making time plus the spoken length at this rate.
qint64 JTalkSpeaker::length(const QString& kana, const Delivery& how) {
    const auto ready = m_ready.constFind(callOf(kana, how).key());
    if (ready != m_ready.constEnd()) return ready->ms;
    return kMakingMs + spokenLength(kana, how.rate);
}

// Ready calls are left out, but the list is passed on even when empty.
void JTalkSpeaker::prepare(const QStringList& calls, const Delivery& how) {
    QList<Call> wanted;
    for (const QString& kana : calls) {
        const Call call = callOf(kana, how);
        if (!m_ready.contains(call.key())) wanted << call;
    }
    m_synthesis->prepare(wanted);
}

void JTalkSpeaker::made(const Call& call, const QString& wav, qint64 ms) {
    const Ready ready{wav, ms};
    m_ready.insert(call.key(), ready);
    if (m_awaited != call) return;
    m_awaited.reset();
    play(ready);
}

void JTalkSpeaker::failed(const QString& voice, const QString& why) {
    // One failed call condemns its voice, so an awaited call in that voice ends here even if
    // another call failed.
    if (m_awaited && m_awaited->voice == voice) {
        m_awaited.reset();
        emit finished();
    }
    emit voiceFailed(voice, why);
}

void JTalkSpeaker::play(const Ready& ready) {
    m_sound = openShortSound(ready.wav);
    if (!m_sound) {
        emit finished();
        return;
    }
    m_sound->play();
    // The end comes from a timer set to the WAV's length, not from the sound itself.
    m_done.setPeriod(int(ready.ms));
    m_done.setMode(Timer::Single);
}

}  // namespace voice
