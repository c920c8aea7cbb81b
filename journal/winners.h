#pragma once

#include <QString>

#include "journal/gamerecord.h"

// record.csv, the winners of every game: appended to, never rewritten.
namespace journal {

// One field quoted as a spreadsheet reads it back: inside double quotes, quotes doubled.
QString csvQuoted(const QString& field);
// Appends the win, starting the file with its header when it is new; on disk when it returns true.
bool appendWinner(const QString& path, const PrizeWin& win);
// Makes the file with its header when there is none yet, so it always opens.
bool ensureRecord(const QString& path);

}  // namespace journal
