#include "audience/scene.h"

#include <QPainter>

#include "game/boardcells.h"
#include "game/game.h"

namespace audience {

namespace {
constexpr int kMargin = 16;
}  // namespace

Scene::Scene(game::Game& game, QObject* parent) : QObject(parent), m_game(game) {
    follow();
}

void Scene::follow() {
    connect(&m_game, &game::Game::ballChanged, this,
            [this] { emit changed(m_game.layout().ball); });
    connect(&m_game, &game::Game::boardChanged, this, &Scene::boardChanged);
    connect(&m_game, &game::Game::numberCheckChanged, this, &Scene::boardChanged);
    connect(&m_game, &game::Game::lookChanged, this, [this] { emit changed({}); });
    connect(&m_game.stage(), &game::Stage::changed, this, [this] { emit changed({}); });
}

void Scene::boardChanged() {
    m_board.invalidate();
    emit changed(m_game.layout().board);
}

QRectF Scene::game() const {
    const game::Layout layout = m_game.layout();
    const QRect both = layout.ball.united(layout.board);
    return QRectF(both.adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

QTransform Scene::toTarget(const QSize& target) const {
    const QRectF area = game();
    const double scale = std::min(target.width() / area.width(), target.height() / area.height());
    const QPointF offset((target.width() - area.width() * scale) / 2.0,
                         (target.height() - area.height() * scale) / 2.0);
    return QTransform::fromTranslate(-area.x(), -area.y()) * QTransform::fromScale(scale, scale) *
           QTransform::fromTranslate(offset.x(), offset.y());
}

void Scene::paint(QPainter& painter, const QSize& target, const QRect& dirty) {
    const QTransform transform = toTarget(target);
    painter.setClipRect(dirty);
    paintLook(painter, target, dirty);
    const game::Layout layout = m_game.layout();
    // A spin tick repaints the ball alone: the board is neither read nor drawn for it.
    if (transform.mapRect(QRectF(layout.board)).intersects(dirty)) {
        const QPoint board = layout.board.topLeft();
        m_board.paint(painter, QTransform::fromTranslate(board.x(), board.y()) * transform,
                      layout.board.size(), [this] { return m_game.board(); });
    }
    if (transform.mapRect(QRectF(layout.ball)).intersects(dirty)) {
        const QPoint ball = layout.ball.topLeft();
        m_ball.paint(painter, QTransform::fromTranslate(ball.x(), ball.y()) * transform,
                     m_game.ball());
    }
    if (!m_game.stage().empty()) {
        painter.save();
        m_game.stage().paint(painter, transform.mapRect(game()));
        painter.restore();
    }
}

void Scene::paintLook(QPainter& painter, const QSize& target, const QRect& dirty) {
    if (const game::Look look = m_game.look(); look.usesColour) {
        painter.fillRect(dirty, look.colour);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_metal.devicePixelRatio() != ratio ||
        m_metal.height() != qRound(target.height() * ratio)) {
        m_metal = game::metalColumn(qRound(target.height() * ratio));
        m_metal.setDevicePixelRatio(ratio);
    }
    // Every row of the metal is one shade: plain fills are the quickest way to lay it.
    painter.save();
    painter.resetTransform();
    painter.scale(1 / ratio, 1 / ratio);
    const QRect rows(dirty.topLeft() * ratio, dirty.size() * ratio);
    for (int y = std::max(rows.top(), 0); y <= std::min(rows.bottom(), m_metal.height() - 1); ++y)
        painter.fillRect(QRect(rows.left(), y, rows.width(), 1), QColor(m_metal.pixel(0, y)));
    painter.restore();
}

void Scene::releaseDrawings() {
    m_ball = BallPainter();
    m_board = BoardPainter();
    m_metal = QImage();
}

}  // namespace audience
