#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVector>

// Files beside the application. Names that come from outside (the settings file, a typed field)
// are looked up only as a single name inside their folder.
namespace files {

struct Entry {
    QString name;
    bool visible = true;
    bool folder = false;
};

QString appFolder();
void setAppFolder(const QString& path);

// Path of the child called name inside folder, or empty when name is not a plain single name
// (empty, ".", "..", or holding a path separator).
QString child(const QString& folder, const QString& name);
// The application folder's child, same rule.
QString appChild(const QString& name);
bool exists(const QString& path);
bool isFolder(const QString& path);

// Every entry of folder, hidden ones included, sorted by name; empty when there is no such folder.
QVector<Entry> list(const QString& folder);

// The file's lines (UTF-8, BOM skipped, CR, LF or CRLF ends) within its first limitBytes; false
// when it is not a regular file (a link to one is followed) or cannot be read.
bool readLines(const QString& path, QStringList& lines, qint64 limitBytes = 1 << 20);
// The file's first count lines however long any of them is, each cut to maxChars characters; the
// same file rule.
bool readFirstLines(const QString& path, QStringList& lines, int count, int maxChars);

// Why a file could not be written.
enum class WriteFault { None, NotAFile, NotAllowed, DiskFull, Other };

// Replaces the regular file atomically with lines, each ended by LF, in UTF-8 without BOM, keeping
// its mode; a link or anything else but a regular file in its place is left alone and fails.
bool writeLines(const QString& path, const QStringList& lines, WriteFault* fault = nullptr);

// True when nothing is at path yet, or a regular file of its own: not a link, a pipe, a device or
// a folder, and with no second name (a hard link), so writing there changes no other file.
bool isOwnFileOrNew(const QString& path);

// Removes what saves of the file that were cut short left beside it.
void removeLeftoverSaves(const QString& path);

// Where an installed program keeps the host's Korimbo folder: the home folder, or on Windows the
// Documents folder.
QString hostHome();

// Makes a file just replaced or moved into path's folder keep its name through a power cut.
void syncFolder(const QString& path);
// Writes what the system holds of the open file through to the disk.
bool syncToDisk(QFileDevice& file);
// Moves the file from onto to in one step, replacing the file there.
bool replace(const QString& from, const QString& to);
// Lets the program hold count files and connections open at once, as far as the system allows,
// and returns how many it may hold now.
qint64 allowOpenFiles(qint64 count);

}  // namespace files
