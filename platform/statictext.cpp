#include "platform/statictext.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>
#include <numbers>

void StaticText::setText(const QString& text) {
    m_text = text;
    // The caller's text is kept untouched for text(), and the label gets the version with plain
    // line breaks. The pair is replaced first, or "\r\n" would turn into two breaks.
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    QLabel::setText(shown);
    emit changed();
}

void StaticText::setTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
    emit changed();
}

void StaticText::setTextSize(int pixels) {
    QFont font = this->font();
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(pixels, 1));
    setFont(font);
    emit changed();
}

void StaticText::setEdgeColor(const QColor& colour) {
    m_edge = colour;
    update();
}

void StaticText::paintEvent(QPaintEvent* event) {
    if (!m_edge.isValid() || QLabel::text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect box = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    if (textSize() * devicePixelRatioF() < kLargeText) {
        QPainter painter(this);
        drawEdged(painter, box, flags);
        return;
    }
    if (wordWrap() || QLabel::text().contains('\n'))
        paintWholeText(box, flags);
    else
        paintByLetters(box, flags);
}

void StaticText::paintWholeText(const QRect& box, int flags) {
    const EdgedKey key{
        QLabel::text(), font().key(),       palette().color(QPalette::WindowText).rgba(),
        m_edge.rgba(),  box.width(),        box.height(),
        flags,          devicePixelRatioF()};
    auto found = m_edged.find(key);
    if (found == m_edged.end()) {
        if (m_edged.size() >= kKeptTexts) m_edged.clear();
        found = m_edged.emplace(key, edged(box, flags)).first;
    }
    QPainter painter(this);
    painter.drawImage(box.topLeft() + found->second.at, found->second.picture);
}

// The text is laid out as the label lays out plain text; drawn first in the edge colour a little
// off all round, it leaves that colour just outside every stroke.
void StaticText::drawEdged(QPainter& painter, const QRect& box, int flags) const {
    // The edge is at least one pixel and grows with the text: size 120 gives a reach of 2, so the
    // steps are 2 pixels straight and, from 1.41 rounded, 1 and 1 diagonally.
    const double reach = std::max(1.0, textSize() / 60.0);
    painter.setFont(font());
    painter.setPen(m_edge);
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        const QPoint off(int(std::lround(reach * std::cos(angle))),
                         int(std::lround(reach * std::sin(angle))));
        painter.drawText(box.translated(off), flags, QLabel::text());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, flags, QLabel::text());
}

namespace {

QImage transparent(const QSize& size, qreal ratio) {
    QImage picture(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

// The letters are filled once: the edge is that same fill in the edge colour, laid at each of
// the eight places the passes would draw it.
QImage edgeAround(const QImage& letters, const QColor& colour, double reach) {
    const QRectF area(QPointF(), letters.deviceIndependentSize());
    QImage edge = letters;
    QPainter painter(&edge);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(area, colour);
    painter.end();
    QImage around =
        transparent(letters.deviceIndependentSize().toSize(), letters.devicePixelRatio());
    painter.begin(&around);
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        painter.drawImage(QPoint(int(std::lround(reach * std::cos(angle))),
                                 int(std::lround(reach * std::sin(angle)))),
                          edge);
    }
    return around;
}

}  // namespace

StaticText::Edged StaticText::edged(const QRect& box, int flags) const {
    const double reach = std::max(1.0, textSize() / 60.0);
    const int margin = int(std::ceil(reach)) + 2;
    const QRect inBox(QPoint(), box.size());
    const QRect drawn = QFontMetrics(font())
                            .boundingRect(inBox, flags, QLabel::text())
                            .adjusted(-margin, -margin, margin, margin) &
                        inBox;
    QImage letters = transparent(drawn.size(), devicePixelRatioF());
    QPainter painter(&letters);
    painter.translate(-drawn.topLeft());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inBox, flags, QLabel::text());
    painter.end();
    QImage picture = edgeAround(letters, m_edge, reach);
    painter.begin(&picture);
    painter.drawImage(0, 0, letters);
    painter.end();
    return {picture, drawn.topLeft()};
}

// The letters' edges all lie under the letters, as the whole text's edge does.
void StaticText::paintByLetters(const QRect& box, int flags) {
    const QString text = QLabel::text();
    const QPointF corner = QFontMetricsF(font()).boundingRect(QRectF(box), flags, text).topLeft();
    QTextLayout layout(text, font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const qreal ratio = devicePixelRatioF();
    std::vector<std::pair<QPointF, Glyph>> placed;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QPointF origin = (corner + positions[i]) * ratio;
            const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
            placed.emplace_back(whole / ratio,
                                glyph(run.rawFont(), indexes[i], (origin - whole) / ratio));
        }
    }
    QPainter painter(this);
    for (const auto& [at, letter] : placed) painter.drawImage(at + letter.at, letter.edge);
    for (const auto& [at, letter] : placed) painter.drawImage(at + letter.at, letter.letter);
}

StaticText::Glyph StaticText::glyph(const QRawFont& font, quint32 index, const QPointF& fraction) {
    if (m_glyphs.size() >= kKeptGlyphs || m_fonts.size() >= kKeptFonts) {
        m_glyphs.clear();
        m_fonts.clear();
    }
    auto known = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (known == m_fonts.end()) known = m_fonts.insert(m_fonts.end(), font);
    const GlyphKey key{size_t(known - m_fonts.begin()),
                       index,
                       fraction.x(),
                       fraction.y(),
                       palette().color(QPalette::WindowText).rgba(),
                       m_edge.rgba(),
                       devicePixelRatioF()};
    if (auto found = m_glyphs.find(key); found != m_glyphs.end()) return found->second;

    const double reach = std::max(1.0, textSize() / 60.0);
    const int margin = int(std::ceil(reach)) + 2;
    const QRect drawn = font.boundingRect(index).translated(fraction).toAlignedRect().adjusted(
        -margin, -margin, margin, margin);
    QGlyphRun one;
    one.setRawFont(font);
    one.setGlyphIndexes({index});
    one.setPositions({fraction - drawn.topLeft()});
    QImage letter = transparent(drawn.size(), devicePixelRatioF());
    QPainter painter(&letter);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawGlyphRun(QPointF(), one);
    painter.end();
    return m_glyphs.emplace(key, Glyph{edgeAround(letter, m_edge, reach), letter, drawn.topLeft()})
        .first->second;
}
