#pragma once

#include <QByteArray>
#include <QString>

// Where the game a new one replaced is kept: game-previous.txt, or, when something that cannot
// be replaced stands there (a folder, a link), the first free game-previous-2.txt,
// game-previous-3.txt ... A kept game is never written over by another.
namespace journal {

// The newest previous game kept, empty when there is none.
QString latestPrevious();
// Writes the game where the next previous game goes; the path it went to, empty when none
// took it.
QString keepPrevious(const QByteArray& text);
// Moves the file at from where the next previous game goes; the same answer.
QString movePrevious(const QString& from);
// What to tell the host when the game went elsewhere than game-previous.txt; empty otherwise.
QString keptElsewhere(const QString& path);

}  // namespace journal
