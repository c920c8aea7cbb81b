#include "guests/claimswindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cards/verdict.h"
#include "extras/closing.h"
#include "game/game.h"
#include "guests/hostclaims.h"

namespace guests {

namespace {

// The order of the columns: the texts in itemOf and the header labels must follow it.
enum Column { Order, Time, Card, Verified, Answer };
constexpr int kOrderRole = Qt::UserRole;
constexpr int kOpenRole = Qt::UserRole + 1;
constexpr int kBingoRole = Qt::UserRole + 2;

QString answerText(cards::Claim::Answer answer) {
    switch (answer) {
        case cards::Claim::Answer::Won:
            return QStringLiteral("当選");
        case cards::Claim::Answer::Refused:
            return QStringLiteral("却下");
        case cards::Claim::Answer::Open:
            break;
    }
    return QStringLiteral("未回答");
}

QTreeWidgetItem* itemOf(const ClaimRow& row) {
    const cards::Claim& claim = row.claim;
    auto* item = new QTreeWidgetItem(
        {QString::number(claim.order), claim.at.toString(QStringLiteral("HH:mm:ss")),
         QStringLiteral("No. %1").arg(claim.number, 4, 10, QLatin1Char('0')),
         cards::bingoLine(row.check), answerText(claim.answer)});
    item->setData(Order, kOrderRole, claim.order);
    item->setData(Order, kOpenRole, claim.answer == cards::Claim::Answer::Open);
    item->setData(Order, kBingoRole, row.check.bingo());
    item->setForeground(Verified,
                        row.check.bingo() ? QColor(0x1a, 0x7f, 0x37) : QColor(0xc8, 0x14, 0x28));
    return item;
}

}  // namespace

ClaimsWindow::ClaimsWindow(HostClaims& claims)
    : QWidget(claims.game().window(), Qt::Window), m_claims(claims) {
    setWindowTitle(QStringLiteral("申告一覧"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("claims"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("順番"), QStringLiteral("時刻"),
                             QStringLiteral("カード"), QStringLiteral("確認"),
                             QStringLiteral("回答")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(Verified, QHeaderView::Stretch);
    layout->addWidget(m_list, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("claimsNote"));
    layout->addWidget(m_note);
    m_dealNotes = new QLabel(this);
    m_dealNotes->setObjectName(QStringLiteral("dealNotes"));
    m_dealNotes->setWordWrap(true);
    m_dealNotes->setStyleSheet(QStringLiteral("color: #c81428;"));
    layout->addWidget(m_dealNotes);
    auto* buttons = new QHBoxLayout;
    m_show = new QPushButton(QStringLiteral("観客用画面に出す"), this);
    m_win = new QPushButton(QStringLiteral("当選にする"), this);
    m_refuse = new QPushButton(QStringLiteral("却下"), this);
    buttons->addWidget(m_show);
    buttons->addStretch();
    buttons->addWidget(m_win);
    buttons->addWidget(m_refuse);
    layout->addLayout(buttons);
    extras::closesLikeADialog(this, layout);
    resize(640, 420);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ClaimsWindow::followSelection);
    connect(m_show, &QPushButton::clicked, this, [this] { m_claims.show(selectedOrder()); });
    connect(m_win, &QPushButton::clicked, this, [this] { m_claims.win(selectedOrder()); });
    connect(m_refuse, &QPushButton::clicked, this, [this] { m_claims.refuse(selectedOrder()); });
    connect(&claims, &HostClaims::changed, this, &ClaimsWindow::refresh);
    refresh();
}

ClaimsWindow* ClaimsWindow::open(HostClaims& claims) {
    QWidget* main = claims.game().window();
    auto* shown = main->findChild<ClaimsWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) shown = new ClaimsWindow(claims);
    shown->show();
    shown->raise();
    shown->activateWindow();
    claims.dealLinesSeen();
    return shown;
}

// The selection stays on its claim while the list is made anew; with none, the first claim to
// answer is chosen.
void ClaimsWindow::refresh() {
    const int selected = selectedOrder();
    m_list->clear();
    const QList<ClaimRow> rows = m_claims.rows();
    QTreeWidgetItem* chosen = nullptr;
    for (const ClaimRow& row : rows) {
        QTreeWidgetItem* item = itemOf(row);
        m_list->addTopLevelItem(item);
        if (row.claim.order == selected) chosen = item;
    }
    if (!chosen) chosen = firstOpen();
    if (chosen) {
        chosen->setSelected(true);
        m_list->scrollToItem(chosen);
    }
    m_note->setText(rows.isEmpty() ? QStringLiteral("申告はまだありません。")
                                   : QStringLiteral("申告 %1 件（未回答 %2 件）")
                                         .arg(rows.size())
                                         .arg(m_claims.waiting()));
    m_dealNotes->setText(m_claims.dealLines().join('\n'));
    m_dealNotes->setVisible(!m_claims.dealLines().isEmpty());
    followSelection();
}

// Any claim can be shown, but only an unanswered one can be refused, and only an unanswered one
// with a bingo can win. HostClaims::win passes the order on as it is, so the bingo is asked for
// here.
void ClaimsWindow::followSelection() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    const bool open = item && item->data(Order, kOpenRole).toBool();
    const bool bingo = item && item->data(Order, kBingoRole).toBool();
    m_show->setEnabled(item);
    m_win->setEnabled(open && bingo);
    m_refuse->setEnabled(open);
}

QTreeWidgetItem* ClaimsWindow::firstOpen() const {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(Order, kOpenRole).toBool())
            return m_list->topLevelItem(i);
    return m_list->topLevelItem(0);
}

int ClaimsWindow::selectedOrder() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Order, kOrderRole).toInt();
}

}  // namespace guests
