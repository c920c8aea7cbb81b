#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>

#include "cards/columns.h"

class ExtrasHub;
namespace game {
class Game;
}

// Bingo cards for the game of 75 numbers: dealt from a series code, printed, and checked against
// the draw.
namespace cards {

// A card's numbers by row and column (B I N G O); the centre cell is 0, FREE.
using Card = std::array<std::array<int, 5>, 5>;

constexpr int kMaxCards = 9999;

// Card `number` (1..9999) of series `series`: the same card in every version of the program.
// Within a series no two of these cards are equal.
Card deal(const QString& series, int number);

// The series code in use (korimbo.ini "cards/series"), made at the first print when none; empty
// while there is none yet.
QString series();
// The code as it is kept (letters upper case, spaces around dropped), or empty when typed is no
// code: one to 16 of the letters A to Z and the digits 0 to 9.
QString seriesCode(const QString& typed);
// Stores code as the series in use; false (and nothing stored) when it is no code or korimbo.ini
// cannot be written.
bool setSeries(const QString& code);

// What was issued of a series: the cards printed, always from card 1 (korimbo.ini
// "cards/printed/CODE", the largest print recorded). A series printed before counts were kept has
// none, and all its cards count as printed.
bool printCounted(const QString& series);
int printedCount(const QString& series);
// Whether card number of series is one that was handed out; a check answers for no other.
bool isIssued(const QString& series, int number);
// The answer for any other.
QString notIssued();

// The lines of a card: 0 to 4 the rows from the top, 5 to 9 the columns B to O, 10 the diagonal
// from the top left, 11 the one from the top right.
constexpr int kLines = 12;
struct Cell {
    int row;
    int column;
};
std::array<Cell, 5> cellsOf(int line);

// What a card must fill for a bingo.
enum class Pattern { OneLine, TwoLines, Corners, Cross, Whole };
const QList<Pattern>& patterns();
// The pattern in use (korimbo.ini "cards/pattern"); one line when none is set.
Pattern pattern();
void setPattern(Pattern pattern);
// As korimbo.ini and the guests' page name it ("line", "two-lines", "corners", "x", "whole").
QString patternKey(Pattern pattern);
// As the operator reads it: 「2 列」, 「四隅」 ...
QString patternName(Pattern pattern);

// One way to a bingo under a pattern: the cells to fill, and the lines they make (none for the
// corners and the whole card).
struct Shape {
    QList<Cell> cells;
    QList<int> lines;
};
const QList<Shape>& shapesOf(Pattern pattern);
// The same shapes as the pages read them: for each, the [row, column] of its cells.
QJsonArray shapesJson(Pattern pattern);

// How the card stands against the drawn numbers (MainWin::p / clist order) under a pattern: the
// shapes filled, reach, the draw after which it first had a bingo (0 for none). FREE counts as
// marked.
struct Check {
    Pattern pattern = Pattern::OneLine;
    std::array<std::array<bool, 5>, 5> marked{};
    std::array<std::array<bool, 5>, 5> won{};  // the cells of the filled shapes
    QList<int> lines;                          // the lines of the filled shapes, in line order
    int reach = 0;                             // the shapes that need one number more
    QList<int> wanted;   // the numbers that would each give a bingo, ascending
    int bingoAfter = 0;  // 1 when the first draw already gave the bingo
    // No shape fills without a drawn number, so a bingo always came with some draw.
    bool bingo() const { return bingoAfter > 0; }
};
Check check(const Card& card, const QList<int>& drawnInOrder, Pattern pattern = Pattern::OneLine);

// Cards dealt to guests' phones, after the printed ones, each held by one phone with a secret
// token; kept with the claims of bingo made with them in cards-dealt.txt. A new series takes them
// back. Any thread may call these.
int dealtCount(const QString& series);
struct Dealt {
    int number = 0;    // 0 when none was dealt: refused says why
    QByteArray token;  // only the phone keeps it
    QString series;
    QString deck;
    QString refused;
};
// The next card of the series in use, for a phone.
Dealt dealToPhone();
// Whether token is the one card number of series was dealt with, compared in constant time.
bool holdsCard(const QString& series, int number, const QByteArray& token);
// The series in use, made now (with no card printed) when there is none: phones need no paper.
QString seriesForPhones();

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

// Shows card number of the series in use large on the audience screen, checked against the draw.
void showCardOnAudience(game::Game& game, int number);
// How the card stands, in one line for a list: 「ビンゴ（横 3 ― 34 個目の抽選）」 or
// 「まだビンゴではありません」.
QString bingoLine(const Check& check);
// The pattern a key of patternKey() names; one line for any other.
Pattern patternOfKey(const QString& key);

// "No. 0037（シリーズ K7QF）", as the winners' record names a card.
QString cardName(const QString& series, int number);

// The cards confirmed as winners, as they are: a check showed ビンゴ！. A confirmation is withdrawn
// when a number taken back or a change of series or pattern ends that bingo.
class Confirmations : public QObject {
    Q_OBJECT
public:
    void confirm(const QString& series, int number) { emit confirmed(cardName(series, number)); }
    void withdraw(const QString& series, int number) { emit withdrawn(cardName(series, number)); }
signals:
    void confirmed(const QString& card);
    void withdrawn(const QString& card);
};
Confirmations& confirmations();

void install(game::Game& game, ExtrasHub& hub);

}  // namespace cards
