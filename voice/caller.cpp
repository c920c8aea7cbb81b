#include "voice/caller.h"

#include <QFileInfo>
#include <QTimer>

#include "extras/extrasettings.h"
#include "game/firstshown.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/services.h"
#include "voice/reading.h"
#include "voice/recordinglength.h"
#include "voice/settings.h"

namespace voice {

namespace {

// A call whose end is never reported still gives the game back: a recording whose length
// cannot be told after this long, speech a second after it should have ended (a sound server
// that froze under it holds the draw no longer).
constexpr int kLongestCall = 10000;
constexpr qint64 kGraceMs = 1000;
// Up to this max every number's call is made ready ahead; above it each is made at its settle.
constexpr int kPreparedUpTo = 100;

qint64 now() {
    return services().clock->now();
}

// The host's recording of number: sound/voice/<number>.wav, .ogg or .mp3, a regular file only.
std::unique_ptr<Sound> openRecording(int number, QString& path) {
    const QString folder = files::child(files::appChild(QStringLiteral("sound")), "voice");
    for (const char* type : {"wav", "ogg", "mp3"}) {
        path = files::child(folder, QString::number(number) + '.' + type);
        if (!QFileInfo(path).isFile()) continue;
        if (auto sound = openCallSound(path)) return sound;
    }
    return nullptr;
}

}  // namespace

Caller::Caller(game::Game& game, std::unique_ptr<Speaker> speaker)
    : QObject(&game),
      m_game(game),
      m_speaker(std::move(speaker)),
      m_end(Timer::Off, kLongestCall, [this] { endInTime(); }) {
    connect(&game, &game::Game::numberSettled, this, [this](int number) { numberSettled(number); });
    connect(&game, &game::Game::numberChosen, this, &Caller::numberChosen);
    connect(&game, &game::Game::prizeWon, this, &Caller::prizeWon);
    connect(&game, &game::Game::ballChanged, this, &Caller::ballChanged);
    connect(&game, &game::Game::newGame, this, &Caller::cutOff);
    connect(&game, &game::Game::numberTakenBack, this, &Caller::cutOff);
    // A new max, another prize list or a prize won changes what may be called next.
    for (auto changed : {&game::Game::boardChanged, &game::Game::newGame, &game::Game::restored})
        connect(&game, changed, this, &Caller::prepareCalls);
    connect(m_speaker.get(), &Speaker::finished, this, &Caller::end);
    connect(&extras::notifier(), &extras::Notifier::changed, this, &Caller::settingChanged);
    if (settings::on()) game::afterFirstShown(game.window(), [this] { warmUp(); });
}

// The call of the number about to settle is made before any other (still to be made on a first
// start), so it is ready, or nearly, when the number settles.
void Caller::numberChosen(int number) {
    if (!settings::on()) return;
    const QString call = numberCall(number, m_game.max(), settings::letter());
    QStringList calls = likelyCalls();
    calls.removeOne(call);
    calls.prepend(call);
    m_speaker->prepare(calls, settings::delivery());
}

void Caller::numberSettled(int number) {
    if (!settings::on()) return;
    begin();
    if (!playRecording(number)) speak(numberCall(number, m_game.max(), settings::letter()));
}

void Caller::prizeWon(const QString& name, int left) {
    if (!settings::on() || !settings::prizes()) return;
    begin();
    speak(prizeCall(name, left));
    prepareCalls();
}

// Anything that takes the ball over (a spin, a prize draw or introduction) ends the call.
void Caller::ballChanged() {
    if (!m_calling) return;
    const bool taken = game::busy(m_game.phase()) || m_game.ballText() != m_ballText ||
                       m_game.numberShown() == m_ballHidden;
    if (taken) cutOff();
}

void Caller::settingChanged(const QString& key) {
    if (key != settings::kOn) {
        prepareCalls();
        return;
    }
    if (settings::on())
        warmUp();
    else
        cutOff();
}

// The engine takes a moment to start, and the calls to be made: that moment comes once the
// window is up, not at a settle.
void Caller::warmUp() {
    QTimer::singleShot(0, this, [this] {
        m_warm = true;
        m_speaker->missing();
        prepareCalls();
    });
}

QStringList Caller::likelyCalls() const {
    QStringList calls;
    const int max = m_game.max();
    if (max <= kPreparedUpTo)
        for (int number = 1; number <= max; ++number)
            calls << numberCall(number, max, settings::letter());
    if (settings::prizes())
        for (const game::Prize& prize : m_game.prizes())
            if (prize.left > 0) calls << prizeCall(prize.name, prize.left - 1);
    return calls;
}

void Caller::prepareCalls() {
    if (!settings::on() || !m_warm) return;
    const QStringList calls = likelyCalls();
    const Delivery how = settings::delivery();
    if (calls == m_prepared && how == m_preparedHow) return;
    m_prepared = calls;
    m_preparedHow = how;
    m_speaker->prepare(calls, how);
}

bool Caller::playRecording(int number) {
    QString path;
    m_recording = openRecording(number, path);
    if (!m_recording) return false;
    m_recording->play();
    const int serial = m_serial;
    measureRecording(path, this, [this, serial](qint64 ms) {
        if (serial == m_serial && m_calling) endAfter(ms);
    });
    return true;
}

void Caller::speak(const QString& kana) {
    const Delivery how = settings::delivery();
    m_end.setPeriod(int(qMin<qint64>(m_speaker->length(kana, how) + kGraceMs, kLongestCall)));
    m_speaker->say(kana, how);
}

void Caller::begin() {
    cutOff();
    m_recording.reset();
    m_calling = true;
    ++m_serial;
    m_began = now();
    m_ballText = m_game.ballText();
    m_ballHidden = !m_game.numberShown();
    m_game.holdContinuous();
    duckSounds(true);
    m_end.setMode(Timer::Single);
    m_end.setPeriod(kLongestCall);
}

void Caller::endAfter(qint64 ms) {
    if (ms < 0) {
        end();
        return;
    }
    m_end.setPeriod(int(qMax<qint64>(0, m_began + ms - now())));
}

void Caller::cutOff() {
    if (!m_calling) return;
    if (m_recording)
        m_recording->stop();
    else
        m_speaker->stop();
    end();
}

// A recording has played to its end, or speech has taken longer than it may.
void Caller::endInTime() {
    if (!m_recording) m_speaker->stop();
    end();
}

void Caller::end() {
    if (!m_calling) return;
    m_calling = false;
    m_end.setMode(Timer::Off);
    duckSounds(false);
    m_game.releaseContinuous();
}

}  // namespace voice
