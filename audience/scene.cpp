#include "audience/scene.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "audience/audience.h"
#include "cards/columns.h"
#include "extras/extrasettings.h"
#include "game/boardcells.h"
#include "game/game.h"

namespace audience {

namespace {

// The largest screen's pixels, or 4K where every screen is smaller: nothing the window could need
// is larger.
QSize largestScreen() {
    QSize largest(3840, 2160);
    // A screen's size is in logical units; its ratio turns it into pixels.
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
    return largest;
}

// The picture the painter paints on, when it takes the scene's pixels as they are.
QImage* pixelsOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform move = painter.deviceTransform();
    const bool whole = move.dx() == std::round(move.dx()) && move.dy() == std::round(move.dy());
    return move.type() <= QTransform::TxTranslate && whole ? image : nullptr;
}

QRegion scaled(const QRegion& region, qreal by) {
    QRegion result;
    // Rounds outward, so no touched pixel is missed: pixel 1 at a ratio of 1.5 covers 0.67 to 1.33
    // and is announced as units 0 and 1.
    for (const QRect& rect : region)
        result += QRectF(QPointF(rect.topLeft()) * by, QSizeF(rect.size()) * by).toAlignedRect();
    return result;
}

}  // namespace

Scene::Scene(game::Game& game, QObject* parent) : QObject(parent), m_game(game) {
    follow();
}

void Scene::follow() {
    connect(&m_game, &game::Game::ballChanged, this, &Scene::ballChanged);
    connect(&m_game, &game::Game::boardChanged, this, &Scene::boardChanged);
    connect(&m_game, &game::Game::numberCheckChanged, this, &Scene::boardChanged);
    connect(&m_game, &game::Game::lookChanged, this, &Scene::rebuild);
    connect(&m_game.stage(), &game::Stage::roomAskedChanged, this, &Scene::rebuild);
    connect(&extras::notifier(), &extras::Notifier::changed, this, [this] {
        if (m_layout.byLetter != (bingoColumns() && m_max == cards::kGameMax)) rebuild();
    });
    connect(&m_pictures, &PrizePictures::ready, this, [this] {
        if (m_shown.isEmpty()) return;
        m_ball.invalidate();
        announce(QRegion(m_layout.ball));
    });
    connect(&m_game.stage(), &game::Stage::changed, this,
            [this] { emit changed(QRegion(QRect(QPoint(), m_size))); });
}

void Scene::setTarget(const QSize& size, qreal ratio) {
    const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
    if (size == m_size && ratio == m_ratio && !m_shown.isEmpty()) return;
    m_size = size;
    m_ratio = ratio;
    m_pixels = pixels;
    rebuild();
}

void Scene::rebuild() {
    if (m_size.isEmpty()) return;
    m_shown = m_pixels.boundedTo(largestScreen());
    m_at = QPoint((m_pixels.width() - m_shown.width()) / 2,
                  (m_pixels.height() - m_shown.height()) / 2);
    m_max = m_game.max();
    const game::Stage& stage = m_game.stage();
    m_layout = hallLayout(m_shown, m_max, {stage.roomAsked(), stage.cornerAsked(), bingoColumns()});
    if (const game::Look look = m_game.look();
        m_ground.height() != m_shown.height() || !(look == m_groundOf)) {
        m_ground = look.usesColour ? QImage(1, m_shown.height(), QImage::Format_RGB32)
                                   : game::metalColumn(m_shown.height());
        if (look.usesColour) m_ground.fill(look.colour.rgb());
        m_groundOf = look;
    }
    m_drawn = m_game.drawn();
    m_checked = m_game.numberCheckShown();
    prepareBoard();
    placeCells();
    m_ball.invalidate();
    m_ball.setLetters(m_layout.byLetter);
    const QRectF room(QPointF(m_layout.room.translated(m_at).topLeft()) / m_ratio,
                      QSizeF(m_layout.room.size()) / m_ratio);
    m_game.stage().setRoom(room);
    m_game.stage().setCorner(QRectF(QPointF(m_layout.corner.translated(m_at).topLeft()) / m_ratio,
                                    QSizeF(m_layout.corner.size()) / m_ratio));
    emit changed(QRegion(QRect(QPoint(), m_size)));
}

// On a new layout, a new game, the number check, or a board past every number.
void Scene::prepareBoard() {
    const game::Board board = m_game.board();
    if (board.backdrop.cacheKey() != m_boardPictureOf ||
        m_boardPicture.size() != m_layout.board.size()) {
        const QImage shown = board.backdrop.copy(QRect(QPoint(), board.size));
        m_boardPicture = shown.isNull() ? QImage()
                                        : shown.scaled(m_layout.board.size(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
        m_boardPictureOf = board.backdrop.cacheKey();
    }
    m_board.prepare(m_layout, board.font, board.digitEdge);
}

// What each disc shows: on a board of every number, number n's in cell n - 1; above that the
// drawn numbers, the newest first, or in order while the number check lists them as the main
// window's does.
void Scene::placeCells() {
    const QColor checked(Qt::black);
    m_cells.clear();
    if (m_layout.everyNumber) {
        m_cells.resize(size_t(std::max(m_layout.cells, 0)));
        for (size_t cell = 0; cell < m_cells.size(); ++cell) m_cells[cell].number = int(cell) + 1;
        for (const game::Drawn& number : m_drawn)
            if (number.number >= 1 && number.number <= m_layout.cells)
                m_cells[size_t(number.number - 1)].fill = m_checked ? checked : number.colour;
        m_board.ready(m_cells);
        return;
    }
    std::vector<game::Drawn> shown(m_drawn.rbegin(), m_drawn.rend());
    if (m_checked) {
        std::sort(shown.begin(), shown.end(),
                  [](const game::Drawn& a, const game::Drawn& b) { return a.number < b.number; });
    }
    for (int cell = 0; cell < std::min(m_layout.cells, int(shown.size())); ++cell)
        m_cells.push_back(
            {shown[size_t(cell)].number, m_checked ? checked : shown[size_t(cell)].colour});
    m_board.ready(m_cells);
}

// A settle adds one disc and a take-back removes one: only that cell changes.
std::optional<QRegion> Scene::oneCellChanged(const std::vector<game::Drawn>& drawn) const {
    if (!m_layout.everyNumber || m_checked) return std::nullopt;
    const size_t before = m_drawn.size();
    const bool added =
        drawn.size() == before + 1 && std::equal(m_drawn.begin(), m_drawn.end(), drawn.begin());
    const bool removed =
        drawn.size() + 1 == before && std::equal(drawn.begin(), drawn.end(), m_drawn.begin());
    if (!added && !removed) return std::nullopt;
    const game::Drawn& changed = added ? drawn.back() : m_drawn.back();
    if (changed.number < 1 || changed.number > m_layout.cells) return std::nullopt;
    // Smoothed edges reach a pixel out.
    return QRegion(m_layout.cell(changed.number - 1).adjusted(-1, -1, 1, 1));
}

void Scene::boardChanged() {
    if (m_shown.isEmpty()) return;
    if (m_game.max() != m_max) return rebuild();
    std::vector<game::Drawn> drawn = m_game.drawn();
    const bool checked = m_game.numberCheckShown();
    const bool sameBackdrop = m_game.board().backdrop.cacheKey() == m_boardPictureOf;
    if (drawn == m_drawn && checked == m_checked && sameBackdrop) return;
    std::optional<QRegion> area;
    if (checked == m_checked && sameBackdrop) area = oneCellChanged(drawn);
    m_drawn = std::move(drawn);
    m_checked = checked;
    if (!area) {
        prepareBoard();
        area = QRegion(m_layout.board.adjusted(-1, -1, 1, 1));
    }
    placeCells();
    announce(*area);
}

void Scene::ballChanged() {
    if (m_shown.isEmpty()) return;
    announce(m_ball.changeOf(m_game.ball(), m_layout.ball));
}

void Scene::announce(const QRegion& pixels) {
    // From the picture's pixels to the target's, then to window units; paint undoes the two steps
    // in reverse order.
    emit changed(scaled(pixels.translated(m_at), 1 / m_ratio));
}

void Scene::paint(QPainter& painter, const QRegion& dirty) {
    if (m_shown.isEmpty()) return;
    const QRegion pixels = scaled(dirty, m_ratio).translated(-m_at);
    painter.save();
    // From here on the painter draws in the picture's pixels.
    painter.resetTransform();
    painter.scale(1 / m_ratio, 1 / m_ratio);
    painter.translate(m_at);
    if (QImage* target = pixelsOf(painter))
        paintPixels(painter, *target, pixels);
    else
        paintThroughTile(painter, pixels);
    painter.restore();
    if (!m_game.stage().empty())
        m_game.stage().paint(painter, QRectF(QPointF(m_at) / m_ratio, QSizeF(m_shown) / m_ratio));
}

void Scene::paintPixels(QPainter& painter, QImage& target, const QRegion& pixels) {
    const QPoint offset = painter.deviceTransform().map(QPoint());
    const QRect picture(QPoint(), m_shown);
    // Round a picture held smaller than a huge target, the look's middle shade.
    for (const QRect& outside : pixels.subtracted(picture))
        painter.fillRect(outside, QColor(m_ground.pixel(0, m_ground.height() / 2)));
    const QRegion ball = pixels & m_layout.ball;
    paintLook(painter, target, offset, (pixels & picture).subtracted(ball));
    if (!ball.isEmpty())
        m_ball.paint(painter, target, offset, m_ground, m_layout.ball, ball, m_game.ball());
}

// The look with the board's picture and discs over it. Millions of pixels are painted in bands
// of rows side by side, each band a picture of its own over the target's rows for a painter of
// its own.
void Scene::paintLook(QPainter& painter, QImage& target, const QPoint& offset,
                      const QRegion& look) {
    qint64 pixels = 0;
    for (const QRect& part : look) pixels += qint64(part.width()) * part.height();
    const int bands = Workers::forPixels(pixels);
    if (bands == 1) {
        for (const QRect& part : look) paintPart(painter, target, offset, part);
        return;
    }
    const QRect rows = look.boundingRect() & target.rect().translated(-offset);
    const std::vector<int> tops = bandTops(rows, bands);
    uchar* bits = target.bits();
    m_workers.run(bands, [&](int band) {
        const QRect within(rows.left(), tops[size_t(band)], rows.width(),
                           tops[size_t(band) + 1] - tops[size_t(band)]);
        if (within.isEmpty()) return;
        const int first = within.top() + offset.y();
        QImage part(bits + qsizetype(first) * target.bytesPerLine(), target.width(),
                    within.height(), target.bytesPerLine(), target.format());
        const QPoint partOffset(offset.x(), offset.y() - first);
        QPainter onPart(&part);
        onPart.translate(partOffset);
        for (const QRect& rect : look)
            if (const QRect inBand = rect & within; !inBand.isEmpty())
                paintPart(onPart, part, partOffset, inBand);
    });
}

// Where bands of about equal height begin, and where the last ends: each cut just above a row of
// discs, so that a disc is drawn in one band only.
std::vector<int> Scene::bandTops(const QRect& rows, int bands) const {
    std::vector<int> tops{rows.top()};
    const int cut = m_layout.first.y() - 1;
    for (int band = 1; band < bands; ++band) {
        const int even = rows.top() + rows.height() * band / bands;
        const int nearest =
            cut + int(std::lround(double(even - cut) / m_layout.pitch)) * m_layout.pitch;
        tops.push_back(std::clamp(nearest, tops.back(), rows.bottom() + 1));
    }
    tops.push_back(rows.bottom() + 1);
    return tops;
}

void Scene::paintPart(QPainter& painter, QImage& target, const QPoint& offset,
                      const QRect& part) const {
    fillGround(target, offset, part);
    if (const QRect board = part & m_layout.board; !board.isEmpty() && !m_boardPicture.isNull())
        painter.drawImage(board.topLeft(), m_boardPicture,
                          board.translated(-m_layout.board.topLeft()));
    drawCells(painter, part);
}

// A target that is no picture of 32-bit pixels takes the part painted on one of its own.
void Scene::paintThroughTile(QPainter& painter, const QRegion& pixels) {
    const QRect bounds = pixels.boundingRect();
    if (bounds.isEmpty()) return;
    QImage tile(bounds.size(), QImage::Format_RGB32);
    QPainter onTile(&tile);
    onTile.translate(-bounds.topLeft());
    paintPixels(onTile, tile, pixels);
    onTile.end();
    for (const QRect& part : pixels)
        painter.drawImage(part.topLeft(), tile, part.translated(-bounds.topLeft()));
}

// Each row of the look is one shade.
void Scene::fillGround(QImage& target, const QPoint& offset, const QRect& area) const {
    const QRect rows = area & QRect(QPoint(), m_shown) & target.rect().translated(-offset);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y + offset.y())) + offset.x();
        std::fill(line + rows.left(), line + rows.right() + 1, m_ground.pixel(0, y));
    }
}

// Every disc and letter that reaches into area, cut at its edge: what lies beside it stays as
// the target has it.
void Scene::drawCells(QPainter& painter, const QRect& area) const {
    // Smoothed edges reach a pixel out.
    const auto reaches = [&area](const QRect& cell) {
        return cell.adjusted(-1, -1, 1, 1).intersects(area);
    };
    if (!reaches(m_layout.board)) return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t cell = 0; cell < m_cells.size(); ++cell)
        if (reaches(m_layout.cell(int(cell)))) m_board.drawCell(painter, int(cell), m_cells[cell]);
    if (m_layout.byLetter)
        for (int column = 0; column < cards::kColumns; ++column)
            if (reaches(m_layout.letterCell(column))) m_board.drawLetter(painter, column);
    painter.restore();
}

void Scene::releaseDrawings() {
    m_shown = QSize();
    m_ground = QImage();
    m_groundOf = {};
    m_boardPicture = QImage();
    m_boardPictureOf = 0;
    m_cells.clear();
    m_pictures.release();
    m_ball = BallPainter(m_pictures, m_workers);
    m_board = BoardPainter();
    m_size = QSize();
}

qint64 Scene::heldBytes() const {
    return m_ground.sizeInBytes() + m_boardPicture.sizeInBytes() + m_ball.bytes() +
           m_board.bytes() + m_pictures.bytes();
}

}  // namespace audience
