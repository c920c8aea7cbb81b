#include "audience/ballshading.h"

#include <QPainter>
#include <QRadialGradient>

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
    m_shine.assign(size_t(diameter) * size_t(diameter), 0);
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
            if (cover[x] == 255)
                m_shine[size_t(y) * size_t(diameter) + size_t(x)] = light[x];
            else
                row.rim.push_back({x, cover[x], light[x]});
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

void BallShading::lay(QImage& target, const QPoint& corner, const QColor& colour,
                      const std::function<QRgb(int)>& ground) const {
    const quint32 rgb = colour.rgb() & 0x00ffffff;
    const QRect square(corner, QSize(m_diameter, m_diameter));
    if (!target.rect().contains(square)) return;
    for (int y = 0; y < m_diameter; ++y) {
        const Row& row = m_rows[size_t(y)];
        if (row.right < row.left) continue;
        auto* line = reinterpret_cast<quint32*>(target.scanLine(corner.y() + y)) + corner.x();
        const uchar* shine = m_shine.data() + size_t(y) * size_t(m_diameter);
        for (int x = row.left; x <= row.right; ++x)
            line[x] = (weighted(rgb, 255 - shine[x]) + grey(shine[x])) | 0xff000000;
        const quint32 under = ground(y) & 0x00ffffff;
        for (const Rim& rim : row.rim) line[rim.x] = rimPixel(under, rgb, rim.cover, rim.shine);
    }
}

}  // namespace audience
