#include "guests/hostclaims.h"

#include <QLabel>
#include <QTime>
#include <optional>
#include <utility>

#include "cards/audiencecard.h"
#include "cards/confirmations.h"
#include "extras/hub.h"
#include "game/game.h"
#include "platform/dialogs.h"

namespace guests {

namespace {

QList<int> numbersOut(const game::Game& game) {
    QList<int> numbers;
    for (const game::Drawn& drawn : game.drawn()) numbers << drawn.number;
    return numbers;
}

// Returns a copy, so it stays valid while the claims are changed. An order without a claim, such
// as 0, gives nothing.
std::optional<cards::Claim> claimOf(int order) {
    for (const cards::Claim& claim : cards::phonesNow().claims)
        if (claim.order == order) return claim;
    return std::nullopt;
}

QLabel* makeBadge() {
    auto* badge = new QLabel;
    badge->setObjectName(QStringLiteral("claimsBadge"));
    badge->setStyleSheet(
        QStringLiteral("background: #c81428; color: white; font-weight: bold; font-size: 18px;"
                       "border-radius: 8px; padding: 4px 12px;"));
    // Clicks go through the badge to what lies beneath it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return badge;
}

constexpr int kDealLines = 6;

QString dealLine(const DealNotice& notice) {
    const QString from = notice.from.toString();
    switch (notice.kind) {
        case DealNotice::RateReached:
            return QStringLiteral(
                "カードを求めるスマートフォンが多いため、配布を順番待ちにしています。");
        case DealNotice::CapNear:
            return QStringLiteral(
                       "スマートフォンに配ったカードが %1 枚になりました（上限 %2 "
                       "枚）。")
                .arg(notice.dealt)
                .arg(notice.cap);
        case DealNotice::AsksAgain:
            return QStringLiteral(
                       "%1 から何度もカードを求めています。不審なときは 拡張設定 → "
                       "カード で配布を止められます。")
                .arg(from);
        case DealNotice::HiddenPhones:
            return QStringLiteral(
                       "%1 から 1 台分の上限を超えてカードを求めています。会場のネット"
                       "ワークがスマートフォンを一つのアドレスに隠しているため、その"
                       "スマートフォンには配れません。")
                .arg(from);
    }
    return {};
}

}  // namespace

HostClaims::HostClaims(game::Game& game, ExtrasHub& hub)
    : QObject(&game), m_game(game), m_hub(hub), m_badge(makeBadge()) {
    m_hub.showInCorner(m_badge);
    // The changes of one moment (a crowd of phones dealt their cards) are shown once.
    m_followSoon.setSingleShot(true);
    m_followSoon.setInterval(0);
    connect(&m_followSoon, &QTimer::timeout, this, &HostClaims::follow);
    connect(&cards::phoneCards(), &cards::PhoneCards::changed, &m_followSoon,
            qOverload<>(&QTimer::start));
    connect(&cards::phoneCards(), &cards::PhoneCards::keepFailed, this, [this] {
        if (std::exchange(m_toldUnkept, true)) return;
        dialogs().message(QStringLiteral("cards-dealt.txt に書き込めません。スマートフォンのカード"
                                         "と申告は、このまま終了すると失われます。\nフォルダの書き"
                                         "込み権限と空き容量を確かめてください。"),
                          {});
    });
    // A new game starts with no claims; the phones keep their cards.
    connect(&game, &game::Game::newGame, this, [] { cards::clearClaims(); });
    connect(&game, &game::Game::numberTakenBack, this, &HostClaims::withdrawLostWin);
    connect(&game, &game::Game::prizeWon, this, [this] { m_confirmed = 0; });
    connect(&game, &game::Game::numberSettled, this, &HostClaims::changed);
    connect(&game, &game::Game::restored, this, &HostClaims::changed);
    connect(&game, &game::Game::numberTakenBack, this, &HostClaims::changed);
    connect(&game, &game::Game::fullScreenChanged, this, &HostClaims::follow);
    follow();
}

// Series, numbers and pattern are read once, so all rows are checked against the same state of the
// game.
QList<ClaimRow> HostClaims::rows() const {
    const cards::PhonesNow now = cards::phonesNow();
    const QList<int> out = numbersOut(m_game);
    const cards::Pattern pattern = cards::pattern();
    QList<ClaimRow> rows;
    for (const cards::Claim& claim : now.claims)
        rows << ClaimRow{claim, cards::check(cards::deal(now.series, claim.number), out, pattern)};
    return rows;
}

void HostClaims::show(int order) {
    if (const auto claim = claimOf(order)) cards::showCardOnAudience(m_game, claim->number);
}

void HostClaims::win(int order) {
    // Remembered only if the answer was accepted, for withdrawLostWin to check later.
    if (cards::answerClaim(order, cards::Claim::Answer::Won)) m_confirmed = order;
}

void HostClaims::refuse(int order) {
    cards::answerClaim(order, cards::Claim::Answer::Refused);
}

void HostClaims::noticeDealing(const QList<DealNotice>& notices) {
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss "));
    for (const DealNotice& notice : notices) m_dealLines << at + dealLine(notice);
    while (m_dealLines.size() > kDealLines) m_dealLines.removeFirst();
    m_dealUnseen = true;
    follow();
}

void HostClaims::dealLinesSeen() {
    if (!std::exchange(m_dealUnseen, false)) return;
    follow();
}

void HostClaims::follow() {
    m_waiting = 0;
    for (const cards::Claim& claim : cards::phonesNow().claims)
        m_waiting += claim.answer == cards::Claim::Answer::Open;
    QStringList notes;
    if (m_waiting) notes << QStringLiteral("申告 %1").arg(m_waiting);
    if (m_dealUnseen) notes << QStringLiteral("カードの配布に注意");
    const QString note = notes.join(QStringLiteral("・"));
    m_hub.setMenuNote(note);
    m_badge->setText(note);
    m_badge->setVisible(!note.isEmpty() && m_game.fullScreen());
    m_hub.showInCorner(m_badge);
    emit changed();
}

// The win not yet used by a prize, when a number taken back ended its bingo, waits for the
// host's answer again and no longer goes with the next prize.
void HostClaims::withdrawLostWin() {
    // With no win pending m_confirmed is 0, no claim is found and nothing happens. A win that
    // still has its bingo without the number taken back stays as it is.
    const std::optional<cards::Claim> claim = claimOf(m_confirmed);
    if (!claim || claim->answer != cards::Claim::Answer::Won) return;
    const QString series = cards::phonesNow().series;
    if (cards::check(cards::deal(series, claim->number), numbersOut(m_game), cards::pattern())
            .bingo())
        return;
    m_confirmed = 0;
    cards::confirmations().withdraw(series, claim->number);
    cards::answerClaim(claim->order, cards::Claim::Answer::Open);
}

}  // namespace guests
