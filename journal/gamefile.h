#pragma once

#include <QString>

#include "journal/gamerecord.h"

// The journal's files beside def.txt.
namespace journal {

QString gamePath();
QString previousPath();
QString recordPath();

// Replaces the file with the game atomically; on disk, rename included, when it returns true.
bool writeGame(const QString& path, const GameRecord& game);
bool writeGame(const QString& path, const QByteArray& text);
// The game saved at path; a missing or unreadable file holds a game without numbers.
ReadGame loadGame(const QString& path, int fallbackMax);
// Moves the file at from over the one at to, in one step.
bool moveFile(const QString& from, const QString& to);
// Makes the folder's latest renames survive a power cut.
void syncFolder(const QString& path);

}  // namespace journal
