#include "platform/wavfile.h"

#include <QFile>
#include <QtEndian>

Pcm readWav(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return {};
    Pcm pcm;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const char* head = wav.constData() + at;
        const quint32 size = qFromLittleEndian<quint32>(head + 4);
        const QByteArray id(head, 4);
        if (id == "fmt " && size >= 16 && at + 24 <= wav.size()) {
            const bool pcm16 = qFromLittleEndian<quint16>(head + 8) == 1 &&
                               qFromLittleEndian<quint16>(head + 22) == 16;
            const quint16 channels = qFromLittleEndian<quint16>(head + 10);
            if (!pcm16 || channels < 1 || channels > 2) return {};
            pcm.channels = quint8(channels);
            pcm.rate = qFromLittleEndian<quint32>(head + 12);
        } else if (id == "data" && pcm.rate > 0) {
            pcm.samples = wav.mid(at + 8, size);
            return pcm;
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

Pcm readWavFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return readWav(file.readAll());
}
