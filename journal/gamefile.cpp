#include "journal/gamefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/files.h"

namespace journal {

namespace {

// The largest game, ten thousand numbers with long names, fits many times over.
constexpr qint64 kReadLimit = 8 << 20;

}  // namespace

QString gamePath() {
    return files::appChild(QStringLiteral("game.txt"));
}

QString previousPath() {
    return files::appChild(QStringLiteral("game-previous.txt"));
}

QString recordPath() {
    return files::appChild(QStringLiteral("record.csv"));
}

void syncFolder(const QString& path) {
    files::syncFolder(path);
}

bool writeGame(const QString& path, const GameRecord& game) {
    return writeGame(path, game.text());
}

bool writeGame(const QString& path, const QByteArray& text) {
    if (QFileInfo(path).isSymLink()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A failing flush (a full disk) would otherwise let commit() put a torn file in place.
    if (file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    syncFolder(path);
    return true;
}

ReadGame loadGame(const QString& path, int fallbackMax) {
    // Only a regular file is read: a pipe or a device in its place would hang start-up.
    const QFileInfo info(path);
    QStringList lines;
    if (!info.isFile() || !files::readLines(path, lines, kReadLimit)) return {};
    return readGame(lines, fallbackMax);
}

bool moveFile(const QString& from, const QString& to) {
    if (!files::replace(from, to)) return false;
    syncFolder(to);
    return true;
}

}  // namespace journal
