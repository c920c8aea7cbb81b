#include "journal/winners.h"

#include <QFile>

#include "platform/files.h"

namespace journal {

namespace {

// A file begun with the first four columns keeps its header: the rows after it carry two more,
// which spreadsheets read all the same.
const QByteArray kHeader = QByteArray("\xEF\xBB\xBF") +
                           QStringLiteral("時刻,景品,残り,抽選済み,カード,ゲーム\r\n").toUtf8();

QByteArray row(const PrizeWin& win) {
    const QStringList fields{win.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             csvQuoted(win.name),
                             QString::number(win.left),
                             QString::number(win.drawn),
                             win.card.isEmpty() ? QString() : csvQuoted(win.card),
                             QString::number(win.game)};
    return (fields.join(',') + QStringLiteral("\r\n")).toUtf8();
}

// Only our own regular file is written: never through a link, a hard one included, never into a
// pipe or a device.
bool writable(const QString& path) {
    return files::isOwnFileOrNew(path);
}

// A row torn by a crash must not swallow the next one.
bool endsWithRowEnd(QFile& file) {
    if (file.size() < 2) return file.size() == 0;
    file.seek(file.size() - 2);
    return file.read(2) == "\r\n";
}

bool append(const QString& path, const QByteArray& bytes) {
    if (!writable(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return false;
    QByteArray out;
    if (file.size() == 0)
        out = kHeader;
    else if (!endsWithRowEnd(file))
        out = "\r\n";
    out += bytes;
    file.seek(file.size());
    return file.write(out) == out.size() && file.flush() && files::syncToDisk(file);
}

}  // namespace

QString csvQuoted(const QString& field) {
    return '"' + QString(field).replace('"', QStringLiteral("\"\"")) + '"';
}

bool appendWinner(const QString& path, const PrizeWin& win) {
    return append(path, row(win));
}

bool ensureRecord(const QString& path) {
    return append(path, {});
}

}  // namespace journal
