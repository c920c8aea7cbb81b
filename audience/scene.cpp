#include "audience/scene.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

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
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
    return largest;
}

QRegion scaled(const QRegion& region, qreal by) {
    QRegion result;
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
        if (m_frame.isNull()) return;
        m_ball.invalidate();
        announce(QRegion(m_layout.ball));
    });
    connect(&m_game.stage(), &game::Stage::changed, this,
            [this] { emit changed(QRegion(QRect(QPoint(), m_size))); });
}

void Scene::setTarget(const QSize& size, qreal ratio) {
    const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
    if (size == m_size && ratio == m_ratio && !m_frame.isNull()) return;
    m_size = size;
    m_ratio = ratio;
    m_pixels = pixels;
    rebuild();
}

void Scene::rebuild() {
    if (m_size.isEmpty()) return;
    const QSize shown = m_pixels.boundedTo(largestScreen());
    m_at = QPoint((m_pixels.width() - shown.width()) / 2, (m_pixels.height() - shown.height()) / 2);
    m_max = m_game.max();
    const game::Stage& stage = m_game.stage();
    m_layout = hallLayout(shown, m_max, {stage.roomAsked(), stage.cornerAsked(), bingoColumns()});
    if (m_frame.size() != shown) m_frame = QImage(shown, QImage::Format_RGB32);
    if (m_metal.height() != shown.height()) m_metal = game::metalColumn(shown.height());
    fillGround(m_frame.rect());
    m_drawn = m_game.drawn();
    m_checked = m_game.numberCheckShown();
    drawBoard();
    m_ball.invalidate();
    m_ball.setLetters(m_layout.byLetter);
    const QRectF room(QPointF(m_layout.room.translated(m_at).topLeft()) / m_ratio,
                      QSizeF(m_layout.room.size()) / m_ratio);
    m_game.stage().setRoom(room);
    m_game.stage().setCorner(QRectF(QPointF(m_layout.corner.translated(m_at).topLeft()) / m_ratio,
                                    QSizeF(m_layout.corner.size()) / m_ratio));
    emit changed(QRegion(QRect(QPoint(), m_size)));
}

QRgb Scene::ground(int y) const {
    if (const game::Look look = m_game.look(); look.usesColour) return look.colour.rgb();
    return m_metal.pixel(0, std::clamp(y, 0, m_metal.height() - 1));
}

void Scene::fillGround(const QRect& area) {
    const QRect rows = area & m_frame.rect();
    const game::Look look = m_game.look();
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_frame.scanLine(y));
        const QRgb shade = look.usesColour ? look.colour.rgb() : m_metal.pixel(0, y);
        std::fill(line + rows.left(), line + rows.right() + 1, shade);
    }
    const QRect board = rows & m_layout.board;
    if (board.isEmpty() || m_boardPicture.isNull()) return;
    QPainter painter(&m_frame);
    painter.drawImage(board.topLeft(), m_boardPicture, board.translated(-m_layout.board.topLeft()));
}

// Every cell anew: on a new layout, a new game, the number check, or a board past every number.
void Scene::drawBoard() {
    const game::Board board = m_game.board();
    if (board.backdrop.cacheKey() != m_boardPictureOf ||
        m_boardPicture.size() != m_layout.board.size()) {
        const QImage shown = board.backdrop.copy(QRect(QPoint(), board.size));
        m_boardPicture = shown.isNull() ? QImage()
                                        : shown.scaled(m_layout.board.size(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
        m_boardPictureOf = board.backdrop.cacheKey();
    }
    fillGround(m_layout.board);
    m_board.prepare(m_layout, board.font, board.digitEdge);
    QPainter painter(&m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor checked(Qt::black);
    if (m_layout.everyNumber) {
        std::vector<std::optional<QColor>> fills(size_t(m_layout.cells) + 1);
        for (const game::Drawn& number : m_drawn)
            if (number.number >= 1 && number.number <= m_layout.cells)
                fills[size_t(number.number)] = m_checked ? checked : number.colour;
        for (int n = 1; n <= m_layout.cells; ++n)
            m_board.drawCell(painter, n - 1, QString::number(n), fills[size_t(n)]);
        if (m_layout.byLetter)
            for (int column = 0; column < cards::kColumns; ++column)
                m_board.drawLetter(painter, column);
        return;
    }
    // The number check lists the drawn numbers in order, as the main window's does.
    std::vector<game::Drawn> shown(m_drawn.rbegin(), m_drawn.rend());
    if (m_checked) {
        std::sort(shown.begin(), shown.end(),
                  [](const game::Drawn& a, const game::Drawn& b) { return a.number < b.number; });
    }
    for (int cell = 0; cell < std::min(m_layout.cells, int(shown.size())); ++cell)
        m_board.drawCell(painter, cell, QString::number(shown[size_t(cell)].number),
                         m_checked ? checked : shown[size_t(cell)].colour);
}

void Scene::redrawCell(int number, const std::optional<QColor>& fill) {
    const QRect cell = m_layout.cell(number - 1);
    // Smoothed edges reach a pixel out.
    fillGround(cell.adjusted(-1, -1, 1, 1));
    QPainter painter(&m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    m_board.drawCell(painter, number - 1, QString::number(number), fill);
}

// A settle adds one disc and a take-back removes one: only that cell is drawn.
std::optional<QRegion> Scene::drawOneCell(const std::vector<game::Drawn>& drawn) {
    if (!m_layout.everyNumber || m_checked) return std::nullopt;
    const size_t before = m_drawn.size();
    const bool added =
        drawn.size() == before + 1 && std::equal(m_drawn.begin(), m_drawn.end(), drawn.begin());
    const bool removed =
        drawn.size() + 1 == before && std::equal(drawn.begin(), drawn.end(), m_drawn.begin());
    if (!added && !removed) return std::nullopt;
    const game::Drawn& changed = added ? drawn.back() : m_drawn.back();
    if (changed.number < 1 || changed.number > m_layout.cells) return std::nullopt;
    redrawCell(changed.number, added ? std::optional<QColor>(changed.colour) : std::nullopt);
    return QRegion(m_layout.cell(changed.number - 1).adjusted(-1, -1, 1, 1));
}

void Scene::boardChanged() {
    if (m_frame.isNull()) return;
    if (m_game.max() != m_max) return rebuild();
    std::vector<game::Drawn> drawn = m_game.drawn();
    const bool checked = m_game.numberCheckShown();
    const game::Board board = m_game.board();
    std::optional<QRegion> area;
    if (checked == m_checked && board.backdrop.cacheKey() == m_boardPictureOf)
        area = drawOneCell(drawn);
    if (area) {
        m_drawn = std::move(drawn);
        return announce(*area);
    }
    if (drawn == m_drawn && checked == m_checked && board.backdrop.cacheKey() == m_boardPictureOf)
        return;
    m_drawn = std::move(drawn);
    m_checked = checked;
    drawBoard();
    announce(QRegion(m_layout.board.adjusted(-1, -1, 1, 1)));
}

void Scene::ballChanged() {
    if (m_frame.isNull()) return;
    announce(m_ball.changeOf(m_game.ball(), m_layout.ball));
}

void Scene::announce(const QRegion& pixels) {
    emit changed(scaled(pixels.translated(m_at), 1 / m_ratio));
}

void Scene::paint(QPainter& painter, const QRegion& dirty) {
    if (m_frame.isNull()) return;
    const QRegion pixels = scaled(dirty, m_ratio).translated(-m_at);
    const QRegion ball = pixels & m_layout.ball;
    painter.save();
    // From here on the painter draws in the picture's pixels.
    painter.resetTransform();
    painter.scale(1 / m_ratio, 1 / m_ratio);
    painter.translate(m_at);
    for (const QRect& part : pixels.subtracted(ball)) {
        const QRect inside = part & m_frame.rect();
        if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), m_frame, inside);
        // Round a picture held smaller than a huge target, the look's middle shade.
        for (const QRect& outside : QRegion(part).subtracted(m_frame.rect()))
            painter.fillRect(outside, QColor(ground(m_frame.height() / 2)));
    }
    if (!ball.isEmpty()) m_ball.paint(painter, m_frame, m_layout.ball, ball, m_game.ball());
    painter.restore();
    if (!m_game.stage().empty())
        m_game.stage().paint(painter,
                             QRectF(QPointF(m_at) / m_ratio, QSizeF(m_frame.size()) / m_ratio));
}

void Scene::releaseDrawings() {
    m_frame = QImage();
    m_metal = QImage();
    m_boardPicture = QImage();
    m_boardPictureOf = 0;
    m_pictures.release();
    m_ball = BallPainter(m_pictures);
    m_board = BoardPainter();
    m_size = QSize();
}

qint64 Scene::heldBytes() const {
    return m_frame.sizeInBytes() + m_metal.sizeInBytes() + m_boardPicture.sizeInBytes() +
           m_ball.bytes() + m_board.bytes() + m_pictures.bytes();
}

}  // namespace audience
