#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <vector>

#include "cards/roomcount.h"

namespace game {
class Game;
}

namespace cards {

// The room's reach and bingo: every card in play counted against the game's draw under the
// pattern in use, after each change that can move them (a settle, a take-back, a restore, a deal,
// a new series, a change of pattern or of the cards in play). A settle or a take-back counts at
// once; anything else counts every card anew off the user-interface thread, the last counts
// standing meanwhile. Outside a game of 75 no card is in play.
class Room : public QObject {
    Q_OBJECT
public:
    explicit Room(game::Game& game);
    const game::Game& game() const { return m_game; }

    int reach() const { return m_count.reach(); }
    int bingo() const { return m_count.bingo(); }
    // For the host alone: the cards at ビンゴ, and the number that would complete the most.
    std::vector<Completed> bingos() const { return m_count.bingos(); }
    Likeliest likeliest() const { return m_count.likeliest(); }
    int cardsInPlay() const { return int(m_numbers.size()); }
    QString series() const { return m_series; }
    // Whether the card at ビンゴ was confirmed a winner (当選にする, or a check's ビンゴ！).
    bool confirmed(int number) const;
    // While the cards are counted anew.
    bool counting() const { return m_counting > 0; }

signals:
    // After each change of the counts, or of what stands behind them.
    void changed();

private:
    void followCards();
    void followDraw();
    void countAnew();
    bool stepTo(const std::vector<int>& drawn);
    void counted();

    game::Game& m_game;
    int m_max = 0;
    QString m_series;
    Pattern m_pattern = Pattern::OneLine;
    std::vector<int> m_numbers;
    RoomCount m_count;
    int m_counting = 0;
    quint64 m_asked = 0;  // of the counts anew: a later one makes an earlier one's result stale
    QSet<QString> m_confirmed;
};

// The room of the game, made at its first use.
Room& roomOf(game::Game& game);

// 「リーチとビンゴの数を会場に出す」 (korimbo.ini "cards/roomShown"): the hall screen and the
// guests' pages show the counts; off unless the host switches it on.
bool roomShown();
bool showRoom(bool on);

// 「リーチ 23 枚」 and 「ビンゴ 2 枚」, as the hall and the host read them.
QString reachText(int reach);
QString bingoText(int bingo);

}  // namespace cards
