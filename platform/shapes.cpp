/*
 * Paints two filled shapes and lays out a pair of arrow buttons. Setting a fill colour stores it
 * and schedules a repaint, and the paint event reads it back. The oval lays a kept highlight
 * picture over its fill, so a new colour costs no new gradient. The arrows pass their child
 * buttons' clicks on as signals.
 */
#include "platform/shapes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolButton>

#include "platform/graphics.h"

Oval::Oval(QWidget* parent) : QWidget(parent) {}

void Oval::setFillColor(const QColor& colour) {
    m_fill = colour;
    update();
    emit changed();
}

void Oval::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawImage(0, 0, shine());
}

const QImage& Oval::shine() {
    // The picture is built again only when it no longer matches the widget; it starts out null, so
    // the first paint builds it.
    if (coversPixelForPixel(m_shine, *this)) return m_shine;
    m_shine = clearPictureFor(*this);
    QPainter painter(&m_shine);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft highlight makes the ball read as a ball from the back of the room.
    QRadialGradient shine(width() * 0.35, height() * 0.3, width() * 0.55);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return m_shine;
}

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {}

void Rectangle::setFillColor(const QColor& colour) {
    m_fill = colour;
    update();
}

void Rectangle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel pen draws one pixel beyond the given size, so a 20 by 10 widget passes 19 by 9
    // to keep its right and bottom borders visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Rectangle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit mouseDown();
}

LittleArrows::LittleArrows(QWidget* parent) : QWidget(parent) {
    auto makeArrow = [this](Qt::ArrowType type) {
        auto* button = new QToolButton(this);
        button->setArrowType(type);
        // Holding an arrow down repeats its click, so up() or down() is emitted again and again.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    auto* upButton = makeArrow(Qt::UpArrow);
    auto* downButton = makeArrow(Qt::DownArrow);
    connect(upButton, &QToolButton::clicked, this, &LittleArrows::up);
    connect(downButton, &QToolButton::clicked, this, &LittleArrows::down);
    m_up = upButton;
    m_down = downButton;
}

void LittleArrows::resizeEvent(QResizeEvent*) {
    // The lower button takes the odd pixel: a height of 15 gives 7 above and 8 below, with no gap.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
