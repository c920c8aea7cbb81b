#include "guests/onscreen.h"

#include <QPainter>
#include <QTimer>

#include "audience/audience.h"
#include "guests/qrcode.h"
#include "guests/service.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"

namespace guests {

namespace {

// A white card with the code and the address, in the free space below the ball.
void paintInvitation(QPainter& painter, const QRectF& area, const QString& url) {
    const QImage code = qrCode(url, 1);
    const qreal height = area.height() * 0.21;
    const QRectF card(area.left() + area.width() * 0.03,
                      area.bottom() - height - area.height() * 0.02, area.width() * 0.56, height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, height * 0.06, height * 0.06);
    const qreal side = height * 0.92;
    const QRectF square(card.left() + height * 0.04, card.top() + height * 0.04, side, side);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(square, code);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(height * 0.11)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF text(square.right() + height * 0.06, card.top() + height * 0.08,
                      card.right() - square.right() - height * 0.1, height * 0.84);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere,
                     QStringLiteral("スマートフォンでゲームを見る\n") + url);
}

void update(MainWin* window, GuestService* service) {
    if (window->clist->rowCount() > 0) return;
    const QString url = service->url();
    if (url.isEmpty()) return audience::hideOverlay(window);
    audience::showOverlay(window, [url](QPainter& painter, const QRectF& area) {
        paintInvitation(painter, area, url);
    });
}

}  // namespace

void showOnAudience(MainWin* window, GuestService* service) {
    QObject::connect(service, &GuestService::statusChanged, service,
                     [window, service] { update(window, service); });
    // A new game clears the audience's overlay as it begins; the invitation comes back after it.
    QObject::connect(window, &MainWin::newGame, service, [window, service] {
        QTimer::singleShot(0, service, [window, service] { update(window, service); });
    });
}

}  // namespace guests
