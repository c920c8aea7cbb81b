#pragma once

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

// The whole file as lines (UTF-8, BOM skipped, CR, LF or CRLF ends); false when it cannot be read.
bool readLines(const QString& path, QStringList& lines, qint64 limitBytes = 1 << 20);
// Replaces the file atomically with lines, each ended by LF, in UTF-8 without BOM.
bool writeLines(const QString& path, const QStringList& lines);

}  // namespace files
