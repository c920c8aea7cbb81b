#include "audience/prizepictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "platform/picture.h"
#include "prizes/prizeface.h"

namespace audience {

namespace {

// A prize draw flashes through the catalogue: at 4K a picture fills about 4.5 MB, so this keeps
// a dozen prizes at the largest hall size.
constexpr qint64 kKeptBytes = 64 * 1024 * 1024;

// The file's picture scaled smoothly to fit box, or a null image for a file that is no picture
// larger than the main window's area.
QImage hallPicture(const QString& path, const QSize& box) {
    // Only regular files: opening a named pipe or a device would wait for ever.
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() ||
        (size.width() <= prize::area.width() && size.height() <= prize::area.height()))
        return {};
    const QImage picture = openPicture(path, box);
    if (picture.isNull()) return {};
    return picture.size() == picture.size().scaled(box, Qt::KeepAspectRatio)
               ? picture
               : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

PrizePictures::PrizePictures(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
}

PrizePictures::~PrizePictures() {
    m_pool.clear();
    m_pool.waitForDone();
}

const PrizePictures::Kept* PrizePictures::find(const QString& path, const QSize& box) const {
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                   [&](const Kept& k) { return k.path == path && k.box == box; });
    return kept == m_kept.end() ? nullptr : &*kept;
}

QImage PrizePictures::fitted(const QString& path, const QSize& box) {
    if (path.isEmpty() || box.isEmpty()) return {};
    if (const Kept* kept = find(path, box)) return kept->picture;
    const Wanted wanted{path, box};
    if (m_reading == wanted) return {};
    // Only the latest prize asked for waits: those flashed by meanwhile are not read.
    if (m_reading)
        m_next = wanted;
    else
        read(wanted);
    return {};
}

void PrizePictures::read(const Wanted& wanted) {
    m_reading = wanted;
    m_pool.start([this, wanted] {
        const QImage picture = hallPicture(wanted.path, wanted.box);
        QMetaObject::invokeMethod(
            this, [this, wanted, picture] { keep(wanted, picture); }, Qt::QueuedConnection);
    });
}

void PrizePictures::keep(const Wanted& wanted, const QImage& picture) {
    if (m_reading != wanted) return;
    m_reading.reset();
    m_kept.push_back({wanted.path, wanted.box, picture});
    while (bytes() > kKeptBytes && m_kept.size() > 1) m_kept.pop_front();
    if (m_next) {
        const Wanted next = *m_next;
        m_next.reset();
        if (!find(next.path, next.box)) read(next);
    }
    if (!picture.isNull()) emit ready();
}

void PrizePictures::finish() {
    while (m_reading) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

void PrizePictures::release() {
    m_pool.clear();
    m_pool.waitForDone();
    m_kept.clear();
    m_reading.reset();
    m_next.reset();
}

qint64 PrizePictures::bytes() const {
    qint64 total = 0;
    for (const Kept& kept : m_kept) total += kept.picture.sizeInBytes();
    return total;
}

}  // namespace audience
