#include "cards/checkwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "cards/audiencecard.h"
#include "cards/card.h"
#include "cards/confirmations.h"
#include "cards/drawn.h"
#include "cards/face.h"
#include "cards/series.h"
#include "cards/verdict.h"
#include "extras/closing.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "platform/fonts.h"

namespace cards {

CardView::CardView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 420);
}

// Only stores what to paint; update() asks for a paint event, which draws it later.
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
    // The same card reads differently under another pattern: the one in use is always in sight.
    m_shape = new QLabel(this);
    m_shape->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_shape);
    showPattern();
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
    addScreenButtons(layout);
    extras::closesLikeADialog(this, layout);
    resize(560, 820);

    connect(m_field, &QLineEdit::returnPressed, this, &CheckWindow::checkTyped);
    connect(game, &game::Game::numberSettled, this, &CheckWindow::follow);
    connect(game, &game::Game::numberTakenBack, this, &CheckWindow::follow);
    connect(game, &game::Game::newGame, this, &CheckWindow::follow);
    connect(&extras::notifier(), &extras::Notifier::changed, this, [this](const QString& key) {
        if (key.startsWith(QLatin1String("cards/"))) follow();
    });
}

// The card goes on the audience screen only when the host says so; Enter in the number field
// still checks the number typed.
void CheckWindow::addScreenButtons(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    m_show = new QPushButton(QStringLiteral("観客用画面に出す"), this);
    m_show->setEnabled(false);
    auto* takeOff = new QPushButton(QStringLiteral("画面から消す"), this);
    for (QPushButton* button : {m_show, takeOff}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);
    connect(m_show, &QPushButton::clicked, this, [this] {
        // Only a card that was handed out, checked against the draw as it stands now.
        if (m_card == 0 || !refresh()) return;
        m_game->stage().requestScreen();
        showOnAudience(m_game, m_card, series(), m_dealt, m_check);
    });
    connect(takeOff, &QPushButton::clicked, this, [this] { takeOffAudience(*m_game); });
}

// Keeps one check window to a game window: an existing one is brought forward, hidden or not, and
// a new one is made only when none is found. The old number is left selected, so typing replaces
// it.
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
    // Set before refresh(), which works on m_card. An unissued number stays here too.
    m_card = number;
    if (!refresh()) return;
    // A win is confirmed only by a typed check. A shown card that reaches bingo through follow()
    // is not confirmed until its number is entered again.
    if (m_check.bingo()) {
        m_confirmed = Confirmed{series(), m_card};
        confirmations().confirm(m_confirmed->series, m_confirmed->number);
    }
    // Sent for each issued card checked this way, with or without a bingo.
    emit checked(m_card, m_dealt, m_check);
}

// A confirmed card whose bingo is gone (a number taken back) no longer wins the next prize.
void CheckWindow::recheckConfirmed() {
    if (!m_confirmed) return;
    // Copied, because the reset below destroys the original before the withdrawal names the card.
    const Confirmed card = *m_confirmed;
    // The bingo is tested against the present draw and pattern, so a stricter pattern can withdraw
    // a card too. The series is compared first, as the same number in another series is another
    // card.
    if (card.series == series() && isIssued(card.series, card.number) &&
        cards::check(deal(card.series, card.number), drawnNumbers(*m_game), pattern()).bingo())
        return;
    m_confirmed.reset();
    confirmations().withdraw(card.series, card.number);
}

void CheckWindow::follow() {
    showPattern();
    refresh();
    recheckConfirmed();
}

void CheckWindow::showPattern() {
    m_shape->setText(QStringLiteral("ビンゴの形：%1").arg(patternName(pattern())));
}

bool CheckWindow::refresh() {
    if (m_card == 0) return false;
    const QString code = series();
    if (!isIssued(code, m_card)) {
        refuseUnprinted(code);
        return false;
    }
    m_dealt = deal(code, m_card);
    const QList<int> drawn = drawnNumbers(*m_game);
    m_check = cards::check(m_dealt, drawn, pattern());
    const Verdict verdict = verdictOf(m_check, drawn.size());
    m_headline->setText(verdict.headline);
    m_headline->setStyleSheet(m_check.bingo() ? QStringLiteral("color: #c81428;") : QString());
    m_detail->setText(
        QStringLiteral("%1（シリーズ %2）：%3").arg(cardLabel(m_card), code, verdict.detail));
    m_view->show(m_card, code, m_dealt, m_check);
    m_show->setEnabled(true);
    return true;
}

// The number stays, so the card shows once it counts as printed (another series taken into use).
void CheckWindow::refuseUnprinted(const QString& code) {
    m_headline->setText(notIssued());
    m_headline->setStyleSheet(QStringLiteral("color: #c81428; font-size: 26px;"));
    m_detail->setText(QStringLiteral("%1（シリーズ %2）：シリーズ %2 で印刷したのは %3 枚です。")
                          .arg(cardLabel(m_card), code)
                          .arg(printedCount(code)));
    m_view->clear();
    m_show->setEnabled(false);
}

void CheckWindow::refuse(const QString& why) {
    m_card = 0;
    m_headline->clear();
    m_detail->setText(why);
    m_view->clear();
    m_show->setEnabled(false);
}

}  // namespace cards
