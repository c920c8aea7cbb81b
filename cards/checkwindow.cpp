#include "cards/checkwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "cards/audiencecard.h"
#include "cards/face.h"
#include "cards/game.h"
#include "cards/verdict.h"
#include "extras/closing.h"
#include "game/game.h"
#include "platform/fonts.h"

namespace cards {

CardView::CardView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 420);
}

void CardView::show(int number, const QString& series, const Card& card, const Check& check) {
    m_shown = Shown{number, series, card, check};
    update();
}

void CardView::clear() {
    m_shown.reset();
    update();
}

void CardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_shown) return;
    paintCard(painter, QRectF(rect()).adjusted(8, 8, -8, -8), m_shown->card,
              {m_shown->number, m_shown->series, QString()}, &m_shown->check);
}

CheckWindow::CheckWindow(game::Game* game) : QWidget(game->window(), Qt::Window), m_game(game) {
    setWindowTitle(QStringLiteral("カードを確認"));
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("カード番号"), this));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("1〜%1 を入れて Enter").arg(kMaxCards));
    m_field->setMaxLength(16);
    entry->addWidget(m_field, 1);
    layout->addLayout(entry);
    m_headline = new QLabel(this);
    m_headline->setFont(osaka(40));
    m_headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_headline);
    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_detail);
    m_view = new CardView(this);
    layout->addWidget(m_view, 1);
    extras::closesLikeADialog(this, layout);
    resize(560, 820);

    connect(m_field, &QLineEdit::returnPressed, this, &CheckWindow::checkTyped);
    connect(game, &game::Game::numberSettled, this, &CheckWindow::refresh);
    connect(game, &game::Game::numberTakenBack, this, &CheckWindow::refresh);
    connect(game, &game::Game::newGame, this, &CheckWindow::refresh);
    connect(this, &CheckWindow::checked, this,
            [this](int number, const Card& card, const Check& check) {
                showOnAudience(m_game, number, series(), card, check);
            });
}

CheckWindow* CheckWindow::open(game::Game* game) {
    auto* shown = game->window()->findChild<CheckWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) shown = new CheckWindow(game);
    shown->show();
    shown->raise();
    shown->activateWindow();
    shown->m_field->setFocus();
    shown->m_field->selectAll();
    return shown;
}

void CheckWindow::checkTyped() {
    const int number = typedCardNumber(m_field->text());
    if (number == 0) return refuse(badCardNumber());
    if (series().isEmpty())
        return refuse(QStringLiteral("まだカードを印刷していません（シリーズ番号がありません）。"));
    m_card = number;
    refresh();
    emit checked(m_card, m_dealt, m_check);
}

void CheckWindow::refresh() {
    if (m_card == 0) return;
    const QString code = series();
    m_dealt = deal(code, m_card);
    const QList<int> drawn = drawnNumbers(*m_game);
    m_check = cards::check(m_dealt, drawn);
    const Verdict verdict = verdictOf(m_check, drawn.size());
    m_headline->setText(verdict.headline);
    m_headline->setStyleSheet(m_check.bingo() ? QStringLiteral("color: #c81428;") : QString());
    m_detail->setText(
        QStringLiteral("%1（シリーズ %2）: %3").arg(cardLabel(m_card), code, verdict.detail));
    m_view->show(m_card, code, m_dealt, m_check);
}

void CheckWindow::refuse(const QString& why) {
    m_card = 0;
    m_headline->clear();
    m_detail->setText(why);
    m_view->clear();
}

}  // namespace cards
