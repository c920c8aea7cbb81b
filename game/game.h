#pragma once

#include <QObject>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "game/phase.h"
#include "game/stage.h"
#include "game/views.h"

class MainWin;
class QMenuBar;
class QScreen;
class QWidget;

// The extras' one door into the game: what it shows and does, as plain values and signals, and
// the few actions an extra may take. The core never knows it is there.
namespace game {

// A control an extra may press, as a click would.
enum class Control { Start, PrizeDraw, Introduction, NumberCheck, Continuous };

// A saved game to put back.
struct Saved {
    int max = 0;
    // Pieces left by picture name; a prize not named keeps its full stock.
    std::vector<std::pair<QString, int>> stock;
    std::vector<Drawn> draws;
    std::optional<Won> lastPrize;
};

class Game : public QObject {
    Q_OBJECT
public:
    explicit Game(MainWin* window);
    ~Game() override;

    Phase phase() const;
    // The draw goes on by itself: the continuous draw is on, or its last pause still runs.
    bool continuous() const;
    bool idle() const { return game::idle(phase(), continuous()); }
    // Past the first ゲーム開始.
    bool started() const;

    int max() const;
    // The drawn numbers in drawing order.
    std::vector<Drawn> drawn() const;
    int drawnCount() const;
    std::vector<Prize> prizes() const;
    std::optional<Won> lastPrize() const { return m_lastPrize; }
    Ball ball() const;
    // The ball's text and whether it shows, without the rest of the ball.
    QString ballText() const;
    bool numberShown() const;
    // The ball as the guests' screens show it.
    ShownBall shownBall() const;
    Board board() const;
    bool numberCheckShown() const;
    Look look() const;
    // The opening message.
    QString openingText() const;

    // Presses a control as a click would: only when the host could press it now.
    bool press(Control control);
    // Takes the last drawn number back; announces numberTakenBack.
    void takeBackLast();
    // Puts a saved game back, ready for the next number, with the catalogue read anew.
    struct Restored {
        QStringList catalogue;  // every picture of the catalogue, before the stock was lowered
        QStringList missing;    // the stock's pictures no longer in the item folder
    };
    Restored restore(const Saved& saved);
    // Holds the continuous draw's pause while an extra needs quiet; released by the last holder.
    void holdContinuous();
    void releaseContinuous();

    // The main window: the parent of the extras' windows and dialogs, and their screen.
    QWidget* window() const;
    QScreen* screen() const;
    QMenuBar* menuBar() const;
    bool fullScreen() const;
    void setFullScreen(bool on);
    void setMenuBarShown(bool on);

    // What is shown over the game on the hall screen.
    Stage& stage() { return m_stage; }

signals:
    // A spin settled on number in colour; position counts the draws from 1.
    void numberSettled(int number, QColor colour, int position);
    // The spin will settle on number at its next tick.
    void numberChosen(int number);
    void numberTakenBack(int number);
    // A prize draw settled on name, with left pieces still in stock (0 for the last one).
    void prizeWon(QString name, int left);
    // The first start of a game, and a reset that begins a new one.
    void newGame();
    void gameFinished();
    // A saved game was put back.
    void restored();
    void ballChanged();
    void boardChanged();
    void phaseChanged(game::Phase phase);
    void continuousChanged(bool on);
    void numberCheckChanged(bool shown);
    // The background colour, the metal or the number font changed.
    void lookChanged();
    void fullScreenChanged(bool on);

private:
    void follow();
    // Announces the phase and the continuous draw when the game's state changed them.
    void readState();

    MainWin* m_window;
    Stage m_stage;
    std::optional<Won> m_lastPrize;
    QString m_prizeFile;
    Phase m_phase;
    bool m_continuous;
    Look m_look;
};

}  // namespace game
