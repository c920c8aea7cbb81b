#include "cards/dealt.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "cards/card.h"
#include "cards/confirmations.h"
#include "cards/dealtfile.h"
#include "cards/series.h"
#include "platform/files.h"

namespace cards {

namespace {

constexpr qint64 kReadLimit = 4 << 20;
constexpr int kTokenBytes = 16;

QString dealtPath() {
    return files::appChild(QStringLiteral("cards-dealt.txt"));
}

// Never through a link: what is in its place is neither read nor written over.
DealtState readFile(const QString& path) {
    // A missing file, a link or a failed read gives a fresh state with an empty series, which
    // loadIfMoved then compares with the series in use.
    const QFileInfo info(path);
    QStringList lines;
    if (info.isSymLink() || !info.isFile() || !files::readLines(path, lines, kReadLimit))
        return freshDealt({});
    return readDealt(lines);
}

// What of the file could not be used, for the host, as a saved game's losses are told.
QString lostWords(const DealtState& state) {
    QStringList lost;
    if (state.unreadable > 0) lost << QStringLiteral("読めない行 %1 行").arg(state.unreadable);
    if (state.unclaimable > 0)
        lost << QStringLiteral("申告できなくなったカード %1 枚").arg(state.unclaimable);
    if (lost.isEmpty()) return {};
    return QStringLiteral(
               "スマートフォンに配ったカードの記録（cards-dealt.txt）のうち、"
               "次のものは使えないため外しました：\n・") +
           lost.join(QStringLiteral("\n・"));
}

bool sameHash(const QByteArray& given, const QByteArray& kept) {
    // An empty kept hash belongs to a card whose hash was lost, and it must match nothing. The
    // loop below gathers the differences of all bytes instead of stopping at the first, so its
    // time does not show where they differ.
    if (given.size() != kept.size() || kept.isEmpty()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) difference |= uchar(given[i] ^ kept[i]);
    return difference == 0;
}

// 16 random bytes become 32 hex characters. The state keeps only a hash, so the token itself is
// handed out once, in dealToPhone's answer.
QByteArray newToken() {
    QByteArray bytes(kTokenBytes, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

// What is dealt in the folder, read at first use and again when the folder changes. Writes are
// made one at a time, and an older state never replaces a newer one.
class Store {
public:
    // Runs use on the state; the listeners hear of what it changed.
    template <typename F>
    auto with(F&& use) {
        std::unique_lock lock(m_mutex);
        loadIfMoved();
        const quint64 before = m_changes;
        const auto tell = [&] {
            const bool changed = m_changes != before;
            lock.unlock();
            if (changed) emit phoneCards().changed();
        };
        if constexpr (std::is_void_v<decltype(use(m_state))>) {
            use(m_state);
            tell();
        } else {
            auto result = use(m_state);
            tell();
            return result;
        }
    }
    QString takeLost() {
        std::lock_guard lock(m_mutex);
        loadIfMoved();
        return std::exchange(m_lost, {});
    }
    // Marks a change to write at the next keep().
    void changed() { ++m_changes; }

    enum class Kept { Nothing, Written, Failed };
    // The lines are copied under m_mutex but written without it, so the state stays usable during
    // a slow write. m_writing is taken before m_mutex and not the other way round, which avoids a
    // deadlock.
    Kept keep() {
        QStringList lines;
        QString path;
        quint64 changes = 0;
        {
            std::lock_guard lock(m_mutex);
            loadIfMoved();
            if (m_changes == m_kept) return Kept::Nothing;
            lines = dealtLines(m_state);
            path = m_path;
            changes = m_changes;
        }
        std::lock_guard writing(m_writing);
        {
            std::lock_guard lock(m_mutex);
            // Another thread may have written while this one waited. If states 5 and 6 were copied
            // and 6 was written first, m_kept is 6 and state 5 is dropped here.
            if (path != m_path || changes <= m_kept) return Kept::Nothing;
        }
        // m_kept stays as it was on failure, so the next keep() tries again.
        if (!files::writeLines(path, lines)) return Kept::Failed;
        files::syncFolder(path);
        std::lock_guard lock(m_mutex);
        // Only the copied count is marked as kept. Changes made during the write have a higher
        // count and wait for the next keep().
        if (path == m_path) m_kept = std::max(m_kept, changes);
        return Kept::Written;
    }

private:
    void loadIfMoved() {
        const QString path = dealtPath();
        if (path == m_path) return;
        m_path = path;
        m_state = readFile(path);
        m_lost = lostWords(m_state);
        m_changes = m_kept = 0;
        // Cards of a series no longer in use were taken back.
        const QString inUse = series();
        if (m_state.series == inUse) return;
        const bool held = !m_state.cards.isEmpty() || !m_state.claims.isEmpty();
        m_state = freshDealt(inUse);
        if (held) changed();
    }

    std::mutex m_mutex;
    std::mutex m_writing;
    QString m_path;
    QString m_lost;
    DealtState m_state;
    quint64 m_changes = 0;
    quint64 m_kept = 0;
};

Store& store() {
    static Store instance;
    return instance;
}

int highestDealt(const DealtState& state) {
    int highest = 0;
    for (const DealtCard& card : state.cards) highest = std::max(highest, card.number);
    return highest;
}

// The pointer leads into state.cards, so it holds only under the lock and until the list changes.
const DealtCard* dealtCard(const DealtState& state, int number) {
    for (const DealtCard& card : state.cards)
        if (card.number == number) return &card;
    return nullptr;
}

const char* cannotDeal(const DealtState& state) {
    if (state.series.isEmpty()) return "no-series";
    if (!printCounted(state.series)) return "not-counted";
    return "used-up";
}

// A card with an open or won claim may not claim again. One refused at 30 draws may claim at 31,
// but not again at 30.
bool mayClaim(const DealtState& state, int number, int draws) {
    return std::none_of(state.claims.begin(), state.claims.end(), [&](const Claim& claim) {
        return claim.number == number &&
               (claim.draws == draws || claim.answer != Claim::Answer::Refused);
    });
}

// Tells the listeners what the write did.
bool keepAndTell() {
    switch (store().keep()) {
        case Store::Kept::Written:
            emit phoneCards().kept();
            return true;
        case Store::Kept::Failed:
            emit phoneCards().keepFailed();
            // kept() follows a failed write as well, after keepFailed(); with nothing to write
            // neither is sent.
            emit phoneCards().kept();
            return false;
        case Store::Kept::Nothing:
            break;
    }
    return true;
}

}  // namespace

int dealtCount(const QString& series) {
    return store().with([&](const DealtState& state) {
        return state.series == series && !series.isEmpty() ? int(state.cards.size()) : 0;
    });
}

bool isDealt(const QString& series, int number) {
    return store().with([&](const DealtState& state) {
        return state.series == series && !series.isEmpty() && dealtCard(state, number);
    });
}

QList<int> dealtNumbers(const QString& series) {
    return store().with([&](const DealtState& state) {
        QList<int> numbers;
        if (state.series == series && !series.isEmpty())
            for (const DealtCard& card : state.cards) numbers << card.number;
        return numbers;
    });
}

Dealt dealToPhone() {
    return store().with([](DealtState& state) {
        Dealt dealt;
        dealt.series = state.series;
        dealt.deck = state.deck;
        const int next = state.series.isEmpty() || !printCounted(state.series)
                             ? kMaxCards + 1
                             : std::max(printedCount(state.series), highestDealt(state)) + 1;
        if (next > kMaxCards) {
            dealt.reason = cannotDeal(state);
            return dealt;
        }
        dealt.number = next;
        dealt.token = newToken();
        state.cards << DealtCard{next, tokenHash(state.salt, next, dealt.token)};
        store().changed();
        return dealt;
    });
}

void undeal(const QString& series, int number) {
    store().with([&](DealtState& state) {
        if (state.series != series) return;
        if (state.cards.removeIf([&](const DealtCard& card) { return card.number == number; }))
            store().changed();
    });
}

bool holdsCard(const QString& series, int number, const QByteArray& token) {
    return store().with([&](const DealtState& state) {
        const DealtCard* card = state.series == series ? dealtCard(state, number) : nullptr;
        // The hash is made whatever the card, so the time tells nothing of it.
        const QByteArray given = tokenHash(state.salt, number, token);
        return card && sameHash(given, card->hash);
    });
}

QString seriesForPhones() {
    const QString inUse = series();
    // A series already in use is kept. When a new one cannot be started, the empty code goes back
    // to the caller.
    if (!inUse.isEmpty() || !startNewSeries()) return inUse;
    return series();
}

QString dealtLost() {
    return store().takeLost();
}

// One pass under the lock, so the count and the claims belong to the same moment.
PhonesNow phonesNow() {
    return store().with([](const DealtState& state) {
        return PhonesNow{state.series, state.deck, int(state.cards.size()), state.claims};
    });
}

int addClaim(int number, int draws) {
    return store().with([&](DealtState& state) {
        if (!dealtCard(state, number) || !mayClaim(state, number, draws)) return 0;
        // Orders rise from 1, as the file's reader demands, which leaves 0 free to mean refused.
        const int order = state.claims.isEmpty() ? 1 : state.claims.last().order + 1;
        state.claims << Claim{order, number, draws, QDateTime::currentDateTime(),
                              Claim::Answer::Open};
        store().changed();
        return order;
    });
}

bool answerClaim(int order, Claim::Answer answer) {
    // Noted under the lock but confirmed after it, so whatever confirm() sets off can use the
    // store.
    std::optional<std::pair<QString, int>> won;
    const bool found = store().with([&](DealtState& state) {
        for (Claim& claim : state.claims) {
            // Giving a claim the answer it already has counts as not found, so it is neither
            // confirmed nor written twice.
            if (claim.order != order || claim.answer == answer) continue;
            claim.answer = answer;
            store().changed();
            if (answer == Claim::Answer::Won) won = {state.series, claim.number};
            return true;
        }
        return false;
    });
    if (!found) return false;
    if (won) confirmations().confirm(won->first, won->second);
    keepAndTell();
    return true;
}

void clearClaims() {
    const bool cleared = store().with([](DealtState& state) {
        if (state.claims.isEmpty()) return false;
        state.claims.clear();
        store().changed();
        return true;
    });
    if (cleared) keepAndTell();
}

bool keepDealt() {
    return keepAndTell();
}

// The argument is the series to go on with: a state of that series stays untouched, and any other
// is replaced by a fresh one.
void takeBackDealt(const QString& series) {
    store().with([&](DealtState& state) {
        if (state.series == series) return;
        const bool held = !state.cards.isEmpty() || !state.claims.isEmpty();
        state = freshDealt(series);
        if (held) store().changed();
    });
    keepAndTell();
}

PhoneCards& phoneCards() {
    static PhoneCards instance;
    return instance;
}

}  // namespace cards
