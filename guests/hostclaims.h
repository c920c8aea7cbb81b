#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "cards/card.h"
#include "cards/dealt.h"
#include "guests/dealing.h"

class ExtrasHub;
class QLabel;
namespace game {
class Game;
}

// The host's side of the phones' claims: the notice that some wait for an answer, which never
// stops the game (the ゲーム menu's title, and a badge in full screen), and the answers. The
// dealing's notices show the same way until the host opens 申告一覧, which lists them.
namespace guests {

// A claim as the host's list shows it: checked against the numbers out now.
struct ClaimRow {
    cards::Claim claim;
    cards::Check check;
};

class HostClaims : public QObject {
    Q_OBJECT
public:
    HostClaims(game::Game& game, ExtrasHub& hub);

    game::Game& game() const { return m_game; }
    QList<ClaimRow> rows() const;
    int waiting() const { return m_waiting; }
    // The claim's card large on the audience screen.
    void show(int order);
    void win(int order);
    void refuse(int order);
    // What the host heard of the dealing, a line each, the newest last.
    const QStringList& dealLines() const { return m_dealLines; }
    void noticeDealing(const QList<DealNotice>& notices);
    // The host has the lines before their eyes.
    void dealLinesSeen();

signals:
    // The claims, their answers or the numbers out changed.
    void changed();

private:
    void follow();
    void withdrawLostWin();

    game::Game& m_game;
    ExtrasHub& m_hub;
    QPointer<QLabel> m_badge;
    QTimer m_followSoon;
    int m_waiting = 0;
    int m_confirmed = 0;  // the win the next prize goes with
    bool m_toldUnkept = false;
    QStringList m_dealLines;
    bool m_dealUnseen = false;
};

}  // namespace guests
