/*
 * Keeps a transparent drawing surface over a backdrop and composes both in paintEvent. Callers
 * draw through graphics(), while refresh() clears the surface and has paint()'s listeners draw it
 * again. Access to the surface goes through fitSurface() first, so it follows the widget's size
 * and pixel ratio.
 */
#include "platform/canvas.h"

#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_graphics = std::make_unique<Graphics>(m_surface);
}

bool Canvas::fitSurface() {
    if (coversPixelForPixel(m_surface, *this)) return false;
    // Pending drawing is finished before the image under it is replaced.
    m_graphics->flush();
    m_surface = clearPictureFor(*this);
    return true;
}

Graphics& Canvas::graphics() {
    fitSurface();
    // update() only queues the repaint, so what the caller draws next is still in it.
    update();
    emit changed();
    return *m_graphics;
}

const QImage& Canvas::surface() {
    fitSurface();
    m_graphics->flush();
    return m_surface;
}

void Canvas::setBackdrop(const QImage& picture) {
    m_backdrop = picture;
    refresh();
}

void Canvas::refresh() {
    fitSurface();
    m_graphics->flush();
    m_surface.fill(Qt::transparent);
    emit changed();
    emit paint();
    update();
}

void Canvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fitSurface()) refresh();
}

void Canvas::paintEvent(QPaintEvent* event) {
    // On a screen of another pixel ratio the drawing is made anew at that ratio, never stretched.
    if (m_surface.devicePixelRatio() != devicePixelRatioF()) refresh();
    m_graphics->flush();
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (!m_backdrop.isNull()) painter.drawImage(0, 0, m_backdrop);
    if (!m_surface.isNull()) painter.drawImage(0, 0, m_surface);
}
