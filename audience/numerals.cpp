#include "audience/numerals.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audience/legible.h"
#include "platform/picture.h"

namespace audience {

namespace {

QImage clearImage(const QSize& size) {
    // Text without an outline, such as a space, gives an empty box; a null image could not be
    // painted on, hence at least one pixel.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The letters' fill with copies of it in the edge colour under it, a little off all round: the
// edge the main window's ball draws in eight passes of the text.
QImage laidEdge(const QImage& letters, const QColor& edge, double reach) {
    QImage shade = letters;
    QPainter painter(&shade);
    // SourceIn keeps the letters' coverage and replaces their colour, so shade becomes the same
    // shapes in the edge colour. Painting detaches it from letters, which stays as it was.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shade.rect(), edge);
    painter.end();
    QImage picture = clearImage(letters.size());
    painter.begin(&picture);
    // Eight steps of 45 degrees, rounded to whole pixels: a reach of 1 gives the eight
    // neighbouring pixels, as 0.71 rounds to 1, and a reach of 3 puts the diagonals at 2.
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        painter.drawImage(QPoint(int(std::lround(reach * std::cos(angle))),
                                 int(std::lround(reach * std::sin(angle)))),
                          shade);
    }
    painter.drawImage(0, 0, letters);
    return picture;
}

// The faint look of a number not drawn yet, and the edge's width the board gives its digits.
const QColor kNotYet(255, 255, 255, 120);
double strokeWidth(const QFont& font) {
    // The stroke is centred on the outline and its inner half is filled over: 48 pixels give a
    // width of 4, of which 2 show outside the letter.
    return std::max(2.0, font.pixelSize() / 12.0);
}

}  // namespace

void DiscNumbers::prepare(const QFont& font, const QColor& edge, size_t kept) {
    m_most = std::max<size_t>(kept, 1);
    if (font == m_font && edge == m_edge && m_stamps.size() <= m_most) return;
    m_font = font;
    m_edge = edge;
    m_stamps.clear();
}

QRgb DiscNumbers::inkOf(const std::optional<QColor>& fill) {
    return fill ? numeralOn(*fill).rgba() : kNotYet.rgba();
}

// The discs about to be drawn are made ready last, so none of them is ever the one let go.
void DiscNumbers::ready(const std::vector<std::pair<QString, std::optional<QColor>>>& discs) {
    for (const auto& [number, fill] : discs) {
        const auto found = m_stamps.find({number, inkOf(fill)});
        if (found != m_stamps.end())
            found->second.used = ++m_uses;
        else
            make(number, inkOf(fill));
    }
    makeRoom(std::max(m_most, discs.size()));
}

// One at a time, the stamp made ready longest ago.
void DiscNumbers::makeRoom(size_t most) {
    while (m_stamps.size() > most)
        m_stamps.erase(std::min_element(
            m_stamps.begin(), m_stamps.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
}

// Placed as the board places its digits: centred across, the baseline a third of the text's
// height below the middle.
void DiscNumbers::make(const QString& number, QRgb ink) {
    QPainterPath path;
    path.addText(QPointF(), m_font, number);
    const bool lit = ink != kNotYet.rgba();
    const double width = lit ? strokeWidth(m_font) : 0;
    const QRect box =
        path.boundingRect().adjusted(-width - 1, -width - 1, width + 1, width + 1).toAlignedRect();
    Stamp stamp{clearImage(box.size()), box.topLeft()};
    QPainter painter(&stamp.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-box.topLeft());
    if (lit)
        painter.strokePath(path, QPen(m_edge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, QColor::fromRgba(ink));
    painter.end();
    const QFontMetricsF metrics(m_font);
    m_stamps.emplace(
        std::make_pair(number, ink),
        Placed{{keptPicture(stamp.image), stamp.offset},
               QPointF(-metrics.horizontalAdvance(number) / 2.0, metrics.height() / 3.0),
               ++m_uses});
}

void DiscNumbers::draw(QPainter& painter, const QString& number, const QRect& disc,
                       const std::optional<QColor>& fill) const {
    const auto found = m_stamps.find({number, inkOf(fill)});
    if (found == m_stamps.end()) return;
    const double half = disc.width() / 2.0;
    const QPointF& from = found->second.fromMiddle;
    const QPoint baseline(int(disc.x() + half + from.x()), int(disc.y() + half + from.y()));
    const Stamp& drawn = found->second.stamp;
    painter.drawImage(baseline + drawn.offset, drawn.image);
}

Stamp edgedText(const QString& text, const QFont& font, const QRect& box, int flags,
                const QColor& colour, const QColor& edge, double reach) {
    const int margin = int(std::ceil(reach)) + 2;
    const QRect inBox(QPoint(), box.size());
    const QRect drawn = QFontMetrics(font)
                            .boundingRect(inBox, flags, text)
                            .adjusted(-margin, -margin, margin, margin) &
                        inBox;
    QImage letters = clearImage(drawn.size());
    QPainter painter(&letters);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(-drawn.topLeft());
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(inBox, flags, text);
    painter.end();
    return {keptPicture(edge.isValid() ? laidEdge(letters, edge, reach) : letters),
            box.topLeft() + drawn.topLeft()};
}

const Stamp& BallNumerals::letter(const QRawFont& font, quint32 glyph, QRgb colour) {
    const Letter key(font, glyph, colour);
    if (auto found = m_letters.find(key); found != m_letters.end()) return found->second;
    if (m_letters.size() >= kKept) m_letters.clear();
    const double reach = std::max(1.0, m_font.pixelSize() / 60.0);
    const QPainterPath path = font.pathForGlyph(glyph);
    const int margin = int(std::ceil(reach)) + 2;
    const QRect box =
        path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage letters = clearImage(box.size());
    QPainter painter(&letters);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-box.topLeft());
    painter.fillPath(path, QColor::fromRgba(colour));
    painter.end();
    Stamp stamp{keptPicture(m_edge ? laidEdge(letters, QColor::fromRgba(m_edge), reach) : letters),
                box.topLeft()};
    return m_letters.emplace(key, std::move(stamp)).first->second;
}

// Laid out as the label lays out one line: centred both ways in its box.
void BallNumerals::draw(QPainter& painter, const QString& text, const QFont& font,
                        const QRectF& box, const QColor& colour, const QColor& edge) {
    if (text.isEmpty()) return;
    const QRgb edgeRgba = edge.isValid() ? edge.rgba() : 0;
    if (font != m_font || edgeRgba != m_edge) {
        m_font = font;
        m_edge = edgeRgba;
        m_letters.clear();
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    const QPointF origin(box.center().x() - line.naturalTextWidth() / 2.0,
                         box.center().y() - line.height() / 2.0);
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const Stamp& stamp = letter(run.rawFont(), glyphs[i], colour.rgba());
            painter.drawImage((origin + positions[i]).toPoint() + stamp.offset, stamp.image);
        }
    }
}

}  // namespace audience
