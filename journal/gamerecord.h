#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace journal {

struct DrawnNumber {
    int number = 0;
    QColor colour;
    QDateTime time;
};

struct PrizeWin {
    QDateTime time;
    QString name;
    int left = 0;
    int drawn = 0;  // how many numbers had been drawn when it was won
};

// Pieces left of one prize of the game's catalogue, named by its file in item/.
struct Stock {
    QString file;
    int left = 0;
};

// One game as game.txt keeps it.
struct GameRecord {
    int max = 0;
    std::vector<DrawnNumber> draws;
    std::vector<PrizeWin> wins;
    std::vector<Stock> stock;
    bool finished = false;

    QStringList lines() const;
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
