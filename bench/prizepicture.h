#pragma once

#include <QByteArray>
#include <QImage>

// A 280 x 200 prize picture with a photo's variety of detail, so it encodes and decodes like one.
QImage prizePicture(int seed);
// The same picture as the bytes of a JPEG file.
QByteArray prizeJpeg(int seed);
// The same picture as a photo of the given size: scaled up, with a camera's grain over it.
QByteArray prizeJpeg(int seed, const QSize& size);
