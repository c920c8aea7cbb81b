#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Cards dealt to guests' phones, after the printed ones, each held by one phone with a secret
// token; kept with the claims of bingo made with them in cards-dealt.txt. A new series takes them
// back. Any thread may call these.
namespace cards {

int dealtCount(const QString& series);
// Whether card number of series was dealt to a phone.
bool isDealt(const QString& series, int number);
// The numbers of the cards of series dealt to phones, in the order dealt.
QList<int> dealtNumbers(const QString& series);
struct Dealt {
    int number = 0;    // 0 when none was dealt: reason says why
    QByteArray token;  // only the phone keeps it
    QString series;
    QString deck;
    // "no-series", "not-counted" (a series printed before counts were kept) or "used-up" (every
    // number up to 9999)
    const char* reason = "";
};
// The next card of the series in use, for a phone.
Dealt dealToPhone();
// A card whose deal could not be written to cards-dealt.txt goes back: no phone holds it.
void undeal(const QString& series, int number);
// Whether token is the one card number of series was dealt with, compared in constant time.
bool holdsCard(const QString& series, int number, const QByteArray& token);
// The series in use, made now (with no card printed) when there is none: phones need no paper.
QString seriesForPhones();
// How many cards phones may be dealt of a series, the host's head count (korimbo.ini
// "cards/phoneCap"), and whether dealing is stopped ("cards/dealingStopped"); stopping takes
// back no card.
int phoneCap();
bool dealingStopped();
// Takes back the cards dealt to phones and their claims when series is no longer the one in use.
void takeBackDealt(const QString& series);

// A claim of bingo a phone made with its card.
struct Claim {
    enum class Answer { Open, Won, Refused };
    int order = 0;   // of arrival in this game, from 1
    int number = 0;  // the card
    int draws = 0;   // the numbers out when it came
    QDateTime at;
    Answer answer = Answer::Open;
    bool operator==(const Claim&) const = default;
};
// What the phones' cards stand at: the deck changes when the cards are taken back.
struct PhonesNow {
    QString series;
    QString deck;
    int dealt = 0;
    QList<Claim> claims;
};
PhonesNow phonesNow();
// What reading cards-dealt.txt had to leave out, in the host's words; told once, then empty.
QString dealtLost();
// Takes the claim of card number with draws numbers out: its order, or 0 when the card already
// claimed at this draw, or has a claim open or won.
int addClaim(int number, int draws);
// The host's answer; a win is confirmed as a check's ビンゴ！ is.
bool answerClaim(int order, Claim::Answer answer);
// A new game starts without claims.
void clearClaims();
// Writes what changed to cards-dealt.txt; false when it could not be (tried again at the next).
bool keepDealt();

class PhoneCards : public QObject {
    Q_OBJECT
signals:
    // After each change, on the thread that made it, before it is written.
    void changed();
    // After each change was written to cards-dealt.txt (or failed to be), on the thread that
    // wrote it.
    void kept();
    // The change lives on in memory, but a restart would lose it.
    void keepFailed();
};
PhoneCards& phoneCards();

}  // namespace cards
