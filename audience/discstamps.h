#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <map>

class QPainter;

namespace audience {

// The numbers and the white rings of the board's discs, drawn once per scale at the target's own
// pixels and then copied: a number is too large for the painter's own glyph cache, and drawing
// its outline anew for every disc of every draw of the board is many times slower.
class DiscStamps {
public:
    // Forgets every stamp unless they were made for this font, disc size and scale.
    void prepare(const QFont& font, int diameter, qreal scale);
    // Draws the number with its baseline starting at at, and the ring of the disc whose top left
    // is at ring, both in the painter's device pixels.
    void drawNumber(QPainter& painter, const QString& number, const QPointF& at);
    void drawRing(QPainter& painter, const QPointF& ring);

private:
    struct Stamp {
        QImage image;
        QPoint origin;
    };
    const Stamp& number(const QString& text);

    static constexpr size_t kKept = 512;
    QFont m_font;
    int m_diameter = 0;
    qreal m_scale = 0;
    int m_margin = 2;
    std::map<QString, Stamp> m_numbers;
    QImage m_ring;
};

}  // namespace audience
