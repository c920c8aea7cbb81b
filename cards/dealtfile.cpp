#include "cards/dealtfile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSet>
#include <climits>
#include <optional>

#include "cards/card.h"
#include "cards/series.h"

namespace cards {

namespace {

const QString kHeader = QStringLiteral("korimbo-dealt 1");
constexpr int kSaltBytes = 32;
constexpr int kDeckBytes = 4;

QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// Lower-case hex of exactly bytes bytes, or empty.
QByteArray fromHex(const QString& text, int bytes) {
    // Length and characters are tested here because QByteArray::fromHex skips invalid characters
    // instead of failing. Four bytes need exactly 8 characters.
    if (text.size() != 2 * bytes) return {};
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    return QByteArray::fromHex(text.toLatin1());
}

bool readInt(const QString& field, int low, int high, int& value) {
    bool ok = false;
    value = field.toInt(&ok);
    // Comparing with the number written out again refuses other spellings, such as "007" or "+7".
    return ok && value >= low && value <= high && field == QString::number(value);
}

const char* answerWord(Claim::Answer answer) {
    switch (answer) {
        case Claim::Answer::Won:
            return "won";
        case Claim::Answer::Refused:
            return "refused";
        case Claim::Answer::Open:
            break;
    }
    return "open";
}

std::optional<Claim::Answer> answerOf(const QString& word) {
    // Goes through answerWord, so reading and writing share one list of words.
    for (const Claim::Answer answer :
         {Claim::Answer::Open, Claim::Answer::Won, Claim::Answer::Refused})
        if (word == QLatin1String(answerWord(answer))) return answer;
    return std::nullopt;
}

class Reader {
public:
    void line(const QString& line) {
        if (!read(line) && line != kHeader && !line.trimmed().isEmpty()) ++m_state.unreadable;
    }

    DealtState done() {
        if (m_state.deck.isEmpty()) m_state.deck = freshDealt({}).deck;
        if (m_state.salt.isEmpty()) {
            // Without its salt no hash can be checked: the cards stay dealt, but unclaimable.
            m_state.salt = randomBytes(kSaltBytes);
            for (DealtCard& card : m_state.cards) {
                if (!card.hash.isEmpty()) ++m_state.unclaimable;
                card.hash.clear();
            }
        }
        return m_state;
    }

private:
    bool read(const QString& line) {
        const QStringList parts = line.split(' ');
        const QString& key = parts.first();
        if (key == QLatin1String("series") && parts.size() == 2)
            m_state.series = seriesCode(parts[1]);
        else if (key == QLatin1String("deck") && parts.size() == 2 &&
                 !fromHex(parts[1], kDeckBytes).isEmpty())
            m_state.deck = parts[1];
        else if (key == QLatin1String("salt") && parts.size() == 2)
            m_state.salt = fromHex(parts[1], kSaltBytes);
        else if (key == QLatin1String("card") && parts.size() == 3)
            return card(parts);
        else if (key == QLatin1String("claim") && parts.size() == 6)
            return claim(parts);
        else
            return false;
        return true;
    }

    bool card(const QStringList& parts) {
        int number = 0;
        if (!readInt(parts[1], 1, kMaxCards, number) || m_numbers.contains(number)) return false;
        m_numbers.insert(number);
        m_state.cards << DealtCard{number, fromHex(parts[2], 32)};
        // "-" is written for a card already unclaimable.
        if (m_state.cards.last().hash.isEmpty() && parts[2] != QLatin1String("-"))
            ++m_state.unclaimable;
        return true;
    }

    bool claim(const QStringList& parts) {
        Claim claim;
        const QDateTime at = QDateTime::fromString(parts[4], Qt::ISODate);
        const std::optional<Claim::Answer> answer = answerOf(parts[5]);
        const int after = m_state.claims.isEmpty() ? 0 : m_state.claims.last().order;
        if (!readInt(parts[1], after + 1, INT_MAX, claim.order) ||
            !readInt(parts[2], 1, kMaxCards, claim.number) || !m_numbers.contains(claim.number) ||
            !readInt(parts[3], 1, INT_MAX, claim.draws) || !at.isValid() || !answer)
            return false;
        claim.at = at;
        claim.answer = *answer;
        m_state.claims << claim;
        return true;
    }

    DealtState m_state;
    QSet<int> m_numbers;
};

}  // namespace

DealtState freshDealt(const QString& series) {
    // The deck is kept as 8 hex characters and the salt as 32 raw bytes, the sizes Reader asks
    // for.
    return {series,
            QString::fromLatin1(randomBytes(kDeckBytes).toHex()),
            randomBytes(kSaltBytes),
            {},
            {}};
}

QStringList dealtLines(const DealtState& state) {
    QStringList lines{kHeader, QStringLiteral("series ") + state.series,
                      QStringLiteral("deck ") + state.deck,
                      QStringLiteral("salt ") + QString::fromLatin1(state.salt.toHex())};
    // A card without a hash is written with "-", which reads back as an empty hash, so the card
    // survives another round.
    for (const DealtCard& card : state.cards)
        lines << QStringLiteral("card %1 %2")
                     .arg(card.number)
                     .arg(card.hash.isEmpty() ? QStringLiteral("-")
                                              : QString::fromLatin1(card.hash.toHex()));
    for (const Claim& claim : state.claims)
        lines << QStringLiteral("claim %1 %2 %3 %4 %5")
                     .arg(claim.order)
                     .arg(claim.number)
                     .arg(claim.draws)
                     .arg(claim.at.toString(Qt::ISODate), QLatin1String(answerWord(claim.answer)));
    return lines;
}

DealtState readDealt(const QStringList& lines) {
    Reader reader;
    for (const QString& line : lines) reader.line(line);
    return reader.done();
}

QByteArray tokenHash(const QByteArray& salt, int number, const QByteArray& token) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    // The colon ends the number. Without it card 1 with token "23" and card 12 with token "3"
    // would hash the same text.
    hash.addData(QByteArray::number(number) + ':');
    hash.addData(token);
    return hash.result();
}

}  // namespace cards
