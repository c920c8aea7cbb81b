#pragma once

#include <QObject>
#include <QStringList>

#include "journal/gamerecord.h"

namespace game {
class Game;
}

namespace journal {

// Keeps the record of the game being played, from the window's events, and saves it after
// every change.
class GameJournal : public QObject {
    Q_OBJECT
public:
    explicit GameJournal(game::Game& face);

    game::Game& face() const { return m_face; }
    // The parent of the journal's windows and questions.
    QWidget* window() const;
    const GameRecord& game() const { return m_game; }

    // Puts a saved game on the window and into the journal; what had to be left out is added to
    // dropped.
    void restore(const GameRecord& saved, QStringList& dropped);
    // Keeps the game a new one replaces as the previous game, and tells the host where when it
    // could not go to game-previous.txt.
    void keepAsPrevious(const GameRecord& game);
    // The previous game 直前のゲームに戻す offers: where it is kept, and how many numbers it holds.
    QString previousPath() const { return m_previousPath; }
    int previousDraws() const { return m_previousDraws; }
    void setPrevious(const QString& path, int draws);
    // A game kept in the folder: games from now on are numbered after it, so the numbers only
    // grow even where korimbo.ini lost its count.
    void numberAfter(int number);
    // Nothing runs on the ball: no spin, prize draw, introduction or continuous draw.
    bool idle() const;

    // The switch 「ゲームを自動保存する」 in korimbo.ini.
    static const QString autosaveKey;
    // The number given to the folder's latest new game, in korimbo.ini.
    static const QString gamesKey;
    bool autosave() const { return m_autosave; }

signals:
    void drawAdded();
    void drawRemoved();
    void gameReplaced();

private:
    void onSettled(int number, QColor colour);
    void onTakenBack(int number);
    void onPrizeWon(const QString& name, int left);
    void onNewGame();
    void onFinished();
    void onSetting(const QString& key);
    // The game's number, given at its first number or prize: the next of the folder's games.
    int numbered();
    void takeStock();
    void save();

    game::Game& m_face;
    GameRecord m_game;
    NumberLines m_numberLines;
    // The catalogue's files as the game began, so a prize given away to its last piece is known.
    QStringList m_startFiles;
    QString m_previousPath;
    int m_previousDraws = 0;
    bool m_saveFailed = false;
    // The card last confirmed since the last prize draw, which the next prize is recorded with.
    QString m_confirmed;
    bool m_autosave;
};

}  // namespace journal
