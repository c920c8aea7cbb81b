#include "cards/room.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

#include "cards/confirmations.h"
#include "cards/drawn.h"
#include "cards/hallcards.h"
#include "extras/extrasettings.h"
#include "game/game.h"

namespace cards {

namespace {

// Past this many numbers settled or taken back at once (a restore), every card is counted anew.
constexpr size_t kSteps = 2;
const QString kShownKey = QStringLiteral("cards/roomShown");

std::vector<int> drawnNow(const game::Game& game) {
    const QList<int> drawn = drawnNumbers(game);
    return std::vector<int>(drawn.begin(), drawn.end());
}

RoomCount countedAnew(const QString& series, const std::vector<int>& numbers, Pattern pattern,
                      const std::vector<int>& drawn) {
    std::vector<InPlay> cards;
    cards.reserve(numbers.size());
    for (const int number : numbers) cards.push_back({number, deal(series, number)});
    RoomCount count(std::move(cards), pattern);
    count.recount(drawn);
    return count;
}

}  // namespace

Room::Room(game::Game& game) : QObject(&game), m_game(game) {
    const auto follow = [this] {
        followCards();
        followDraw();
    };
    connect(&game, &game::Game::numberSettled, this, &Room::followDraw);
    connect(&game, &game::Game::numberTakenBack, this, &Room::followDraw);
    connect(&game, &game::Game::restored, this, follow);
    connect(&game, &game::Game::newGame, this, [this, follow] {
        m_confirmed.clear();
        follow();
    });
    // A change of the highest number comes with the board drawn anew.
    connect(&game, &game::Game::boardChanged, this, [this, follow] {
        if (m_game.max() != m_max) follow();
    });
    connect(&extras::notifier(), &extras::Notifier::changed, this, [follow](const QString& key) {
        if (key.startsWith(QLatin1String("cards/"))) follow();
    });
    connect(&phoneCards(), &PhoneCards::changed, this, follow);
    connect(&confirmations(), &Confirmations::confirmed, this, [this](const QString& card) {
        m_confirmed.insert(card);
        emit changed();
    });
    connect(&confirmations(), &Confirmations::withdrawn, this, [this](const QString& card) {
        m_confirmed.remove(card);
        emit changed();
    });
    follow();
}

bool Room::confirmed(int number) const {
    return m_confirmed.contains(cardName(m_series, number));
}

void Room::followCards() {
    m_max = m_game.max();
    const QString code = m_max == kGameMax ? cards::series() : QString();
    std::vector<int> numbers = cards::cardsInPlay(code);
    const Pattern now = pattern();
    if (code == m_series && numbers == m_numbers && now == m_pattern && m_asked > 0) return;
    if (code != m_series) m_confirmed.clear();
    m_series = code;
    m_numbers = std::move(numbers);
    m_pattern = now;
    countAnew();
}

void Room::followDraw() {
    if (counting()) return;
    const std::vector<int> drawn = drawnNow(m_game);
    if (drawn == m_count.drawn()) return;
    if (!stepTo(drawn)) return countAnew();
    counted();
}

// A winner confirmed stays marked only while its card is at ビンゴ.
void Room::counted() {
    QSet<QString> atBingo;
    for (const Completed& card : m_count.bingos()) atBingo.insert(cardName(m_series, card.number));
    m_confirmed.intersect(atBingo);
    emit changed();
}

bool Room::stepTo(const std::vector<int>& drawn) {
    const std::vector<int>& had = m_count.drawn();
    const size_t common = size_t(
        std::mismatch(had.begin(), had.end(), drawn.begin(), drawn.end()).first - had.begin());
    if ((had.size() - common) + (drawn.size() - common) > kSteps) return false;
    while (m_count.drawn().size() > common) m_count.takeBack();
    for (size_t next = common; next < drawn.size(); ++next) m_count.settle(drawn[next]);
    return true;
}

void Room::countAnew() {
    const quint64 asked = ++m_asked;
    ++m_counting;
    auto promise = std::make_shared<QPromise<RoomCount>>();
    auto* watcher = new QFutureWatcher<RoomCount>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, asked] {
        watcher->deleteLater();
        --m_counting;
        if (asked != m_asked) return;
        m_count = watcher->result();
        if (!stepTo(drawnNow(m_game))) return countAnew();
        counted();
    });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, series = m_series, numbers = m_numbers,
                                          pattern = m_pattern, drawn = drawnNow(m_game)] {
        promise->addResult(countedAnew(series, numbers, pattern, drawn));
        promise->finish();
    });
}

bool roomShown() {
    return extras::flag(kShownKey, false);
}

bool showRoom(bool on) {
    return extras::store(kShownKey, on);
}

QString reachText(int reach) {
    return QStringLiteral("リーチ %1 枚").arg(reach);
}

QString bingoText(int bingo) {
    return QStringLiteral("ビンゴ %1 枚").arg(bingo);
}

Room& roomOf(game::Game& game) {
    if (auto* room = game.findChild<Room*>(QString(), Qt::FindDirectChildrenOnly)) return *room;
    return *new Room(game);
}

}  // namespace cards
