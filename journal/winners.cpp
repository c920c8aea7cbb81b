#include "journal/winners.h"

#include <unistd.h>

#include <QFile>

#include "platform/files.h"

namespace journal {

namespace {

const QByteArray kHeader =
    QByteArray("\xEF\xBB\xBF") + QStringLiteral("時刻,景品,残り,抽選済み\r\n").toUtf8();

QByteArray row(const PrizeWin& win) {
    const QStringList fields{win.time.toString(Qt::ISODate), csvQuoted(win.name),
                             QString::number(win.left), QString::number(win.drawn)};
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
    return file.write(out) == out.size() && file.flush() && ::fsync(file.handle()) == 0;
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
