#include "platform/picture.h"

#include <QFileInfo>
#include <QImageReader>

QImage openPicture(const QString& path) {
    // Only regular files: opening a named pipe or a device would wait for ever.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
