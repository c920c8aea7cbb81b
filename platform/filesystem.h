#pragma once

#include <QString>

#include "platform/files.h"

class QFile;
class QSaveFile;

// What files.cpp leaves to each system: opening without waiting on a pipe or a device, what a save
// is about to replace, and why a write failed.
namespace files::system {

// Opens file for reading only when path is a regular file (a link to one is followed): a pipe or a
// device is never waited on, not even for the moment of opening it.
bool openRegular(const QString& path, QFile& file);

// What is in the place of a file about to be saved, not following a link.
struct Replaced {
    bool exists = false;
    bool regular = false;
    unsigned mode = 0;
};
Replaced replaced(const QString& path);

// The new file takes the old one's mode, read-only included, instead of the default for a new file.
bool keepMode(QSaveFile& file, const Replaced& old);

// Why the file call that has just failed failed.
WriteFault lastFault();

}  // namespace files::system
