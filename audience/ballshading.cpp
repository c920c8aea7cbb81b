#include "audience/ballshading.h"

#include <QPainter>
#include <QRadialGradient>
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
    m_rows.assign(size_t(diameter), Row());
    m_disc = QRegion();
    // One coverage at a time: at a hall's sizes each is megabytes.
    {
        const QImage disc = coverage(diameter, Qt::white);
        for (int y = 0; y < diameter; ++y) {
            Row& row = m_rows[size_t(y)];
            const uchar* cover = disc.constScanLine(y);
            for (int x = 0; x < diameter; ++x) {
                if (cover[x] == 0) continue;
                if (row.right < row.left) row.left = x;
                row.right = x;
                if (cover[x] != 255) row.rim.push_back({x, cover[x], 0});
            }
            row.rim.shrink_to_fit();
        }
    }
    // The highlight as the main window's ball has it, up and to the left of the middle.
    QRadialGradient gradient(diameter * 0.35, diameter * 0.3, diameter * 0.55);
    gradient.setColorAt(0, QColor(255, 255, 255, 70));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    const QImage shine = coverage(diameter, gradient);
    std::vector<Run> runs;
    for (int y = 0; y < diameter; ++y) {
        Row& row = m_rows[size_t(y)];
        const uchar* light = shine.constScanLine(y);
        runs.clear();
        auto rim = row.rim.begin();
        for (int x = row.left; x <= row.right; ++x) {
            if (rim != row.rim.end() && rim->x == x) {
                (rim++)->shine = light[x];
            } else if (!runs.empty() && runs.back().shine == light[x] &&
                       runs.back().x + runs.back().length == x && runs.back().length < 0xffff) {
                ++runs.back().length;
            } else {
                runs.push_back({x, 1, light[x]});
            }
        }
        row.runs.assign(runs.begin(), runs.end());
    }
    // Bands of rows share the widest span among them: a few rectangles to repaint.
    const int band = std::max(diameter / 48, 1);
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

void BallShading::layRows(quint32* first, qsizetype stride, const quint32* ground,
                          qsizetype groundStride, const QRect& part,
                          const std::array<quint32, 256>& shade, quint32 rgb) const {
    const int left = part.left(), right = part.right();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const Row& row = m_rows[size_t(y)];
        quint32* line = first + y * stride;
        const quint32 beside = ground[y * groundStride];
        // Beside the disc the square shows the look.
        const int before = std::min(right, row.right < row.left ? right : row.left - 1);
        if (before >= left) fill(line + left, before - left + 1, beside);
        const int after = std::max(left, row.right < row.left ? right + 1 : row.right + 1);
        if (after <= right) fill(line + after, right - after + 1, beside);
        for (const Run& run : row.runs) {
            const int from = std::max(run.x, left), to = std::min(run.x + run.length - 1, right);
            fill(line + from, to - from + 1, shade[run.shine]);
        }
        for (const Rim& rim : row.rim)
            if (rim.x >= left && rim.x <= right)
                line[rim.x] = rimPixel(beside & 0x00ffffff, rgb, rim.cover, rim.shine);
    }
}

void BallShading::lay(QImage& target, const QPoint& corner, const QRegion& within,
                      const QColor& colour, const QImage& ground, int groundTop, Workers& workers) {
    const QRect bounds = QRect(0, 0, m_diameter, m_diameter) & target.rect().translated(-corner) &
                         QRect(0, -groundTop, m_diameter, ground.height());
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
    const qsizetype stride = target.bytesPerLine() / 4, groundStride = ground.bytesPerLine() / 4;
    quint32* first = reinterpret_cast<quint32*>(target.bits()) + corner.y() * stride + corner.x();
    const quint32* firstGround =
        reinterpret_cast<const quint32*>(ground.constBits()) + groundTop * groundStride;
    // Bands of rows side by side when there are millions of pixels.
    const int parts = Workers::forPixels(pixels);
    workers.run(parts, [&](int part) {
        for (size_t band = size_t(part); band < bands.size(); band += size_t(parts))
            layRows(first, stride, firstGround, groundStride, bands[band], shade, rgb);
    });
}

qint64 BallShading::bytes() const {
    qint64 bytes = 0;
    for (const Row& row : m_rows)
        bytes += qint64(row.runs.size() * sizeof(Run) + row.rim.size() * sizeof(Rim));
    return bytes;
}

}  // namespace audience
