#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <optional>

namespace audience {

// Prize pictures larger than the main window's picture area, read from their files at the size
// the hall shows them: decoded off the UI thread, never larger than that size, and kept for the
// next time the prize flashes by.
class PrizePictures : public QObject {
    Q_OBJECT
public:
    explicit PrizePictures(QObject* parent = nullptr);
    ~PrizePictures() override;

    // The picture of the file as large as it fits box, once read; a null image while it is read,
    // and for a file whose picture fits the main window's area (the ball's own picture shows then).
    QImage fitted(const QString& path, const QSize& box);
    // Waits for the picture being read, for a caller that must see it now.
    void finish();
    void release();
    qint64 bytes() const;

signals:
    // A picture asked for is ready: the ball shows it from now on.
    void ready();

private:
    struct Kept {
        QString path;
        QSize box;
        QImage picture;
    };
    struct Wanted {
        QString path;
        QSize box;
        bool operator==(const Wanted&) const = default;
    };
    const Kept* find(const QString& path, const QSize& box) const;
    void read(const Wanted& wanted);
    void keep(const Wanted& wanted, const QImage& picture);

    std::deque<Kept> m_kept;
    std::optional<Wanted> m_reading;
    std::optional<Wanted> m_next;
    QThreadPool m_pool;
};

}  // namespace audience
