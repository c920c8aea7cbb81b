#include "guests/onscreen.h"

#include <QFontMetricsF>
#include <QPainter>

#include "extras/extrasettings.h"
#include "game/game.h"
#include "guests/qrcode.h"
#include "guests/service.h"

namespace guests {

namespace {

constexpr auto kInvitation = game::Stage::Piece::Invitation;
const QString kDuringGame = QStringLiteral("guests/codeDuringGame");
// The share of the hall screen's height asked for: large before the first number, a smaller
// code in a corner for late guests during the game.
constexpr qreal kInviting = 0.22;
constexpr qreal kLate = 0.12;
const QString kHeading = QStringLiteral("スマートフォンでゲームを見る");

// The font at which text fills width on one line, no larger than largest.
QFont oneLine(const QFont& base, const QString& text, qreal width, qreal largest) {
    QFont font = base;
    font.setPixelSize(100);
    const qreal measured = std::max(QFontMetricsF(font).horizontalAdvance(text), 1.0);
    font.setPixelSize(std::max(1, int(std::min(largest, 100 * width / measured))));
    return font;
}

}  // namespace

void paintInvitation(QPainter& painter, const QRectF& room, const QString& url) {
    if (room.isEmpty()) return;
    const qreal pad = room.height() * 0.06;
    const qreal side = room.height() - 2 * pad;
    const QRectF text(room.left() + side + 3 * pad, room.top() + pad, room.width() - side - 5 * pad,
                      side);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(room, pad, pad);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(room.left() + pad, room.top() + pad, side, side), qrCode(url, 1));
    painter.setPen(Qt::black);
    const QFont heading = oneLine(painter.font(), kHeading, text.width(), side * 0.24);
    painter.setFont(heading);
    const qreal middle = text.top() + text.height() * 0.45;
    painter.drawText(QRectF(text.left(), text.top(), text.width(), middle - text.top()),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, kHeading);
    painter.setFont(oneLine(painter.font(), url, text.width(), heading.pixelSize() * 0.8));
    painter.drawText(
        QRectF(text.left(), middle + side * 0.06, text.width(), text.bottom() - middle),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, url);
    painter.restore();
}

namespace {

// Until the first number settles the hall is invited; the game itself then has the screen,
// unless the host keeps a smaller code there for late guests.
void update(game::Game& game, GuestService* service) {
    const bool started = game.drawnCount() > 0;
    const QString url = started && !extras::flag(kDuringGame, false) ? QString() : service->url();
    if (url.isEmpty()) return game.stage().hide(kInvitation);
    game::Stage& stage = game.stage();
    stage.askRoom(kInvitation, started ? kLate : kInviting);
    stage.show(kInvitation, [url, &stage](QPainter& painter, const QRectF&) {
        paintInvitation(painter, stage.room(), url);
    });
}

}  // namespace

void showOnAudience(game::Game& game, GuestService* service) {
    auto follow = [&game, service] { update(game, service); };
    QObject::connect(service, &GuestService::statusChanged, service, follow);
    for (auto event : {&game::Game::newGame, &game::Game::restored})
        QObject::connect(&game, event, service, follow);
    QObject::connect(&game, &game::Game::numberSettled, service, follow);
    QObject::connect(&game, &game::Game::numberTakenBack, service, follow);
    QObject::connect(&extras::notifier(), &extras::Notifier::changed, service,
                     [follow](const QString& key) {
                         if (key == kDuringGame) follow();
                     });
}

}  // namespace guests
