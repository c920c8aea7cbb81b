/*
 * Paints the key list as a dimmed layer with a centred panel over its parent window. It starts
 * hidden, showOver brings it up, and the text comes from keys::keyLines at each paint.
 */
#include "keys/keylist.h"

#include <QPainter>

#include "keys/keymap.h"
#include "platform/fonts.h"

namespace {
constexpr int kLine = 34;
constexpr int kPanelWidth = 640;
}  // namespace

KeyList::KeyList(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void KeyList::showOver() {
    // Taken anew at each showing, so the layer fits the window's present size.
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void KeyList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
    const auto& lines = keys::keyLines();
    // Two lines more than the list, for the heading and margins: 12 entries give 34 * 14 = 476
    // pixels.
    const int height = kLine * (int(lines.size()) + 2);
    const QRect panel((width() - kPanelWidth) / 2, (this->height() - height) / 2, kPanelWidth,
                      height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(panel, 12, 12);
    painter.setPen(Qt::black);
    painter.setFont(osaka(22));
    painter.drawText(panel.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("キー操作"));
    painter.setFont(osaka(17));
    int y = panel.top() + kLine + 16;
    for (const auto& line : lines) {
        painter.drawText(QRect(panel.left() + 24, y, 230, kLine), Qt::AlignVCenter, line.keys);
        // The actions start 260 pixels in, clear of the key column ending at 254, and stop 20
        // short of the panel's edge.
        painter.drawText(QRect(panel.left() + 260, y, kPanelWidth - 280, kLine), Qt::AlignVCenter,
                         line.action);
        y += kLine;
    }
}
