#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

class QPainter;

// The numerals of the hall screen with the main window's thin dark edge, black or white as reads
// on their disc, drawn at the target's own pixels once per text or letter, size and colour, then
// copied: at a hall's sizes a letter is far beyond the painter's glyph cache, and filling its
// outline at every draw is slow.
namespace audience {

// A picture and where its corner lies from the point it is drawn at.
struct Stamp {
    QImage image;
    QPoint offset;
};

// The discs' numbers: the edge stroked round the letters, as the board strokes it. Each is made
// before it is drawn, so that drawing may go on in several threads at once.
class DiscNumbers {
public:
    // Forgets every stamp unless they were made for this font and edge, and keeps at most kept
    // of them, those used last: a game of thousands of numbers shows only its latest.
    void prepare(const QFont& font, const QColor& edge, size_t kept);
    // Makes what the discs of these numbers and fills show.
    void ready(const std::vector<std::pair<QString, std::optional<QColor>>>& discs);
    // The number centred on the disc: lit on its fill (black or white, with its edge), or not
    // yet drawn (faint). Nothing shows unless it was made ready.
    void draw(QPainter& painter, const QString& number, const QRect& disc,
              const std::optional<QColor>& fill) const;
    size_t kept() const { return m_stamps.size(); }

private:
    // The stamp, where it lies from the disc's middle, and when it was last made ready.
    struct Placed {
        Stamp stamp;
        QPointF fromMiddle;
        quint64 used = 0;
    };
    static QRgb inkOf(const std::optional<QColor>& fill);
    void make(const QString& number, QRgb ink);
    void makeRoom(size_t most);

    QFont m_font;
    QColor m_edge;
    size_t m_most = 0;
    quint64 m_uses = 0;
    std::map<std::pair<QString, QRgb>, Placed> m_stamps;
};

// Text with the edge laid round it as the ball's labels have it: the letters' fill, and that
// fill in the edge colour a little off all round under it. reach is the edge's width in pixels.
Stamp edgedText(const QString& text, const QFont& font, const QRect& box, int flags,
                const QColor& colour, const QColor& edge, double reach);

// The ball's number, letter by letter: each letter is one stamp per size, placed where the
// text's layout puts it.
class BallNumerals {
public:
    void draw(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
              const QColor& colour, const QColor& edge);

private:
    const Stamp& letter(const QRawFont& font, quint32 glyph, QRgb colour);
    // The face (a fallback may draw a letter), kept by the raw font itself, which holds its font
    // engine while it is a key (some engines, the offscreen platform's on Windows, name no
    // family); the glyph; and its colour: a spinning ball turns from black numerals to white ones
    // and back.
    using Letter = std::tuple<QRawFont, quint32, QRgb>;
    struct LetterHash {
        size_t operator()(const Letter& letter) const {
            return qHashMulti(0, std::get<0>(letter), std::get<1>(letter), std::get<2>(letter));
        }
    };

    static constexpr size_t kKept = 64;
    QFont m_font;
    QRgb m_edge = 0;
    std::unordered_map<Letter, Stamp, LetterHash> m_letters;
};

}  // namespace audience
