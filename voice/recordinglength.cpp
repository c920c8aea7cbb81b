/*
 * Finds how long a recording plays, first by walking the chunks of a WAV file and, where that
 * gives -1, by loading the file in a QMediaPlayer and waiting for its signals. So done may run
 * before measureRecording returns or later, from the event loop.
 */
#include "voice/recordinglength.h"

#include <QFile>
#include <QMediaPlayer>
#include <QUrl>
#include <QtEndian>

namespace voice {

namespace {

quint32 le32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

}  // namespace

qint64 wavLength(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 bytesPerSecond = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) return -1;
        const quint32 size = le32(chunk, 4);
        if (chunk.startsWith("fmt ")) {
            // peek leaves the position at the start of the chunk's content, so the seek below
            // still skips the whole chunk. The byte rate lies at offset 8.
            const QByteArray format = file.peek(12);
            if (format.size() < 12) return -1;
            bytesPerSecond = le32(format, 8);
        } else if (chunk.startsWith("data")) {
            if (bytesPerSecond == 0) return -1;
            // A header written while recording may claim more than the file holds.
            const qint64 bytes = qMin<qint64>(size, file.size() - file.pos());
            // At 176400 bytes a second, 441000 bytes give 2500 ms; qint64 keeps the product from
            // overflowing.
            return bytes * 1000 / bytesPerSecond;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        if (!file.seek(file.pos() + size + (size & 1))) return -1;
    }
    return -1;
}

void measureRecording(const QString& path, QObject* context, std::function<void(qint64)> done) {
    const qint64 wav = wavLength(path);
    if (wav >= 0) {
        done(wav);
        return;
    }
    auto* player = new QMediaPlayer(context);
    auto answer = [player, done](qint64 ms) {
        // Several signals may report on one file, so the first answer marks the player and later
        // ones are dropped. deleteLater is needed because this runs inside the player's own
        // signal.
        if (player->property("answered").toBool()) return;
        player->setProperty("answered", true);
        player->deleteLater();
        done(ms);
    };
    QObject::connect(player, &QMediaPlayer::durationChanged, player, [answer](qint64 ms) {
        if (ms > 0) answer(ms);
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [answer] { answer(-1); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [player, answer](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::InvalidMedia) answer(-1);
                         if (status == QMediaPlayer::LoadedMedia && player->duration() <= 0)
                             answer(-1);
                     });
    // Set last, so the connections above are in place for whatever loading reports.
    player->setSource(QUrl::fromLocalFile(path));
}

}  // namespace voice
