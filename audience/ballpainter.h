#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include "audience/ballshading.h"
#include "audience/numerals.h"
#include "audience/prizepictures.h"
#include "audience/workers.h"
#include "game/views.h"

// The ball on the hall screen with everything on it (the number or message, the prize picture
// and text, the 大当たり banner), laid into the screen's picture at the screen's own pixels.
namespace audience {

// A picture of the ball scaled smoothly to its place, kept while neither it nor the place changes.
class FittedPicture {
public:
    // Takes picture to be shown with its opaque part as large as it fits into the middle of box.
    void fit(const QImage& picture, const QRect& box);
    // Whether the picture shows anything.
    bool shown() const { return !m_part.isEmpty(); }
    // Whether picture is the one fitted last (or, like it, shows nothing at all).
    bool holds(const QImage& picture) const;
    // Draws the fitted picture; own, when given, is the prize's own picture fitted to the box
    // and drawn instead (the small picture is then never scaled).
    void draw(QPainter& painter, const QImage& own);
    qint64 bytes() const { return m_scaled.sizeInBytes(); }

private:
    QImage m_source;
    QRect m_box;
    QRect m_part;
    QImage m_scaled;
};

class BallPainter {
public:
    // Prize pictures larger than the main window's area are drawn from pictures' reading; a large
    // ball is laid by workers.
    BallPainter(PrizePictures& pictures, Workers& workers)
        : m_pictures(&pictures), m_workers(&workers) {}
    // What painting the ball at square would change: the disc alone when only its colour or its
    // number differ from the ball painted last, else the whole square.
    QRegion changeOf(const game::Ball& ball, const QRect& square) const;
    // Paints the part within of the ball at square onto target, the picture the painter paints
    // on, where the scene's origin is at offset. Beside the disc and through its rim the square
    // shows ground, the look's shade of each of the scene's rows.
    void paint(QPainter& painter, QImage& target, const QPoint& offset, const QImage& ground,
               const QRect& square, const QRegion& within, const game::Ball& ball);
    // The next change is the whole square's.
    void invalidate() { m_painted = false; }
    // Whether a number of the card's columns shows its letter small above it.
    void setLetters(bool on) { m_letters = on; }
    qint64 bytes() const;

private:
    // Whether only the colour and the number differ from the ball painted last.
    bool onlyDiscChanged(const game::Ball& ball) const;
    void drawParts(QPainter& painter, const QRect& square, const game::Ball& ball);
    void drawLetter(QPainter& painter, const QFont& numberFont, const QRectF& numberBox,
                    const game::Ball& ball);
    void drawBanner(QPainter& painter, const QRect& box);

    PrizePictures* m_pictures;
    Workers* m_workers;
    BallShading m_shading;
    BallNumerals m_numerals;
    BallNumerals m_letter;
    bool m_letters = false;
    FittedPicture m_picture;
    // The 大当たり banner read from its large picture at the size it is shown.
    QImage m_banner;
    QRect m_bannerBox;
    Stamp m_prizeText;
    QString m_prizeTextOf;
    QRect m_prizeTextBox;
    bool m_painted = false;
    QRect m_square;
    game::Ball m_last;
};

}  // namespace audience
