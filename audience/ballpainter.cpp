#include "audience/ballpainter.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "audience/legible.h"
#include "cards/columns.h"

// The hall's pictures live in the core library, whose resources must be registered by hand.
static void ensureHallPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(audience);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace audience {

namespace {

// Where the prize picture and the banner go on a ball of diameter one: the picture as large as
// it fits inside the disc above the prize text, the banner across the top.
const QRectF kPictureBox(0.14, 0.25, 0.72, 0.43);
const QRectF kBannerBox(1.0 / 6, 0.0, 2.0 / 3, 0.25);
// The column's letter over a number, of the number's size.
constexpr double kLetterShare = 0.3;

// Both directions are scaled by the width, so square must be as high as it is wide. On a square of
// 600 at (10, 20) the banner box becomes 400 by 150 at (110, 20).
QRect scaledBox(const QRectF& unit, const QRect& square) {
    const double d = square.width();
    return QRectF(square.x() + unit.x() * d, square.y() + unit.y() * d, unit.width() * d,
                  unit.height() * d)
        .toRect();
}

// The part of a picture that is not clear: a small picture sits in a corner of its area.
QRect opaquePart(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    // The bounds start inside out, so that the first pixel with any alpha sets all four; right
    // still at -1 after the loop means the picture is wholly clear.
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Both corners are inclusive: pixels at (1, 2) and (3, 2) give a part 3 wide and 1 high.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The main window's picture area shows nothing: every pixel is clear.
bool allClear(const QImage& picture) {
    if (picture.isNull()) return true;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        if (!std::all_of(line, line + picture.width(), [](quint32 pixel) { return pixel == 0; }))
            return false;
    }
    return true;
}

QFont scaledFont(const QFont& font, double scale) {
    QFont scaled = font;
    // A font set in points reports a pixel size of -1 and counts as 1 here. QFont refuses sizes
    // below 1, hence the outer limit. 24 pixels at scale 2.5 become 60.
    scaled.setPixelSize(std::max(1, int(std::lround(std::max(font.pixelSize(), 1) * scale))));
    return scaled;
}

}  // namespace

bool FittedPicture::holds(const QImage& picture) const {
    return m_source.isNull() ? allClear(picture) : picture == m_source;
}

void FittedPicture::fit(const QImage& picture, const QRect& box) {
    if (box == m_box && holds(picture)) return;
    // An empty picture area is not kept: it would be held for as long as no prize shows.
    m_source = allClear(picture) ? QImage() : picture;
    m_box = box;
    m_part = m_source.isNull() || box.isEmpty() ? QRect() : opaquePart(m_source);
    m_scaled = QImage();
}

void FittedPicture::draw(QPainter& painter, const QImage& own) {
    if (m_part.isEmpty()) return;
    if (own.isNull() && m_scaled.isNull())
        m_scaled = m_source.copy(m_part).scaled(m_box.size(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
    const QImage& shown = own.isNull() ? m_scaled : own;
    const QSize room = m_box.size() - shown.size();
    painter.drawImage(m_box.topLeft() + QPoint(room.width() / 2, room.height() / 2), shown);
}

bool BallPainter::onlyDiscChanged(const game::Ball& ball) const {
    const game::Ball& last = m_last;
    return m_painted && ball.size == last.size && ball.prizeText.text.isEmpty() &&
           last.prizeText.text.isEmpty() && !ball.banner && !last.banner &&
           ball.number.rect == last.number.rect && ball.number.font == last.number.font &&
           m_picture.holds(ball.picture);
}

QRegion BallPainter::changeOf(const game::Ball& ball, const QRect& square) const {
    // The disc's region belongs to the diameter prepared last and can be used only if that is
    // still this square's.
    if (square != m_square || !onlyDiscChanged(ball) || m_shading.diameter() != square.width())
        return QRegion(square);
    return m_shading.disc().translated(square.topLeft());
}

void BallPainter::paint(QPainter& painter, QImage& target, const QPoint& offset,
                        const QImage& ground, const QRect& square, const QRegion& within,
                        const game::Ball& ball) {
    m_shading.prepare(square.width());
    const QRegion parts = within & square;
    m_shading.lay(target, offset + square.topLeft(), parts.translated(-square.topLeft()),
                  ball.colour, ground, square.top(), *m_workers);
    painter.save();
    painter.setClipRegion(parts, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawParts(painter, square, ball);
    painter.restore();
    m_painted = true;
    m_square = square;
    m_last = ball;
    m_last.picture = QImage();
}

// The main window's ball scaled to the disc, with the picture and the banner as large as they fit.
void BallPainter::drawParts(QPainter& painter, const QRect& square, const game::Ball& ball) {
    const double scale = square.width() / double(std::max(ball.size.width(), ball.size.height()));
    const QPointF corner(square.x() + (square.width() - ball.size.width() * scale) / 2.0,
                         square.y() + (square.height() - ball.size.height() * scale) / 2.0);
    auto mapped = [&](const QRect& rect) {
        return QRectF(corner + QPointF(rect.topLeft()) * scale, QSizeF(rect.size()) * scale);
    };
    const QRect pictureBox = scaledBox(kPictureBox, square);
    m_picture.fit(ball.picture, pictureBox);
    // A cleared picture area shows nothing, whichever prize it showed last.
    if (m_picture.shown())
        m_picture.draw(painter, m_pictures->fitted(ball.pictureFile, pictureBox.size()));
    if (const game::Label& text = ball.prizeText; !text.text.isEmpty()) {
        const QFont font = scaledFont(text.font, scale);
        const QRect box = mapped(text.rect).toRect();
        const QString of = text.text + QString::number(font.pixelSize());
        if (of != m_prizeTextOf || box != m_prizeTextBox) {
            m_prizeText = edgedText(text.text, font, box, Qt::AlignCenter | Qt::TextWordWrap,
                                    text.colour, text.edge, std::max(1.0, font.pixelSize() / 60.0));
            m_prizeTextOf = of;
            m_prizeTextBox = box;
        }
        painter.drawImage(m_prizeText.offset, m_prizeText.image);
    }
    if (ball.numberShown) {
        const QFont font = scaledFont(ball.number.font, scale);
        m_numerals.draw(painter, ball.number.text, font, mapped(ball.number.rect),
                        numeralOn(ball.colour), ball.number.edge);
        if (m_letters) drawLetter(painter, font, mapped(ball.number.rect), ball);
    }
    if (ball.banner) drawBanner(painter, scaledBox(kBannerBox, square));
}

// The banner is drawn at the screen's own pixels, as large as it fits across the ball's top: its
// picture is larger than any ball, and only ever scaled down.
void BallPainter::drawBanner(QPainter& painter, const QRect& box) {
    if (box.isEmpty()) return;
    if (box != m_bannerBox) {
        ensureHallPictures();
        QImageReader reader(QStringLiteral(":/audience/banner.png"));
        reader.setScaledSize(reader.size().scaled(box.size(), Qt::KeepAspectRatio));
        m_banner = reader.read();
        m_bannerBox = box;
    }
    painter.drawImage(box.topLeft() + QPoint((box.width() - m_banner.width()) / 2, 0), m_banner);
}

// 「B」 small over 12, in the numerals' colour, just above its digits.
void BallPainter::drawLetter(QPainter& painter, const QFont& numberFont, const QRectF& numberBox,
                             const game::Ball& ball) {
    bool isNumber = false;
    const int number = ball.number.text.toInt(&isNumber);
    if (!isNumber || number < 1 || number > cards::kGameMax) return;
    const QFont font = scaledFont(numberFont, kLetterShare);
    const double digitsTop = numberBox.center().y() - QFontMetricsF(numberFont).capHeight() / 2;
    const double height = QFontMetricsF(font).height();
    const QRectF box(numberBox.left(), digitsTop - height * 1.05, numberBox.width(), height);
    m_letter.draw(painter, QString(QLatin1Char(cards::letterOf(cards::columnOf(number)))), font,
                  box, numeralOn(ball.colour), ball.number.edge);
}

qint64 BallPainter::bytes() const {
    return m_shading.bytes() + m_picture.bytes() + m_banner.sizeInBytes() +
           m_prizeText.image.sizeInBytes();
}

}  // namespace audience
