#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include "guests/server.h"

namespace game {
class Game;
}

// Runs the guests' server while 参加者用ページ is on, on a thread of its own, and hands it every
// change of the game. The game's thread only builds a small JSON now and then; a spinning ball
// is passed on a few times a second at most.
namespace guests {

class GuestService : public QObject {
    Q_OBJECT
public:
    explicit GuestService(game::Game& game, Limits limits = {});
    ~GuestService() override;

    bool isOn() const { return m_on; }
    // The addresses listened on; empty while off or when no port could be opened.
    const QList<QHostAddress>& addresses() const { return m_addresses; }
    quint16 port() const { return m_port; }
    // The addresses the port could not be opened on and what to do; empty when all are open.
    QString problem() const { return m_problem; }
    // The addresses phones can open, the one to give guests first; empty while nothing
    // listens on the hall's network.
    QStringList urls() const;
    QString url() const;
    // The address on this computer itself (loopback), empty while nothing listens.
    QString localUrl() const;

    // Where cards come from, for the server's thread.
    void setCards(int highest, GuestServer::CardMaker make, std::function<QString()> series);

signals:
    void statusChanged();
    // What the host should hear of the dealing of cards.
    void dealNoticed(const QList<guests::DealNotice>& notices);

private:
    void apply();
    void stopServer();
    void sendState();
    void sendBall();
    void sendDealing();
    void onListening(const QList<QHostAddress>& addresses, quint16 port, const QString& problem);

    game::Game& m_game;
    QThread m_thread;
    GuestServer* m_server;
    int m_maxClients;
    bool m_on = false;
    quint16 m_wantedPort = 0;
    QString m_code;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 0;
    QString m_problem;
    std::function<QString()> m_series;
    QTimer m_stateSoon;
    QTimer m_ballSoon;
};

}  // namespace guests
