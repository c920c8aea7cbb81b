#pragma once

#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <map>
#include <tuple>
#include <vector>

class QPainter;

// A label whose text may break lines with a carriage return, as the prize texts do.
class StaticText : public QLabel {
    Q_OBJECT
public:
    explicit StaticText(QWidget* parent = nullptr) : QLabel(parent) {}
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setTextColor(const QColor& colour);
    int textSize() const { return font().pixelSize(); }
    void setTextSize(int pixels);
    // A thin edge of this colour round every letter, so light text reads on a light ground too.
    void setEdgeColor(const QColor& colour);
    QColor edgeColor() const { return m_edge; }

signals:
    // The text, its colour or its size changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawEdged(QPainter& painter, const QRect& box, int flags) const;
    // A text this large is no glyph the painter keeps: each of its nine passes fills every
    // letter's outline anew, so it is drawn once and copied while the label shows it again.
    static constexpr int kLargeText = 64;
    struct EdgedKey {
        QString text;
        QString font;
        QRgb colour;
        QRgb edge;
        int width;
        int height;
        int flags;
        qreal ratio;
        bool operator<(const EdgedKey& other) const {
            return std::tie(text, font, colour, edge, width, height, flags, ratio) <
                   std::tie(other.text, other.font, other.colour, other.edge, other.width,
                            other.height, other.flags, other.ratio);
        }
    };
    struct Edged {
        QImage picture;
        QPoint at;  // of the picture's corner within the box
    };
    Edged edged(const QRect& box, int flags) const;
    void paintWholeText(const QRect& box, int flags);

    // A text of one line, such as the ball's number, is laid from pictures of its letters, made
    // once each: a game of 9999 numbers shows a new text at every tick of its spin.
    struct GlyphKey {
        size_t font;
        quint32 glyph;
        // Where the letter's origin falls within its pixel.
        qreal x;
        qreal y;
        QRgb colour;
        QRgb edge;
        qreal ratio;
        bool operator<(const GlyphKey& other) const {
            return std::tie(font, glyph, x, y, colour, edge, ratio) <
                   std::tie(other.font, other.glyph, other.x, other.y, other.colour, other.edge,
                            other.ratio);
        }
    };
    struct Glyph {
        QImage edge;
        QImage letter;
        QPoint at;  // of the pictures' corner from the letter's whole-pixel origin
    };
    Glyph glyph(const QRawFont& font, quint32 index, const QPointF& fraction);
    void paintByLetters(const QRect& box, int flags);

    static constexpr size_t kKeptTexts = 128;
    static constexpr size_t kKeptGlyphs = 512;
    static constexpr size_t kKeptFonts = 16;
    QString m_text;
    QColor m_edge;
    std::map<EdgedKey, Edged> m_edged;
    std::vector<QRawFont> m_fonts;
    std::map<GlyphKey, Glyph> m_glyphs;
};
