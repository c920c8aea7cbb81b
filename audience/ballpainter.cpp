#include "audience/ballpainter.h"

#include <QPainter>
#include <QRadialGradient>

#include "game/views.h"

namespace audience {

namespace {

// The label's text as the ball shows it.
void drawLabel(QPainter& painter, const game::Label& label, int flags) {
    painter.save();
    painter.setClipRect(label.rect, Qt::IntersectClip);
    painter.setFont(label.font);
    painter.setPen(label.colour);
    painter.drawText(QRectF(label.rect), flags, label.text);
    painter.restore();
}

bool transparent(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) != 0) return false;
    }
    return true;
}

}  // namespace

void BallPainter::paint(QPainter& painter, const QTransform& toTarget, const game::Ball& view) {
    const QSizeF ball = view.size;
    const QRectF outline = QRectF(QPointF(), ball).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setTransform(toTarget);
    painter.setPen(Qt::NoPen);
    painter.setBrush(view.colour);
    painter.drawEllipse(outline);
    const QRect at = toTarget.mapRect(QRectF(QPointF(), ball)).toAlignedRect();
    painter.resetTransform();
    painter.drawImage(at.topLeft(),
                      shine(toTarget, at, ball, painter.device()->devicePixelRatioF()));
    painter.setTransform(toTarget);
    m_picture.draw(painter, toTarget, view.pictureRect, view.picture);
    drawLabel(painter, view.prizeText, Qt::AlignCenter | Qt::TextWordWrap);
    if (view.numberShown) drawLabel(painter, view.number, Qt::AlignCenter);
    if (view.banner) m_banner.draw(painter, toTarget, view.bannerRect, view.bannerPicture);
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

void ScaledPicture::draw(QPainter& painter, const QTransform& toTarget, const QRect& area,
                         const QImage& picture) {
    if (picture.isNull()) return;
    // As on the ball, the picture keeps its own size and is cut at the edge of its area.
    const QRect source(QPoint(), area.size().boundedTo(picture.size()));
    const QRect at = toTarget.mapRect(QRectF(QRect(area.topLeft(), source.size()))).toAlignedRect();
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_at != at || m_for != toTarget || m_scaled.devicePixelRatio() != ratio ||
        !(m_source == picture)) {
        m_source = picture;
        m_at = at;
        m_for = toTarget;
        const QImage shown = picture.copy(source);
        m_scaled = transparent(shown) ? QImage()
                                      : shown.scaled(at.size() * ratio, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
    }
    if (m_scaled.isNull()) return;
    painter.save();
    painter.resetTransform();
    painter.drawImage(at.topLeft(), m_scaled);
    painter.restore();
}

}  // namespace audience
