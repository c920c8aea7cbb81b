/*
 * Encodes text with libqrencode and paints the resulting modules into an image.
 */
#include "guests/qrcode.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace guests {

namespace {

// The blank border a camera needs around the code, in modules.
constexpr int kQuietZone = 4;

}  // namespace

QImage qrCode(const QString& text, int module) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest size that holds the text; a failure gives null.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || module <= 0) return {};
    // The border counts on both sides: 21 modules at 3 pixels each give (21 + 8) * 3 = 87.
    const int side = (code->width + 2 * kQuietZone) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // data holds one byte per module, row by row; its lowest bit means black.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + kQuietZone) * module, (y + kQuietZone) * module, module,
                                 module, Qt::black);
    return image;
}

}  // namespace guests
