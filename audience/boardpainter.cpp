#include "audience/boardpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "platform/text.h"

namespace audience {

namespace {

// The size of the board's numbers, as the main window sets it for its board.
int boardTextSize(const MainWin& w, int columns) {
    const double s = w.sousa[13];
    if (w.max >= 1000) return int(345.0 / columns / 4.0 * s / 100.0 + 2.0);
    if (w.max >= 100) return int(345.0 / columns / 3.0 * s / 100.0 + 2.0);
    return int(345.0 / columns / 2.0 * s / 100.0);
}

QColor discColour(const Listbox& history, int row) {
    auto channel = [&](int column) {
        return std::clamp(text::val(history.cell(row, column)), 0, 255);
    };
    return QColor(channel(1), channel(2), channel(3));
}

// Lays the discs out cell by cell as the main window does, with the same whole-pixel positions,
// and draws them under the painter's transform, so each edge is drawn at the target's resolution.
void drawDiscs(QPainter& painter, const BoardContent& board,
               const std::vector<BoardContent::Disc>& discs) {
    QFont font(board.font);
    font.setPixelSize(std::max(board.textSize, 1));
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const int pitch = int(325.0 / board.columns);
    const int diameter = pitch - 2;
    const double half = diameter / 2.0;
    for (size_t cell = 0; cell < discs.size(); ++cell) {
        const int x = 10 + int(cell % size_t(board.columns)) * pitch;
        const int y = 10 + int(cell / size_t(board.columns)) * pitch;
        if (y >= board.size.height()) return;
        const BoardContent::Disc& disc = discs[cell];
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc.fill);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
        painter.setPen(Qt::white);
        const double width = metrics.horizontalAdvance(disc.number);
        painter.drawText(
            QPointF(int(x + half - width / 2.0), int(y + half + metrics.height() / 3.0)),
            disc.number);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(QRectF(x + 0.5, y + 0.5, diameter - 1, diameter - 1));
    }
}

}  // namespace

BoardContent boardContent(const MainWin& w, bool numberCheckShown) {
    BoardContent board;
    board.backdrop = w.result->backdrop();
    board.size = w.result->size();
    board.font = w.no->font().family();
    board.columns = std::clamp(w.yoko, 3, 8);
    board.textSize = boardTextSize(w, board.columns);
    for (int row = 0; row < w.clist->rowCount(); ++row)
        board.discs.push_back({w.clist->cell(row, 0), discColour(*w.clist, row)});
    if (numberCheckShown) {
        const int last = std::clamp(w.max, 0, int(w.p.size()));
        for (int i = 0; i < last; ++i)
            if (w.p[size_t(i)] == 1) board.checked.push_back({text::str(i + 1), Qt::black});
    }
    return board;
}

void BoardPainter::paint(QPainter& painter, const QTransform& toTarget, const MainWin& window,
                         bool numberCheckShown) {
    const QRect at =
        toTarget.mapRect(QRectF(QPointF(), QSizeF(window.result->size()))).toAlignedRect();
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_layer.isNull() || m_layerFor != toTarget || m_layerAt != at ||
        m_layer.devicePixelRatio() != ratio)
        drawLayer(toTarget, at, ratio, boardContent(window, numberCheckShown));
    painter.drawImage(at.topLeft(), m_layer);
}

void BoardPainter::drawLayer(const QTransform& toTarget, const QRect& at, qreal ratio,
                             const BoardContent& content) {
    // On a screen of more pixels than points the drawing is kept at the screen's own pixels.
    m_layer = QImage(at.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter layer(&m_layer);
    layer.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
    layer.setTransform(toTarget * QTransform::fromTranslate(-at.x(), -at.y()));
    layer.setClipRect(QRectF(QPointF(), QSizeF(content.size)));
    // The picture is a bitmap: it is scaled smoothly, from its own pixels at their size.
    if (!content.backdrop.isNull()) layer.drawImage(QPointF(), content.backdrop);
    drawDiscs(layer, content, content.discs);
    drawDiscs(layer, content, content.checked);
    m_layerFor = toTarget;
    m_layerAt = at;
}

}  // namespace audience
