#include "audience/scene.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include "mainwin/gamearea.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/shapes.h"

namespace audience {

namespace {
constexpr int kMargin = 16;
}  // namespace

Scene::Scene(MainWin* window, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_usesColour(window->usesBackColor()),
      m_colour(window->backColor()) {
    follow();
}

void Scene::follow() {
    MainWin* w = m_window;
    connect(w, &MainWin::ballChanged, this, [this] { emit changed(m_window->back->geometry()); });
    connect(w, &MainWin::boardChanged, this, &Scene::boardChanged);
    // The number check stays on the board until the board is drawn anew.
    connect(w->kakuBtn, &QPushButton::clicked, this, [this] {
        m_numberCheck = true;
        boardChanged();
    });
    connect(w->result, &Canvas::paint, this, [this] { m_numberCheck = false; });
    connect(w, &MainWin::numberSettled, this, [this] {
        m_numberCheck = false;
        hideOverlay();
    });
    for (QPushButton* button : {w->startBtn, w->sentakuBtn})
        connect(button, &QPushButton::clicked, this, &Scene::hideOverlay);
    connect(w, &MainWin::prizeWon, this, &Scene::hideOverlay);
    connect(w, &MainWin::newGame, this, &Scene::hideOverlay);
    // The look has no event of its own; each change of it repaints the main window's area.
    w->content()->installEventFilter(this);
}

void Scene::boardChanged() {
    m_board.invalidate();
    emit changed(m_window->result->geometry());
}

bool Scene::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint &&
        (m_usesColour != m_window->usesBackColor() || m_colour != m_window->backColor())) {
        m_usesColour = m_window->usesBackColor();
        m_colour = m_window->backColor();
        emit changed({});
    }
    return QObject::eventFilter(watched, event);
}

QRectF Scene::game() const {
    const QRect both = m_window->back->geometry().united(m_window->result->geometry());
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
    // A spin tick repaints the ball alone: the board is neither read nor drawn for it.
    if (transform.mapRect(QRectF(m_window->result->geometry())).intersects(dirty)) {
        const QPoint board = m_window->result->pos();
        m_board.paint(painter, QTransform::fromTranslate(board.x(), board.y()) * transform,
                      *m_window, m_numberCheck);
    }
    if (transform.mapRect(QRectF(m_window->back->geometry())).intersects(dirty)) {
        const QPoint ball = m_window->back->pos();
        m_ball.paint(painter, QTransform::fromTranslate(ball.x(), ball.y()) * transform, *m_window);
    }
    if (m_overlay) {
        painter.save();
        m_overlay(painter, transform.mapRect(game()));
        painter.restore();
    }
}

void Scene::paintLook(QPainter& painter, const QSize& target, const QRect& dirty) {
    if (m_window->usesBackColor()) {
        painter.fillRect(dirty, m_window->backColor());
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_metal.devicePixelRatio() != ratio ||
        m_metal.height() != qRound(target.height() * ratio)) {
        m_metal = brushedMetalColumn(qRound(target.height() * ratio));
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

void Scene::showOverlay(OverlayPainter draw) {
    m_overlay = std::move(draw);
    emit changed({});
}

void Scene::hideOverlay() {
    if (!m_overlay) return;
    m_overlay = nullptr;
    emit changed({});
}

}  // namespace audience
