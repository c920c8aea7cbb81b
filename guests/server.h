#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "guests/dealing.h"
#include "guests/ratelimit.h"
#include "guests/request.h"
#include "guests/routes.h"
#include "guests/slots.h"
#include "guests/updates.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

// The guests' web server: the page, its live channel (server-sent events) and the cards. It lives
// on a thread of its own; every method but the constructor runs there (queue calls to it). A
// guest's phone is outside input: every request, connection and queue is bounded, and a client
// that is slow or too many is dropped, never waited on.
namespace guests {

class Desk;

struct Limits {
    int maxClients = 10000;       // a hall of 3000 phones, their pages and cards, and room to spare
    int maxLivePerAddress = 4;    // a phone needs one or two; the code is on the hall's screen
    int headTimeoutMs = 5000;     // the whole request head must arrive within this
    int idleTimeoutMs = 15000;    // a connection kept open after an answer waits this for the next
    int pressedTimeoutMs = 1000;  // both, while nearly every connection is taken
    int closeTimeoutMs = 5000;    // a reply not taken within this is dropped
    qint64 maxBacklog =
        256 * 1024;           // a live client still this far behind at the next message is dropped
    int burst = 30;           // new connections one address may open at once
    int perSecond = 10;       // and then each second
    int wrongCodeBurst = 20;  // wrong access codes the whole server answers at once
    int wrongCodesPerSecond = 2;  // and then each second
    int heartbeatMs = 15000;      // a live channel hears at least this often that it still lives
    int rescanMs = 10000;         // how often the machine's addresses are looked at again
};

class GuestServer : public QObject {
    Q_OBJECT
public:
    using AddressSource = std::function<QList<QHostAddress>()>;
    using CardMaker = std::function<QByteArray(const QString& series, int number)>;
    using Clock = std::function<qint64()>;

    explicit GuestServer(Limits limits = {});
    ~GuestServer() override;

    // The highest card number and the JSON of one card of a series; no maker, no cards.
    void setCards(int highest, CardMaker make);
    void setClock(Clock now) { m_now = std::move(now); }
    // Admits no more connections than this at once (the files the process may open).
    void limitClients(int most);

    // Listens on port of every address the source gives, now and as addresses come and go.
    void start(AddressSource addresses, quint16 port, const QByteArray& code);
    // Closes every connection and every port.
    void stop();

    // The game as guests see it now: each live client hears what changed, each new one all of it.
    void publishState(View view);
    // What the ball shows, while it spins too.
    void publishBall(const BallView& ball);

    // How many cards phones may have in all, and whether dealing is stopped.
    void setDealing(int cap, bool stopped);

    // Drops the clients that overstayed their time; runs by itself twice a second.
    void sweep();
    int clientCount() const { return int(m_clients.size()); }
    int liveCount() const;

signals:
    // The addresses listened on (empty when none could be), and the host's message naming
    // those that could not be (empty when every one is open).
    void listening(const QList<QHostAddress>& addresses, quint16 port, const QString& problem);
    // What the host should hear of the dealing, a few times a minute at most.
    void dealNoticed(const QList<guests::DealNotice>& notices);

private:
    enum class Phase { Reading, Idle, Live, Closing, Answering };
    struct Client {
        Phase phase = Phase::Reading;
        qint64 since = 0;
        QByteArray head;
        QHostAddress from;
    };

    void rescan();
    void accept(QTcpServer* listener);
    bool admits(QTcpSocket* socket);
    int room() const { return std::min(m_limits.maxClients, m_room); }
    bool pressed() const { return 5 * m_clients.size() >= 4 * qsizetype(room()); }
    // Closes a connection of the address that holds the most, for a newcomer from from.
    bool makeRoom(const QHostAddress& from);
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, Client& client);
    void reply(QTcpSocket* socket, Client& client, const QByteArray& status,
               const QByteArray& type = {}, const QByteArray& body = {});
    // A GET answered 200, on a connection kept open for the next request when the phone wants it.
    void serve(QTcpSocket* socket, Client& client, const Request& request, const QByteArray& type,
               const QByteArray& body);
    // Sends a whole answer and waits for the connection's next request.
    void keepOpen(QTcpSocket* socket, Client& client, const QByteArray& answer);
    void goLive(QTcpSocket* socket, Client& client);
    // A deal or a claim, answered once its body is whole and what it changed is kept.
    void post(QTcpSocket* socket, Client& client, const Request& request, Route::Kind kind);
    // Serves the deals waiting when the rate next allows.
    void dealSoon();
    void broadcast(const QByteArray& frame);
    void drop(QTcpSocket* socket);
    void closeAll();

    Limits m_limits;
    int m_room = std::numeric_limits<int>::max();
    Clock m_now;
    RateLimit m_rate;
    TokenBucket m_wrongCodes;
    AddressSource m_addresses;
    quint16 m_port = 0;
    QByteArray m_code;
    QByteArray m_retiredCode;
    QString m_problem;
    QByteArray m_page;
    QByteArray m_keptPage;  // the page's whole answer on a connection kept open
    Updates m_updates;
    int m_highestCard = 0;
    CardMaker m_makeCard;
    Desk* m_desk;
    std::vector<std::unique_ptr<QTcpServer>> m_listeners;
    QHash<QTcpSocket*, Client> m_clients;
    QHash<QHostAddress, int> m_livePerAddress;
    Slots m_slots;
    QMultiHash<QHostAddress, QTcpSocket*> m_byAddress;
    std::unique_ptr<QTimer> m_sweeper;
    std::unique_ptr<QTimer> m_dealer;
    qint64 m_lastBeat = 0;
    qint64 m_lastScan = 0;
};

}  // namespace guests
