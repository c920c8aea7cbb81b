#pragma once

#include <QByteArray>
#include <QString>

class MainWin;

// One offscreen application whose main window is open on a temporary application folder, with
// time, chance, sound and dialogs replaced by quiet doubles that never wait.
namespace fuzzhost {

void start(int* argc, char*** argv);
MainWin* window();
QString path(const QString& relative);
void write(const QString& relative, const QByteArray& bytes);
QByteArray read(const QString& relative);
void advance(qint64 ms);
// Clears the draw history and marks, as at the start of a game, and stops every timer.
void newGame();

}  // namespace fuzzhost
