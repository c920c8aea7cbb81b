#include "audience/ballpainter.h"

#include <QPainter>
#include <QRadialGradient>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/shapes.h"
#include "platform/statictext.h"

namespace audience {

namespace {

QColor textColour(const StaticText& label) {
    return label.palette().color(QPalette::WindowText);
}

// The label's text as it shows it, its line breaks made from the carriage returns.
void drawLabel(QPainter& painter, const StaticText& label, int flags) {
    painter.save();
    painter.setClipRect(label.geometry(), Qt::IntersectClip);
    painter.setFont(label.font());
    painter.setPen(textColour(label));
    painter.drawText(QRectF(label.geometry()), flags, label.QLabel::text());
    painter.restore();
}

void drawPicture(QPainter& painter, const QRect& area, const QImage& picture) {
    if (picture.isNull()) return;
    // As on the ball, the picture keeps its own size and is cut at the edge of its area.
    const QRect source(QPoint(), area.size().boundedTo(picture.size()));
    painter.drawImage(QRectF(area.topLeft(), QSizeF(source.size())), picture, source);
}

}  // namespace

void BallPainter::paint(QPainter& painter, const QTransform& toTarget, const MainWin& w) {
    const BallView view = w.ballView();
    const QSizeF ball = w.back->size();
    const QRectF outline = QRectF(QPointF(), ball).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setTransform(toTarget);
    painter.setPen(Qt::NoPen);
    painter.setBrush(view.ballColour);
    painter.drawEllipse(outline);
    const QRect at = toTarget.mapRect(QRectF(QPointF(), ball)).toAlignedRect();
    painter.resetTransform();
    painter.drawImage(at.topLeft(),
                      shine(toTarget, at, ball, painter.device()->devicePixelRatioF()));
    painter.setTransform(toTarget);
    drawPicture(painter, w.kphoto->geometry(), view.prizePicture);
    drawLabel(painter, *w.ktext, Qt::AlignCenter | Qt::TextWordWrap);
    if (view.textShown) drawLabel(painter, *w.no, Qt::AlignCenter);
    if (view.banner) drawPicture(painter, w.ketu->geometry(), w.ketu->backdrop());
    painter.restore();
}

const QImage& BallPainter::shine(const QTransform& toTarget, const QRect& at, const QSizeF& ball,
                                 qreal ratio) {
    if (!m_shine.isNull() && m_shineFor == toTarget && m_shine.devicePixelRatio() == ratio)
        return m_shine;
    m_shine = QImage(at.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_shine.setDevicePixelRatio(ratio);
    m_shine.fill(Qt::transparent);
    QPainter painter(&m_shine);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toTarget * QTransform::fromTranslate(-at.x(), -at.y()));
    painter.setPen(Qt::NoPen);
    QRadialGradient gradient(ball.width() * 0.35, ball.height() * 0.3, ball.width() * 0.55);
    gradient.setColorAt(0, QColor(255, 255, 255, 70));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(QPointF(), ball).adjusted(0.5, 0.5, -0.5, -0.5));
    m_shineFor = toTarget;
    return m_shine;
}

}  // namespace audience
