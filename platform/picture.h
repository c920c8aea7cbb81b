#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The painted picture as a cache keeps it: a picture once painted on holds its painter's engine,
// tens of kilobytes, for as long as it lives; its copy holds the pixels only.
QImage keptPicture(const QImage& painted);

// The picture in the file, or a null image when the file is missing or is not a picture.
QImage openPicture(const QString& path);
// The same picture shrunk to fit within area, keeping its proportions, when it is larger; shrunk,
// when given, tells whether it was.
QImage openPicture(const QString& path, const QSize& within, bool* shrunk = nullptr);
