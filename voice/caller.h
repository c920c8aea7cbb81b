#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/sound.h"
#include "platform/timer.h"
#include "voice/speaker.h"

namespace game {
class Game;
}

namespace voice {

// Calls each settled number aloud (the host's recording when there is one, the synthetic voice
// otherwise) and, when asked, each prize won. A call ends when it has been heard to its end or
// when anything else takes the ball; meanwhile it holds the continuous draw and the other sounds
// play quieter.
class Caller : public QObject {
public:
    Caller(game::Game& game, std::unique_ptr<Speaker> speaker);

    Speaker& speaker() { return *m_speaker; }
    bool calling() const { return m_calling; }

private:
    void numberChosen(int number);
    void numberSettled(int number);
    void prizeWon(const QString& name, int left);
    void ballChanged();
    void settingChanged(const QString& key);
    void warmUp();
    QStringList likelyCalls() const;
    void prepareCalls();

    bool playRecording(int number);
    void speak(const QString& kana);
    void begin();
    void endAfter(qint64 ms);
    void cutOff();
    void endInTime();
    void end();

    game::Game& m_game;
    std::unique_ptr<Speaker> m_speaker;
    std::unique_ptr<Sound> m_recording;
    Timer m_end;
    bool m_calling = false;
    int m_serial = 0;
    qint64 m_began = 0;
    QString m_ballText;
    bool m_ballHidden = false;
    // No call is made ready before the window's first paint: the engine's start would hold it up.
    bool m_warm = false;
    QStringList m_prepared;
    Delivery m_preparedHow;
};

}  // namespace voice
