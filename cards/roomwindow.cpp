#include "cards/roomwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "cards/drawn.h"
#include "cards/room.h"
#include "extras/closing.h"

namespace cards {

namespace {

const QColor kBingo(0xc8, 0x14, 0x28);

QString bingoRow(const Completed& card, bool confirmed) {
    const QString row =
        QStringLiteral("No. %1 ― %2 番目").arg(card.number, 4, 10, QLatin1Char('0')).arg(card.draw);
    return confirmed ? row + QStringLiteral("（当選）") : row;
}

QString nextLine(const Likeliest& next) {
    if (next.cards == 0) return QStringLiteral("次の番号でビンゴになるカード：なし");
    return QStringLiteral("次の番号でビンゴになるカード：最大 %1 枚（%2）")
        .arg(next.cards)
        .arg(next.number);
}

QString noteOf(const Room& room) {
    if (const QString why = unfitGame(room.game()); !why.isEmpty())
        return why + QStringLiteral("。");
    if (room.cardsInPlay() == 0)
        return QStringLiteral("数えるカードがありません（カードを印刷するか配ると数えます）。");
    return QStringLiteral("数えているカード %1 枚（シリーズ %2、ビンゴの形：%3）")
        .arg(room.cardsInPlay())
        .arg(room.series(), patternName(pattern()));
}

}  // namespace

RoomWindow::RoomWindow(Room& room, QWidget* parent) : QWidget(parent, Qt::Window), m_room(room) {
    setWindowTitle(QStringLiteral("会場のリーチとビンゴ"));
    auto* layout = new QVBoxLayout(this);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("roomCounts"));
    QFont large = m_counts->font();
    large.setPixelSize(large.pixelSize() > 0 ? large.pixelSize() * 2 : 26);
    large.setBold(true);
    m_counts->setFont(large);
    layout->addWidget(m_counts);
    layout->addWidget(new QLabel(QStringLiteral("ビンゴのカード（番号順）"), this));
    m_bingos = new QListWidget(this);
    m_bingos->setObjectName(QStringLiteral("roomBingos"));
    layout->addWidget(m_bingos, 1);
    m_next = new QLabel(this);
    m_next->setObjectName(QStringLiteral("roomNext"));
    layout->addWidget(m_next);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("roomNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    extras::closesLikeADialog(this, layout);
    resize(420, 480);
    connect(&room, &Room::changed, this, &RoomWindow::refresh);
    refresh();
}

RoomWindow* RoomWindow::open(Room& room, QWidget* parent) {
    auto* shown = parent->findChild<RoomWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) shown = new RoomWindow(room, parent);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

void RoomWindow::refresh() {
    m_counts->setText(reachText(m_room.reach()) + QStringLiteral(" ・ ") +
                      bingoText(m_room.bingo()));
    QStringList rows;
    QList<bool> confirmed;
    for (const Completed& card : m_room.bingos()) {
        confirmed << m_room.confirmed(card.number);
        rows << bingoRow(card, confirmed.last());
    }
    // Late in a game of many cards the list is long: it is made anew only when it changed.
    if (rows != m_rows) {
        m_rows = rows;
        m_bingos->clear();
        m_bingos->addItems(rows);
        for (int row = 0; row < rows.size(); ++row)
            if (confirmed[row]) m_bingos->item(row)->setForeground(kBingo);
    }
    m_next->setText(nextLine(m_room.likeliest()));
    m_note->setText(noteOf(m_room));
}

}  // namespace cards
