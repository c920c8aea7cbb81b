#include "journal/previous.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <tuple>

#include "journal/gamefile.h"
#include "platform/files.h"

namespace journal {

namespace {

// Numbered names are tried up to here: a folder that holds this many is not one to fill further.
constexpr int kLastNumber = 999;

QString numberedPath(int number) {
    return files::appChild(QStringLiteral("game-previous-%1.txt").arg(number));
}

bool taken(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString firstFreeNumbered() {
    for (int number = 2; number <= kLastNumber; ++number)
        if (!taken(numberedPath(number))) return numberedPath(number);
    return {};
}

// game-previous.txt when it may be replaced and takes the game, else the first free numbered
// name.
QString keep(const std::function<bool(const QString&)>& put) {
    if (files::isOwnFileOrNew(previousPath()) && put(previousPath())) return previousPath();
    const QString free = firstFreeNumbered();
    return !free.isEmpty() && put(free) ? free : QString();
}

// The number in the name, 1 for game-previous.txt: of two games kept in the same moment the
// higher number is the later one.
int numberOf(const QString& name) {
    const int dash = int(name.lastIndexOf(QLatin1Char('-')));
    return name.startsWith(QLatin1String("game-previous-")) ? name.mid(dash + 1).chopped(4).toInt()
                                                            : 1;
}

// How late a kept game is: first by the game's own number, which only grows and which a wall
// clock set back cannot move as it moves a file's time; a game kept before games had numbers
// (0) is older than any that has one. Then by the file's time, then by the number in its name.
using Lateness = std::tuple<int, QDateTime, int>;

Lateness latenessOf(const QString& path, const QString& name, const QFileInfo& info) {
    return {loadGame(path, 1).game.number, info.lastModified(), numberOf(name)};
}

}  // namespace

QString latestPrevious() {
    static const QRegularExpression kept(QStringLiteral("^game-previous(-[0-9]+)?\\.txt$"));
    QString latest;
    Lateness newest;
    for (const files::Entry& entry : files::list(files::appFolder())) {
        if (entry.folder || !kept.match(entry.name).hasMatch()) continue;
        const QString path = files::appChild(entry.name);
        const QFileInfo info(path);
        if (!info.isFile() || info.isSymLink()) continue;
        const Lateness when = latenessOf(path, entry.name, info);
        if (latest.isEmpty() || when > newest) {
            latest = path;
            newest = when;
        }
    }
    return latest;
}

QString keepPrevious(const QByteArray& text) {
    return keep([&text](const QString& path) { return writeGame(path, text); });
}

QString movePrevious(const QString& from) {
    return keep([&from](const QString& path) { return moveFile(from, path); });
}

QString keptElsewhere(const QString& path) {
    if (path.isEmpty() || path == previousPath()) return {};
    return QStringLiteral(
               "game-previous.txt を置き換えられないため、\n"
               "終わったゲームを %1 に残しました。\n"
               "「直前のゲームに戻す」で戻せます。")
        .arg(QFileInfo(path).fileName());
}

}  // namespace journal
