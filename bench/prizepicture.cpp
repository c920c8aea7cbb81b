#include "prizepicture.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <random>

QImage prizePicture(int seed) {
    QImage image(280, 200, QImage::Format_RGB32);
    std::mt19937 engine{unsigned(seed)};
    auto component = [&engine] { return int(engine() % 256); };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 280, 200);
    gradient.setColorAt(0, QColor(component(), component(), component()));
    gradient.setColorAt(1, QColor(component(), component(), component()));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i) {
        // Alpha 160 of 255 lets earlier ellipses show through later ones.
        painter.setBrush(QColor(component(), component(), component(), 160));
        painter.setPen(QColor(component(), component(), component()));
        // Left edges run from -20 to 259 and widths from 10 to 89, so some ellipses are cut off at
        // the border.
        painter.drawEllipse(int(engine() % 280) - 20, int(engine() % 200) - 20,
                            10 + int(engine() % 80), 10 + int(engine() % 60));
    }
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("景品 %1").arg(seed));
    return image;
}

namespace {

QByteArray jpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    return bytes;
}

}  // namespace

QByteArray prizeJpeg(int seed) {
    return jpeg(prizePicture(seed));
}

QByteArray prizeJpeg(int seed, const QSize& size) {
    QImage photo = prizePicture(seed)
                       .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    std::mt19937 engine{unsigned(seed)};
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(engine() % 25) - 12;
            line[x] = qRgb(std::clamp(qRed(line[x]) + grain, 0, 255),
                           std::clamp(qGreen(line[x]) + grain, 0, 255),
                           std::clamp(qBlue(line[x]) + grain, 0, 255));
        }
    }
    return jpeg(photo);
}
