#pragma once

#include <QList>
#include <QString>

class MainWin;

namespace cards {

// The numbers drawn so far, in drawing order.
QList<int> drawnNumbers(const MainWin& window);
// Empty when the game is one cards are made for, else why not, in one line.
QString unfitGame(const MainWin& window);

}  // namespace cards
