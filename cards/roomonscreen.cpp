#include "cards/roomonscreen.h"

#include <QFontMetricsF>
#include <QPainter>

#include "cards/room.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "platform/fonts.h"
#include "platform/timer.h"

namespace cards {

namespace {

constexpr auto kPiece = game::Stage::Piece::Room;
// The corner asked for, in shares of the hall screen's height: two short lines.
const QSizeF kCorner(0.24, 0.11);
constexpr int kRisenMs = 2500;
const QColor kBingo(0xc8, 0x14, 0x28);

QFont fitting(const QString& text, const QSizeF& box) {
    QFont font = osaka(100);
    font.setWeight(QFont::Bold);
    const double measured = std::max(QFontMetricsF(font).horizontalAdvance(text), 1.0);
    font.setPixelSize(std::max(1, int(std::min(box.height() * 0.8, 100 * box.width() / measured))));
    return font;
}

// One line on its plate, right-aligned in box.
void paintLine(QPainter& painter, const QRectF& box, const QString& text, const QColor& plate) {
    const QFont font = fitting(text, QSizeF(box.width() * 0.9, box.height()));
    const double width = QFontMetricsF(font).horizontalAdvance(text) + box.height() * 0.5;
    const QRectF shown(box.right() - std::min(width, box.width()), box.top(),
                       std::min(width, box.width()), box.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(shown, box.height() * 0.2, box.height() * 0.2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(shown, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void paintRoom(QPainter& painter, const QRectF& corner, int reach, int bingo, bool risen) {
    if (corner.isEmpty()) return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double line = corner.height() / 2;
    const QColor plate(0, 0, 0, 150);
    paintLine(painter, QRectF(corner.left(), corner.top(), corner.width(), line * 0.92),
              reachText(reach), plate);
    paintLine(painter, QRectF(corner.left(), corner.top() + line, corner.width(), line * 0.92),
              bingoText(bingo), risen ? kBingo : plate);
    painter.restore();
}

class RoomOnScreen : public QObject {
public:
    RoomOnScreen(game::Game& game, Room& room)
        : QObject(&room),
          m_game(game),
          m_room(room),
          m_bingo(room.bingo()),
          m_risen(Timer::Off, kRisenMs, [this] { follow(); }) {
        connect(&room, &Room::changed, this, &RoomOnScreen::follow);
        connect(&extras::notifier(), &extras::Notifier::changed, this, &RoomOnScreen::follow);
        follow();
    }

private:
    void follow() {
        game::Stage& stage = m_game.stage();
        const int bingo = m_room.bingo();
        const bool rose = bingo > m_bingo;
        m_bingo = bingo;
        if (!roomShown() || m_room.cardsInPlay() == 0) {
            m_risen.setMode(Timer::Off);
            return stage.hide(kPiece);
        }
        if (rose) m_risen.setMode(Timer::Single);
        const bool risen = m_risen.mode() != Timer::Off;
        stage.askCorner(kPiece, kCorner);
        stage.show(kPiece, [&stage, reach = m_room.reach(), bingo, risen](QPainter& painter,
                                                                          const QRectF&) {
            paintRoom(painter, stage.corner(), reach, bingo, risen);
        });
    }

    game::Game& m_game;
    Room& m_room;
    int m_bingo;
    Timer m_risen;
};

}  // namespace

void showRoomOnAudience(game::Game& game, Room& room) {
    new RoomOnScreen(game, room);
}

}  // namespace cards
