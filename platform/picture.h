#pragma once

#include <QImage>
#include <QString>

// The picture in the file, or a null image when the file is missing or is not a picture.
QImage openPicture(const QString& path);
