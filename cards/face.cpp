#include "cards/face.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "cards/columns.h"
#include "platform/fonts.h"

namespace cards {

namespace {

// The card is laid out on a box of 900 x 1260 units, scaled to wherever it is drawn.
constexpr double kWidth = 900;
// kCardAspect in face.h repeats this width and height as plain numbers, so change them together.
constexpr double kHeight = 1260;
constexpr double kMargin = 30;
// (900 - 60) / 5 = 168 units, so the five columns fill the width between the margins exactly.
constexpr double kCell = (kWidth - 2 * kMargin) / 5;
constexpr double kHeaderTop = 20;
constexpr double kLettersTop = 150;
constexpr double kGridTop = kLettersTop + 150;
// The grid runs from 300 to 300 + 5 * 168 = 1140, so the message starts at 1160 and has 90 units
// of height left above the bottom gap of 10.
constexpr double kMessageTop = kGridTop + 5 * kCell + 20;

const QColor kInk(20, 24, 40);
const QColor kMark(236, 96, 48);
const QColor kLineFill(255, 226, 90);

// Sized in pixels, not points, so that text follows the painter's scale like the rest of the card.
// Qt refuses a pixel size of 0 or less, hence the lower bound of 1.
QFont fontOf(double size, bool bold = false) {
    QFont font(japaneseFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(bold);
    return font;
}

// Row 2, column 3 gives x = 30 + 3 * 168 = 534 and y = 300 + 2 * 168 = 636.
QRectF cellRect(int row, int column) {
    return {kMargin + column * kCell, kGridTop + row * kCell, kCell, kCell};
}

// Digits are drawn apart from the letters around them: shaped within Latin or kana they take
// glyphs that a PDF reader cannot turn back into digits.
QStringList digitRuns(const QString& text) {
    // A new run starts wherever digit and non-digit meet: "No. 0037" becomes "No. " and "0037".
    // The runs joined give the text back, and an empty text gives no runs.
    QStringList runs;
    for (int i = 0; i < text.size(); ++i) {
        const bool digit = text[i].isDigit();
        if (i == 0 || digit != text[i - 1].isDigit())
            runs << QString(text[i]);
        else
            runs.last() += text[i];
    }
    return runs;
}

// One line of text in band, placed by alignment (left, right or centred; centred or top).
void paintLine(QPainter& painter, const QRectF& band, Qt::Alignment alignment,
               const QString& text) {
    // The width is summed run by run, just as the runs are drawn below, so that right and centred
    // text ends where it was measured to end.
    const QFontMetricsF metrics(painter.font());
    const QStringList runs = digitRuns(text);
    double width = 0;
    for (const QString& run : runs) width += metrics.horizontalAdvance(run);
    double x = band.left();
    if (alignment & Qt::AlignRight) x = band.right() - width;
    if (alignment & Qt::AlignHCenter) x = band.center().x() - width / 2;
    // drawText takes the baseline, not the top. Centred on y = 75 with ascent 50 and descent 10,
    // the baseline is 95 and the text spans 45 to 105.
    const double y = alignment & Qt::AlignTop
                         ? band.top() + metrics.ascent()
                         : band.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    for (const QString& run : runs) {
        painter.drawText(QPointF(x, y), run);
        x += metrics.horizontalAdvance(run);
    }
}

void paintHeader(QPainter& painter, const Face& face) {
    painter.setPen(kInk);
    // Both texts share this band and are centred in its height, so the big label and the smaller
    // series line up by their middles.
    const QRectF band(kMargin, kHeaderTop, kWidth - 2 * kMargin, 110);
    painter.setFont(fontOf(72, true));
    paintLine(painter, band, Qt::AlignLeft, cardLabel(face.number));
    painter.setFont(fontOf(40));
    paintLine(painter, band, Qt::AlignRight, QStringLiteral("シリーズ %1").arg(face.series));
}

void paintLetters(QPainter& painter) {
    painter.setFont(fontOf(110, true));
    for (int column = 0; column < kColumns; ++column) {
        const QRectF box(kMargin + column * kCell, kLettersTop, kCell, 140);
        painter.fillRect(box.adjusted(4, 4, -4, -4), kInk);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, QString(QLatin1Char(letterOf(column))));
    }
}

void paintWon(QPainter& painter, const Check& check) {
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (check.won[row][column]) painter.fillRect(cellRect(row, column), kLineFill);
}

void paintMarks(QPainter& painter, const Check& check) {
    // Without a pen the marks have no outline; the inset of 22 leaves a circle of 168 - 44 = 124
    // units in each cell.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMark);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (check.marked[row][column])
                painter.drawEllipse(cellRect(row, column).adjusted(22, 22, -22, -22));
}

void paintStrokes(QPainter& painter, const Check& check) {
    painter.setPen(QPen(QColor(200, 20, 40, 170), 16, Qt::SolidLine, Qt::RoundCap));
    for (const int line : check.lines) {
        // The stroke joins the first and the last cell only, so cellsOf has to give a line's cells
        // from one end to the other.
        const std::array<Cell, 5> cells = cellsOf(line);
        const QPointF from = cellRect(cells[0].row, cells[0].column).center();
        const QPointF to = cellRect(cells[4].row, cells[4].column).center();
        painter.drawLine(from, to);
    }
}

void paintGrid(QPainter& painter, const Card& card, const Check* check) {
    // paintMarks leaves its brush on the painter, and drawRect would fill every cell with it and
    // hide the marks.
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const QRectF cell = cellRect(row, column);
            // Set anew for each cell, as a marked cell before it may have left the pen white.
            painter.setPen(QPen(kInk, 5));
            painter.drawRect(cell);
            const int number = card[row][column];
            if (check && check->marked[row][column]) painter.setPen(Qt::white);
            // 0 stands for the free cell, whose word needs a smaller font than a number to fit.
            painter.setFont(number == 0 ? fontOf(46, true) : fontOf(92, true));
            painter.drawText(cell, Qt::AlignCenter,
                             number == 0 ? QStringLiteral("FREE") : QString::number(number));
        }
}

void paintMessage(QPainter& painter, const QString& message) {
    painter.setFont(fontOf(44));
    painter.setPen(kInk);
    const QRectF band(kMargin, kMessageTop, kWidth - 2 * kMargin, kHeight - kMessageTop - 10);
    // simplified() turns line breaks into spaces, so the message stays on one line; what is wider
    // than the band ends in an ellipsis. The font must be set before this, as it is what gets
    // measured.
    const QString shown = QFontMetricsF(painter.font())
                              .elidedText(message.simplified(), Qt::ElideRight, band.width());
    paintLine(painter, band, Qt::AlignHCenter | Qt::AlignTop, shown);
}

}  // namespace

QString cardLabel(int number) {
    // Padded to four digits, but a longer number is kept whole.
    return QStringLiteral("No. %1").arg(number, 4, 10, QLatin1Char('0'));
}

void paintCard(QPainter& painter, const QRectF& area, const Card& card, const Face& face,
               const Check* check) {
    // The smaller ratio keeps the whole card inside: an area of 450 x 1260 gives min(0.5, 1) =
    // 0.5, a card of 450 x 630 with space above and below.
    const double scale = std::min(area.width() / kWidth, area.height() / kHeight);
    painter.save();
    painter.translate(area.center());
    painter.scale(scale, scale);
    // Together with the two steps before it, this puts the box's centre (450, 630) on the centre
    // of area. The steps apply to a point in reverse order, so they cannot be swapped.
    painter.translate(-kWidth / 2, -kHeight / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeader(painter, face);
    paintLetters(painter);
    if (check) {
        paintWon(painter, *check);
        paintMarks(painter, *check);
    }
    paintGrid(painter, card, check);
    if (check) paintStrokes(painter, *check);
    paintMessage(painter, face.message);
    painter.restore();
}

}  // namespace cards
