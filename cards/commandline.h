#pragma once

#include <QStringList>

class QTextStream;

namespace cards {

// True when the arguments (the program's name first) ask for a card job instead of the game:
// --print-cards N FILE.pdf [--series CODE], or --check-card NUMBER [--series CODE] --drawn LIST
// [--pattern KEY] (the pattern's key: line, two-lines, corners, x, whole),
// each with the game's own --folder DIR where it keeps korimbo.ini and def.txt.
bool wantsCardJob(int argc, char** argv);
// Runs it without a window and gives the exit status.
int runCardJob(int argc, char** argv);

// The job of arguments (without the program's name): 0 done, 1 the file could not be written or
// the print recorded, or the card checked was never printed, 2 bad arguments, each failure with
// one line on err (a card never printed is answered on out).
int cardJob(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace cards
