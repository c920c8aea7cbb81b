#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "cards/dealt.h"

// cards-dealt.txt: the cards dealt to phones and the claims made with them, one line each.
//   korimbo-dealt 1
//   series K7QF
//   deck 3fa9c2d1                       (a new one at each take back)
//   salt <64 hex digits>
//   card 21 <64 hex digits>             (SHA-256 of the salt, the number, ':' and the token)
//   claim 1 21 34 2026-12-18T22:38:08 open   (order, card, numbers out, time, answer)
namespace cards {

struct DealtCard {
    int number = 0;
    QByteArray hash;  // empty when the file's was unsound: then no token matches
};

struct DealtState {
    QString series;
    QString deck;
    QByteArray salt;
    QList<DealtCard> cards;  // in dealing order
    QList<Claim> claims;     // in order of arrival
    // What reading the file had to leave out: lines it could not read, cards no token can claim.
    int unreadable = 0;
    int unclaimable = 0;
};

// A fresh state for series: nothing dealt, a new salt and deck.
DealtState freshDealt(const QString& series);
QStringList dealtLines(const DealtState& state);
// What is sound of lines; a state without a sound salt gets a new one.
DealtState readDealt(const QStringList& lines);

QByteArray tokenHash(const QByteArray& salt, int number, const QByteArray& token);

}  // namespace cards
