#include "guests/onscreen.h"

#include <QPainter>

#include "game/game.h"
#include "guests/qrcode.h"
#include "guests/service.h"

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

constexpr auto kInvitation = game::Stage::Piece::Invitation;

// Until the first number settles the hall is invited; the game itself then has the screen.
void update(game::Game& game, GuestService* service) {
    const QString url = game.drawnCount() > 0 ? QString() : service->url();
    if (url.isEmpty()) return game.stage().hide(kInvitation);
    game.stage().show(kInvitation, [url](QPainter& painter, const QRectF& area) {
        paintInvitation(painter, area, url);
    });
}

}  // namespace

void showOnAudience(game::Game& game, GuestService* service) {
    QObject::connect(service, &GuestService::statusChanged, service,
                     [&game, service] { update(game, service); });
    for (auto event : {&game::Game::newGame, &game::Game::restored})
        QObject::connect(&game, event, service, [&game, service] { update(game, service); });
    QObject::connect(&game, &game::Game::numberSettled, service,
                     [&game] { game.stage().hide(kInvitation); });
}

}  // namespace guests
