#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/services.h"

namespace files {

QString appFolder() {
    if (services().appFolder.isEmpty())
        services().appFolder = QCoreApplication::applicationDirPath();
    return services().appFolder;
}

void setAppFolder(const QString& path) {
    services().appFolder = path;
}

QString child(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
        name.contains('\\') || name.contains(QChar(0)))
        return {};
    return folder + '/' + name;
}

QString appChild(const QString& name) {
    return child(appFolder(), name);
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QVector<Entry> list(const QString& folder) {
    QVector<Entry> entries;
    if (!isFolder(folder)) return entries;
    QDir dir(folder);
    const auto infos = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.reserve(infos.size());
    for (const QFileInfo& info : infos)
        entries.push_back({info.fileName(), !info.fileName().startsWith('.'), info.isDir()});
    return entries;
}

bool readLines(const QString& path, QStringList& lines, qint64 limitBytes) {
    lines.clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(limitBytes);
    QString content = QStringDecoder(QStringDecoder::Utf8)(bytes);
    if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);
    content.replace("\r\n", "\n");
    content.replace('\r', '\n');
    lines = content.split('\n');
    if (content.endsWith('\n')) lines.removeLast();
    if (content.isEmpty()) lines.clear();
    return true;
}

bool writeLines(const QString& path, const QStringList& lines) {
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    // commit() ignores a failing final flush (a full disk) and would replace the old file with
    // a torn one, so the flush is checked first.
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace files
