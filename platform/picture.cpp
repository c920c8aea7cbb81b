#include "platform/picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Only regular files: opening a named pipe or a device would wait for ever.
bool readable(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool fits(const QSize& size, const QSize& within) {
    return size.width() <= within.width() && size.height() <= within.height();
}

QSize fitted(const QSize& size, const QSize& within) {
    return size.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Smoothing a huge picture in one go converts all of it to full colour first: a quick reduction
// to twice the size keeps that cost to the size of the result.
QImage reduced(QImage picture, const QSize& size) {
    if (picture.width() > 2 * size.width() && picture.height() > 2 * size.height())
        picture = picture.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage keptPicture(const QImage& painted) {
    return painted.copy();
}

QImage openPicture(const QString& path) {
    if (!readable(path)) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage openPicture(const QString& path, const QSize& within, bool* shrunk) {
    if (shrunk) *shrunk = false;
    if (!readable(path)) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && fits(size, within)) return reader.read();
    // A photo decoder that scales while it decodes is far quicker than scaling the whole photo.
    const bool scaledByReader =
        size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize);
    if (scaledByReader) reader.setScaledSize(fitted(size, within));
    QImage picture = reader.read();
    if (picture.isNull() || (!scaledByReader && fits(picture.size(), within))) return picture;
    if (shrunk) *shrunk = true;
    return fits(picture.size(), within) ? picture
                                        : reduced(picture, fitted(picture.size(), within));
}
