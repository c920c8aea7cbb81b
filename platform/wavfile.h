#pragma once

#include <QByteArray>
#include <QString>

// The interleaved 16-bit samples of a PCM WAV, with their rate and channels.
struct Pcm {
    quint32 rate = 0;
    quint8 channels = 0;
    QByteArray samples;
};

// A rate of 0 unless the bytes are a 16-bit PCM WAV of one or two channels.
Pcm readWav(const QByteArray& wav);
Pcm readWavFile(const QString& path);
