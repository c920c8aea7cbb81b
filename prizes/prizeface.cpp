/*
 * Turns a prize's file into an image to draw. face loads the picture and passes it on, has centred
 * pad it when it was shrunk, or falls back on nameCard when nothing could be loaded. Both helpers
 * return images of exactly the area's size, which is what coversArea tests for.
 */
#include "prizes/prizeface.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/fonts.h"
#include "platform/picture.h"

namespace prize {

namespace {

constexpr int kMargin = 6;
constexpr int kLargestText = 40, kSmallestText = 10;
// Used for measuring and for drawing alike, so the size found by nameFont holds on the card.
// Breaking anywhere lets a long name without spaces run over several lines.
constexpr auto kNameFlags = Qt::AlignCenter | Qt::TextWrapAnywhere;

// The largest text size up to kLargestText at which the whole name fits the box.
QFont nameFont(const QString& name, const QRect& box) {
    QFont font = osaka(kLargestText);
    // Tries 40, 39 and so on down to 11 and stops at the first size that fits; a name too long for
    // all of them is left at 11.
    for (int pixels = kLargestText; pixels > kSmallestText; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed = QFontMetrics(font).boundingRect(box, kNameFlags, name);
        if (needed.width() <= box.width() && needed.height() <= box.height()) break;
    }
    return font;
}

QImage nameCard(const QString& name) {
    QImage card(area, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
    painter.setBrush(QColor(0xFA, 0xF7, 0xF0));
    painter.drawRoundedRect(QRectF(card.rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), 16,
                            16);
    // The text keeps 24 from the sides and 18 from top and bottom, a box of 232 × 164 that stays
    // clear of the border.
    const QRect text = card.rect().adjusted(4 * kMargin, 3 * kMargin, -4 * kMargin, -3 * kMargin);
    painter.setFont(nameFont(name, text));
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.drawText(text, kNameFlags, name);
    return card;
}

QImage centred(const QImage& picture) {
    QImage shown(area, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    // A picture shrunk to 280 × 93 lands at 0, 53.
    painter.drawImage((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2,
                      picture);
    return shown;
}

}  // namespace

QImage face(const QString& path, const QString& name) {
    bool shrunk = false;
    const QImage picture = openPicture(path, area, &shrunk);
    if (picture.isNull()) return nameCard(name);
    return shrunk ? centred(picture) : picture;
}

bool coversArea(const QImage& face) {
    return face.size() == area;
}

}  // namespace prize
