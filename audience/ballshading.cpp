#include "audience/ballshading.h"

#include <QPainter>
#include <QRadialGradient>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <array>
#include <cstring>

namespace audience {

namespace {

// x × a / 255 in each channel of a pixel, rounded down exactly.
inline quint32 weighted(quint32 pixel, quint32 a) {
    quint32 rb = (pixel & 0x00ff00ff) * a;
    quint32 g = ((pixel >> 8) & 0xff) * a;
    rb = ((rb + 0x00010001 + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xff;
    return rb | (g << 8);
}

inline quint32 grey(quint32 value) {
    return value * 0x010101;
}

QImage coverage(int diameter, const QBrush& brush) {
    QImage mask(diameter, diameter, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter).adjusted(0.5, 0.5, -0.5, -0.5));
    return mask;
}

// Fills count pixels with one value, two pixels a store: at a hall's sizes a tick writes millions.
inline void fill(quint32* line, int count, quint32 value) {
    if (count <= 0) return;
    if (reinterpret_cast<quintptr>(line) % 8 != 0) *line++ = value, --count;
    const quint64 two = value | (quint64(value) << 32);
    for (int i = 0; i + 1 < count; i += 2) std::memcpy(line + i, &two, sizeof two);
    if (count % 2 != 0) line[count - 1] = value;
}

// The colour of every pixel of the rim from the disc's cover and the highlight over it.
quint32 rimPixel(quint32 ground, quint32 colour, uint cover, uint shine) {
    const uint under = 255 - shine;
    const uint groundWeight = (255 - cover) * under / 255;
    const uint colourWeight = cover * under / 255;
    return (weighted(ground, groundWeight) + weighted(colour, colourWeight) + grey(shine)) |
           0xff000000;
}

}  // namespace

void BallShading::prepare(int diameter) {
    if (diameter == m_diameter) return;
    m_diameter = diameter;
    const QImage disc = coverage(diameter, Qt::white);
    // The highlight as the main window's ball has it, up and to the left of the middle.
    QRadialGradient gradient(diameter * 0.35, diameter * 0.3, diameter * 0.55);
    gradient.setColorAt(0, QColor(255, 255, 255, 70));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    const QImage shine = coverage(diameter, gradient);
    m_rows.assign(size_t(diameter), Row());
    m_disc = QRegion();
    // Bands of rows share the widest span among them: a few rectangles to repaint.
    const int band = std::max(diameter / 48, 1);
    for (int y = 0; y < diameter; ++y) {
        Row& row = m_rows[size_t(y)];
        const uchar* cover = disc.constScanLine(y);
        const uchar* light = shine.constScanLine(y);
        for (int x = 0; x < diameter; ++x) {
            if (cover[x] == 0) continue;
            if (row.right < row.left) row.left = x;
            row.right = x;
            if (cover[x] != 255)
                row.rim.push_back({x, cover[x], light[x]});
            else if (!row.runs.empty() && row.runs.back().shine == light[x] &&
                     row.runs.back().x + row.runs.back().length == x)
                ++row.runs.back().length;
            else
                row.runs.push_back({x, 1, light[x]});
        }
    }
    for (int top = 0; top < diameter; top += band) {
        int left = diameter, right = -1;
        for (int y = top; y < std::min(top + band, diameter); ++y) {
            left = std::min(left, m_rows[size_t(y)].left);
            right = std::max(right, m_rows[size_t(y)].right);
        }
        if (right >= left)
            m_disc += QRect(left, top, right - left + 1, std::min(band, diameter - top));
    }
}

void BallShading::layRows(quint32* first, qsizetype stride, const quint32* under,
                          qsizetype underStride, const QRect& part,
                          const std::array<quint32, 256>& shade, quint32 rgb) const {
    const int left = part.left(), right = part.right();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const Row& row = m_rows[size_t(y)];
        quint32* line = first + y * stride;
        const quint32* ground = under + y * underStride;
        // Beside the disc the square shows what lies under the ball.
        const int before = std::min(right, row.right < row.left ? right : row.left - 1);
        if (before >= left) std::copy(ground + left, ground + before + 1, line + left);
        const int after = std::max(left, row.right < row.left ? right + 1 : row.right + 1);
        if (after <= right) std::copy(ground + after, ground + right + 1, line + after);
        for (const Run& run : row.runs) {
            const int from = std::max(run.x, left), to = std::min(run.x + run.length - 1, right);
            fill(line + from, to - from + 1, shade[run.shine]);
        }
        for (const Rim& rim : row.rim)
            if (rim.x >= left && rim.x <= right)
                line[rim.x] = rimPixel(ground[rim.x] & 0x00ffffff, rgb, rim.cover, rim.shine);
    }
}

void BallShading::lay(QImage& target, const QPoint& corner, const QRegion& within,
                      const QColor& colour, const QImage& under, const QPoint& underAt) {
    const QRect bounds = QRect(0, 0, m_diameter, m_diameter) & target.rect().translated(-corner) &
                         under.rect().translated(-underAt);
    // Bands of rows, laid side by side on the pool's threads when there are millions of pixels:
    // one thread alone cannot write them within a spin tick's share of time.
    std::vector<QRect> bands;
    qint64 pixels = 0;
    for (const QRect& rect : within) {
        const QRect part = rect & bounds;
        for (int top = part.top(); top <= part.bottom(); top += kBandRows)
            bands.push_back(QRect(part.left(), top, part.width(),
                                  std::min(kBandRows, part.bottom() + 1 - top)));
        pixels += qint64(part.width()) * std::max(part.height(), 0);
    }
    if (bands.empty()) return;
    const quint32 rgb = colour.rgb() & 0x00ffffff;
    // Inside the disc a pixel depends on the highlight's opacity alone: one shade for each.
    std::array<quint32, 256> shade;
    for (quint32 light = 0; light < 256; ++light)
        shade[light] = (weighted(rgb, 255 - light) + grey(light)) | 0xff000000;
    const qsizetype stride = target.bytesPerLine() / 4, underStride = under.bytesPerLine() / 4;
    quint32* first = reinterpret_cast<quint32*>(target.bits()) + corner.y() * stride + corner.x();
    const quint32* firstUnder = reinterpret_cast<const quint32*>(under.constBits()) +
                                underAt.y() * underStride + underAt.x();
    const int workers =
        pixels < kPixelsForThreads ? 1 : std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    auto work = [&, workers](int worker) {
        for (size_t band = size_t(worker); band < bands.size(); band += size_t(workers))
            layRows(first, stride, firstUnder, underStride, bands[band], shade, rgb);
    };
    if (workers > 1 && !m_pool) {
        // A pool of its own: the shared one may be busy with long work, and a tick cannot wait.
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(kMostWorkers - 1);
    }
    QSemaphore done;
    for (int worker = 1; worker < workers; ++worker)
        m_pool->start([&work, &done, worker] {
            work(worker);
            done.release();
        });
    work(0);
    done.acquire(workers - 1);
}

qint64 BallShading::bytes() const {
    qint64 bytes = 0;
    for (const Row& row : m_rows)
        bytes += qint64(row.runs.size() * sizeof(Run) + row.rim.size() * sizeof(Rim));
    return bytes;
}

}  // namespace audience
