#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace journal {

struct DrawnNumber {
    int number = 0;
    QColor colour;
    QString time;  // local ISO 8601 ("2026-12-18T19:40:05"), empty when not known
};

// The local time now in ISO 8601, as the journal writes it.
QString localTimeNow();

struct PrizeWin {
    QDateTime time;
    QString name;
    int left = 0;
    int drawn = 0;  // how many numbers had been drawn when it was won
    QString card;   // the card confirmed for it, empty for none
    int game = 0;   // the game's number in the folder
};

// Pieces left of one prize of the game's catalogue, named by its file in item/.
struct Stock {
    QString file;
    int left = 0;
};

// One game as game.txt keeps it.
struct GameRecord {
    int max = 0;
    int number = 0;  // its number among the folder's games, 0 until it is given one
    std::vector<DrawnNumber> draws;
    std::vector<PrizeWin> wins;
    std::vector<Stock> stock;
    bool finished = false;

    // The text of game.txt, in UTF-8; numberLines are the lines of draws when already made.
    QByteArray text() const;
    QByteArray text(const QByteArray& numberLines) const;
};

// The number lines of game.txt, kept as the game goes: at ten thousand numbers a save follows
// every settle, and making every line anew would take longer than writing them to the disk.
class NumberLines {
public:
    void add(const DrawnNumber& drawn);
    void removeLast();
    void rebuild(const std::vector<DrawnNumber>& draws);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_starts;
};

// What a saved game holds that can be played on, and what had to be left out, in the words the
// operator reads.
struct ReadGame {
    GameRecord game;
    QStringList dropped;
};

// Reads the lines of a saved game; a max it cannot read is taken from fallbackMax.
ReadGame readGame(const QStringList& lines, int fallbackMax);

}  // namespace journal
