// Plays auto-stop spins on the real clock with the guests' page on while a crowd of phones on the
// loopback, each dealt a card, follows the live channel, then while 50 of them claim their bingo
// within one second, then while hostile clients attack the server. Reports how soon each settle
// reached every phone, how soon each claim was listed on the host's 申告一覧, how late the game's
// ticks came in each phase, and what every kind of hostile client got. Only 127.0.0.0/8 is used;
// the probe stops by itself.
#include <sys/resource.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "app/app.h"
#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "guests/claimswindow.h"
#include "guests/dealing.h"
#include "guests/guests.h"
#include "guests/hostclaims.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "recordingclock.h"
#include "stats.h"
#include "tests/support/extras.h"

namespace {

constexpr int kPhones = 500;
constexpr int kClaimants = 50;
constexpr int kClaimsWithinMs = 1000;
constexpr int kClaimSpins = 5;
constexpr int kPrinted = 100;
constexpr int kSpinsPerPhase = 15;
constexpr int kStopCount = 12;
constexpr int kPressDelayMs = 150;
constexpr int kProbeLimitMs = 420000;
constexpr int kCrowdWithinMs = 120000;
constexpr int kPageProbeEveryMs = 250;
constexpr int kPageWithinMs = 1000;
constexpr int kFlooders = 3000;
constexpr int kNoticeWithinMs = 10000;
constexpr int kAttackLimitMs = 15000;
const QByteArray code = "k7qfmn";
enum Phase { kQuiet, kCrowd, kClaims, kHostile, kCrowding, kPhases };
const char* phaseNames[kPhases] = {
    "server on, no phones", "500 phones, each dealt a card", "500 phones + 50 claims in one second",
    "500 phones + hostile clients", "500 phones + thousands of channels and deals"};
// While thousands of connections stay open the spins come slower, so that the game's numbers last.
constexpr int kCrowdedPressDelayMs = 2500;
constexpr int kHeldAttackMs = 10000;

// A source address of its own for each client, so one address's limit does not hide the others.
QHostAddress source(int block, int i) {
    // Index 0 gives 127.block.1.1, 249 gives 127.block.1.250 and 250 gives 127.block.2.1; the last
    // of 5,000 clients, 4999, gets 127.block.20.250.
    return QHostAddress(
        QStringLiteral("127.%1.%2.%3").arg(block).arg(1 + i / 250).arg(1 + i % 250));
}

// Binding before connecting is what fixes the source address. The call returns while the
// connection is still being made, so callers write from the connected signal. It has to run on the
// owner's thread, since the socket becomes its child.
QTcpSocket* dial(QObject* owner, const QHostAddress& from, quint16 port) {
    auto* socket = new QTcpSocket(owner);
    socket->bind(from);
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

// Reads the resident size from the VmRSS line, which the kernel gives in kB; 0 when the file or
// the line is not there.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// How many numbers are out after one message of the live channel; -1 when it does not tell.
int drawnCount(const QByteArray& message) {
    // The line break before "data: " keeps the match at the start of a line; the two together are
    // the 7 characters skipped below.
    const int data = message.indexOf("\ndata: ");
    if (data < 0) return -1;
    const QJsonObject json = QJsonDocument::fromJson(message.mid(data + 7)).object();
    if (message.startsWith("event: state\n")) return int(json["drawn"].toArray().size());
    // An update is counted from where it starts: at 12 with one number gives 13.
    if (message.startsWith("event: drawn\n"))
        return json["at"].toInt() + int(json["numbers"].toArray().size());
    if (message.startsWith("event: undo\n")) return json["count"].toInt();
    return -1;
}

// Phones that follow the live channel; each notes when it first heard each count of numbers.
class Crowd : public QObject {
public:
    // Each phone is dealt its card, then follows the live channel.
    void join(quint16 port, int count) {
        m_port = port;
        // All lists get their full size before the first request goes out. Replies then write to
        // their own slot, and ask() can hold a pointer into sent without a resize moving it.
        m_pending.resize(count);
        heard.resize(count);
        cards.resize(count);
        tokens.resize(count);
        sent.assign(count, 0);
        answered.assign(count, 0);
        answers.resize(count);
        for (int i = 0; i < count; ++i)
            ask(i, post("deal", "{}"), [this, i](const QByteArray& reply) {
                // The live channel is opened from the reply to the deal, so a phone that counts as
                // following already has its card and token stored.
                const QJsonObject card = QJsonDocument::fromJson(body(reply)).object();
                cards[i] = card["number"].toInt();
                tokens[i] = card["token"].toString();
                follow(i);
            });
    }
    // The phones claim their bingo, one after another within kClaimsWithinMs.
    void claim(const std::vector<int>& phones) {
        // Fifty phones within 1000 ms start 20 ms apart, the last at 980 ms. The index is copied
        // into the lambda because the list belongs to the caller and is gone when the timers fire.
        for (size_t k = 0; k < phones.size(); ++k)
            QTimer::singleShot(
                int(k) * kClaimsWithinMs / int(phones.size()), this, [this, i = phones[k]] {
                    const QJsonObject claim{{"card", cards[i]}, {"token", tokens[i]}};
                    ask(
                        i, post("claim", QJsonDocument(claim).toJson(QJsonDocument::Compact)),
                        [this, i](const QByteArray& reply) {
                            // Keeps just the status line, which reportClaims() compares with the
                            // one for success.
                            answers[i] = reply.left(reply.indexOf("\r\n"));
                            answered[i] = steadyMs();
                        },
                        &sent[i]);
                });
    }
    // Hangs up every phone, on the crowd's own thread.
    void leave() { qDeleteAll(findChildren<QTcpSocket*>()); }
    // Written on the crowd's thread and polled by waitForCrowd() on the main one, hence atomic.
    // Once it equals the number of phones, all cards are in place and no longer change.
    std::atomic<int> following{0};
    // By phone: the count of numbers out, and when the phone first heard it. The key -1 marks a
    // phone that has begun to follow.
    std::vector<std::map<int, double>> heard;
    std::vector<int> cards;
    std::vector<QString> tokens;
    std::vector<double> sent;      // when each claim was written
    std::vector<double> answered;  // when its answer came, once the claim was kept on disk
    std::vector<QByteArray> answers;

private:
    static QByteArray post(const QByteArray& what, const QByteArray& body) {
        return "POST /" + code + "/" + what +
               " HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static QByteArray body(const QByteArray& reply) {
        return reply.mid(reply.indexOf("\r\n\r\n") + 4);
    }
    // One request from phone i; done gets the whole reply once the server closes.
    void ask(int i, const QByteArray& request, std::function<void(const QByteArray&)> done,
             double* writtenAt = nullptr) {
        // The same source address serves phone i for its deal, its live channel and its claim.
        QTcpSocket* socket = dial(this, source(1, i), m_port);
        // The buffer outlives this call and is shared by the two handlers below; the disconnected
        // handler deletes it after passing the reply on.
        auto* reply = new QByteArray;
        connect(socket, &QTcpSocket::connected, socket, [socket, request, writtenAt] {
            // Noted once the connection stands, so a claim's time leaves out the connecting.
            if (writtenAt) *writtenAt = steadyMs();
            socket->write(request);
        });
        connect(socket, &QTcpSocket::readyRead, socket,
                [socket, reply] { *reply += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [socket, reply, done] {
            *reply += socket->readAll();
            done(*reply);
            delete reply;
            // Deferred, because this runs inside a signal of the same socket.
            socket->deleteLater();
        });
    }
    // Unlike ask(), this connection stays up; it ends when the server closes it or leave() deletes
    // the socket.
    void follow(int i) {
        QTcpSocket* socket = dial(this, source(1, i), m_port);
        connect(socket, &QTcpSocket::connected, socket,
                [socket] { socket->write("GET /" + code + "/live HTTP/1.1\r\n\r\n"); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, i] { read(socket, i); });
    }
    quint16 m_port = 0;
    void read(QTcpSocket* socket, int i) {
        // TCP may cut a message anywhere or join several, so the bytes are gathered per phone and
        // taken off up to each blank line; an unfinished tail waits for the next read.
        QByteArray& pending = m_pending[i];
        pending += socket->readAll();
        for (int end; (end = pending.indexOf("\n\n")) >= 0; pending.remove(0, end + 2)) {
            const int count = drawnCount(pending.left(end));
            if (count < 0) continue;
            // The first message that tells a count puts the -1 mark into the empty map and raises
            // following once. Real counts are zero or more here, so they cannot collide with the
            // mark.
            if (heard[i].empty() && heard[i].emplace(-1, 0).second) ++following;
            // emplace leaves an existing entry alone, so a count heard again, after an undo for
            // example, keeps its first time.
            heard[i].emplace(count, steadyMs());
        }
    }
    std::vector<QByteArray> m_pending;
};

struct Attack {
    const char* name;
    int connections;
    std::function<QByteArray(int)> payload;  // sent at once; empty sends nothing
    bool trickle = false;                    // the payload a byte each half second instead
    int perAddress = 1;                      // connections from each address
    bool refill = false;  // a connection the server closes is opened again at once
    bool held = false;    // its connections are meant to stay open (live channels, deals)
    bool probed = false;  // meanwhile a new phone from a fresh address asks for the page
    std::function<void()> before = [] {};  // on the program's thread, as it starts
    int limitMs = kAttackLimitMs;
};

struct Outcome {
    QMap<QByteArray, int> answers;  // status line → clients
    int cut = 0;                    // closed by the server without an answer
    int open = 0;                   // still open at the attack's limit
    int refills = 0;
    double lastCloseMs = 0;
    double tookMs = 0;
    long residentKb = 0;
    std::vector<double> pages;  // how soon each new phone had the whole page; -1 never
};

// Whether heard holds a whole answer: its head and as many bytes as it announced.
bool whole(const QByteArray& heard) {
    const qsizetype end = heard.indexOf("\r\n\r\n");
    const qsizetype length = heard.indexOf("Content-Length: ");
    if (end < 0 || length < 0 || length > end) return false;
    return heard.size() - end - 4 >= heard.mid(length + 16, 8).split('\r').first().toLongLong();
}

// New phones, each from an address of its own, ask for the page every 250 ms, on a thread of their
// own so that an attack's clients do not hold them up.
class PageProbes : public QObject {
public:
    explicit PageProbes(quint16 port) : m_port(port) {}
    void start() {
        m_pages.clear();
        m_asked.clear();
        m_timer = std::make_unique<QTimer>();
        connect(m_timer.get(), &QTimer::timeout, this, [this] { probe(); });
        m_timer->start(kPageProbeEveryMs);
    }
    // How soon each phone had the whole page, -1 for never; those asked within the last second
    // are left out.
    std::vector<double> stop() {
        m_timer.reset();
        std::vector<double> pages;
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i] >= 0 || steadyMs() - m_asked[i] > kPageWithinMs)
                pages.push_back(m_pages[i]);
        ++m_round;
        return pages;
    }

private:
    void probe() {
        const int k = m_count++;
        QTcpSocket* socket = dial(this, source(100 + k / 60000, k % 60000), m_port);
        const std::size_t slot = m_pages.size();
        m_pages.push_back(-1);
        m_asked.push_back(steadyMs());
        auto heard = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::connected, socket,
                [socket] { socket->write("GET /" + code + "/ HTTP/1.1\r\n\r\n"); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, heard, slot, round = m_round] {
            *heard += socket->readAll();
            if (!whole(*heard)) return;
            if (round == m_round) m_pages[slot] = steadyMs() - m_asked[slot];
            socket->abort();
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->deleteLater(); });
        QTimer::singleShot(2 * kPageWithinMs, socket, [socket] { socket->abort(); });
    }

    quint16 m_port;
    std::unique_ptr<QTimer> m_timer;
    std::vector<double> m_pages;
    std::vector<double> m_asked;
    int m_count = 0;
    int m_round = 0;
};

// Runs the attacks one after another on its own thread.
class Attacker : public QObject {
public:
    Attacker(quint16 port, std::vector<Attack> attacks, PageProbes& probes)
        : m_port(port), m_attacks(std::move(attacks)), m_probes(probes) {}
    void run() { next(); }
    std::vector<Outcome> outcomes;
    std::function<void()> done;

private:
    struct Client {
        QTcpSocket* socket;
        QByteArray heard;
        QByteArray left;
        bool closed = false;
    };

    void next() {
        if (outcomes.size() == m_attacks.size()) return done();
        const Attack& attack = m_attacks[outcomes.size()];
        QMetaObject::invokeMethod(qApp, attack.before, Qt::BlockingQueuedConnection);
        m_started = steadyMs();
        m_clients.assign(attack.connections, {});
        m_closed = 0;
        m_outcome = {};
        for (int i = 0; i < attack.connections; ++i) open(m_clients[i], i);
        if (attack.probed) QMetaObject::invokeMethod(&m_probes, [this] { m_probes.start(); });
        if (attack.trickle) {
            m_trickle = std::make_unique<QTimer>();
            connect(m_trickle.get(), &QTimer::timeout, this, [this] {
                for (Client& client : m_clients)
                    if (!client.closed && !client.left.isEmpty()) {
                        client.socket->write(client.left.left(1));
                        client.left.remove(0, 1);
                    }
            });
            m_trickle->start(500);
        }
        m_limit = std::make_unique<QTimer>();
        m_limit->setSingleShot(true);
        connect(m_limit.get(), &QTimer::timeout, this, [this] { finish(); });
        m_limit->start(attack.limitMs);
    }

    void open(Client& client, int i) {
        const Attack& attack = m_attacks[outcomes.size()];
        client.socket = dial(this, source(2 + int(outcomes.size()), i / attack.perAddress), m_port);
        client.left = attack.payload ? attack.payload(i) : QByteArray();
        QTcpSocket* socket = client.socket;
        if (!attack.trickle)
            connect(socket, &QTcpSocket::connected, socket,
                    [socket, &client] { socket->write(client.left); });
        connect(socket, &QTcpSocket::readyRead, this,
                [socket, &client] { client.heard += socket->readAll(); });
        const auto gone = [this, &client, i, socket] {
            if (client.socket != socket) return;
            if (!m_attacks[outcomes.size()].refill || !m_limit) return closed(client);
            ++m_outcome.refills;
            socket->disconnect(this);
            socket->deleteLater();
            open(client, i);
        };
        connect(socket, &QTcpSocket::disconnected, this, gone);
        connect(socket, &QTcpSocket::errorOccurred, this, gone);
    }

    void closed(Client& client) {
        if (client.closed) return;
        client.closed = true;
        m_lastClose = steadyMs();
        // The last close ends the attack ahead of its limit. Going through the event loop lets the
        // socket's signal return before finish() aborts and discards the sockets.
        if (++m_closed == int(m_clients.size())) QTimer::singleShot(0, this, [this] { finish(); });
    }

    void finish() {
        if (!m_limit) return;
        m_limit.reset();
        m_trickle.reset();
        Outcome outcome = std::move(m_outcome);
        outcome.tookMs = steadyMs() - m_started;
        if (m_attacks[outcomes.size()].probed)
            QMetaObject::invokeMethod(
                &m_probes, [&] { outcome.pages = m_probes.stop(); }, Qt::BlockingQueuedConnection);
        for (Client& client : m_clients) {
            client.heard += client.socket->readAll();
            if (!client.heard.isEmpty())
                ++outcome.answers[client.heard.left(client.heard.indexOf("\r\n"))];
            else if (client.closed)
                ++outcome.cut;
            else
                ++outcome.open;
            client.socket->disconnect(this);
            client.socket->abort();
            client.socket->deleteLater();
        }
        outcome.lastCloseMs = m_lastClose - m_started;
        outcome.residentKb = residentKb();
        outcomes.push_back(outcome);
        QTimer::singleShot(500, this, [this] { next(); });
    }

    quint16 m_port;
    std::vector<Attack> m_attacks;
    std::vector<Client> m_clients;
    int m_closed = 0;
    double m_started = 0;
    double m_lastClose = 0;
    std::unique_ptr<QTimer> m_limit;
    std::unique_ptr<QTimer> m_trickle;
    PageProbes& m_probes;
    Outcome m_outcome;
};

std::vector<Attack> attacks() {
    const QByteArray page = "/" + code + "/";
    const QList<QByteArray> traversals = {"/../def.txt",
                                          "/%2e%2e/def.txt",
                                          page + "../def.txt",
                                          page + "%2e%2e%2fdef.txt",
                                          page + "..%2f..%2fdef.txt",
                                          page + "card/../../def.txt"};
    return {
        {"wrong access code", 100,
         [](int) { return QByteArray("GET /zzzzzz/live HTTP/1.1\r\n\r\n"); }},
        {"path traversal (plain and encoded)", 120,
         [traversals](int i) {
             return "GET " + traversals[i % traversals.size()] + " HTTP/1.1\r\n\r\n";
         }},
        {"huge headers (1 MB)", 100,
         [page](int) {
             return "GET " + page + " HTTP/1.1\r\nCookie: " + QByteArray(1 << 20, 'x');
         }},
        {"binary garbage (4 kB)", 100,
         [](int i) {
             QRandomGenerator random(quint32(i + 1));
             QByteArray bytes(4096, '\0');
             for (char& byte : bytes) byte = char(random.bounded(256));
             return bytes;
         }},
        {"slowloris (a byte each 0.5 s)", 200,
         [page](int) { return "GET " + page + " HTTP/1.1\r\nX-Wait: " + QByteArray(200, 'a'); },
         true},
        {"5,000 connections at once, silent", 5000, {}},
        {.name = "5,000 live channels from 1,250 addresses",
         .connections = 5000,
         .payload = [page](int) { return "GET " + page + "live HTTP/1.1\r\n\r\n"; },
         .perAddress = 4,
         .held = true,
         .probed = true,
         .limitMs = kHeldAttackMs},
        {.name = "8,000 silent connections, each opened again once dropped",
         .connections = 8000,
         .payload = {},
         .refill = true,
         .held = true,
         .probed = true,
         .limitMs = kHeldAttackMs},
    };
}

QByteArray dealRequest() {
    return "POST /" + code +
           "/deal HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
}

class Probe : public QObject {
public:
    Probe(RecordingClock& clock, MainWin& window, quint16 port)
        : m_clock(clock), m_window(window), m_port(port) {
        m_clock.setAfterTick([this](const RecordingClock::Tick& tick) {
            if (tick.timer == &m_window.sTimer) m_lateness[m_phase].push_back(tick.came - tick.due);
        });
        connect(&window, &MainWin::numberSettled, this, [this](int, QColor, int position) {
            m_settled[position] = steadyMs();
            m_settlePhase[position] = m_phase;
            afterSettle();
        });
        m_crowdThread.start();
        m_attackThread.start();
        m_probeThread.start();
        m_pageProbes.moveToThread(&m_probeThread);
        m_crowd.moveToThread(&m_crowdThread);
        followClaims();
        press();
        QTimer::singleShot(kProbeLimitMs, this, [this] { finish("the probe ran out of time"); });
    }
    ~Probe() override {
        m_crowdThread.quit();
        m_attackThread.quit();
        m_probeThread.quit();
        m_crowdThread.wait();
        m_attackThread.wait();
        m_probeThread.wait();
    }
    int report();

private:
    bool reportClaims(double liveP99, double lateness);
    bool reportFloods(const std::vector<Outcome>& outcomes);
    void waitForCrowd() {
        if (m_crowd.following == kPhones) {
            m_crowdJoinedMs = steadyMs() - m_crowdAskedMs;
            return press();
        }
        if (steadyMs() - m_crowdAskedMs > kCrowdWithinMs)
            return finish("not every phone joined within 2 minutes");
        QTimer::singleShot(50, this, [this] { waitForCrowd(); });
    }
    void press() {
        QTimer::singleShot(m_phase == kCrowding ? kCrowdedPressDelayMs : kPressDelayMs, this,
                           [this] {
                               if (!m_finished) m_window.startBtn->click();
                           });
    }
    // Spins with the server on and nobody on it, then with the crowd, then with the attacks too.
    void afterSettle() {
        const int spins = int(m_settled.size());
        if (m_phase == kQuiet && spins == kSpinsPerPhase) {
            m_phase = kCrowd;
            m_crowdAskedMs = steadyMs();
            QMetaObject::invokeMethod(&m_crowd, [this] { m_crowd.join(m_port, kPhones); });
            return waitForCrowd();
        }
        if (m_phase == kCrowd && spins >= 2 * kSpinsPerPhase && startClaims()) {
            m_phase = kClaims;
            m_claimsFrom = spins;
        } else if (m_phase == kClaims && spins >= m_claimsFrom + kClaimSpins &&
                   (int(m_listed.size()) == kClaimants ||
                    spins >= m_claimsFrom + 4 * kClaimSpins)) {
            m_phase = kHostile;
            m_attacks = attacks();
            addDealFloods();
            m_attacker = std::make_unique<Attacker>(m_port, m_attacks, m_pageProbes);
            m_attacker->moveToThread(&m_attackThread);
            m_attacker->done = [this] { QMetaObject::invokeMethod(this, [this] { finish(); }); };
            QMetaObject::invokeMethod(m_attacker.get(), [this] { m_attacker->run(); });
        }
        // The game has 75 numbers: a new game starts before they run out.
        if (int(m_settled.size()) % 70 == 0) return finish("the numbers ran out");
        press();
    }
    // The host's 申告一覧 is open; a claim counts as listed once the list shows it, and a notice
    // of the dealing once a new line of it does.
    void followClaims() {
        auto* claims = gameOf(&m_window).findChild<guests::HostClaims*>();
        guests::ClaimsWindow::open(*claims);
        connect(claims, &guests::HostClaims::changed, this, [this, claims] {
            for (const cards::Claim& claim : cards::phonesNow().claims)
                m_listed.emplace(claim.number, steadyMs());
            const QStringList& lines = claims->dealLines();
            if (m_floodAt > 0 && m_noticedAt == 0 && !lines.isEmpty() &&
                lines.last() != m_lineBefore)
                m_noticedAt = steadyMs();
        });
    }
    // Thousands of live channels, silent connections and deals, a phase of their own: the deal
    // floods ask for a card from each of thousands of addresses, then once the host stopped
    // dealing.
    void addDealFloods() {
        for (Attack& attack : m_attacks)
            if (attack.held) attack.before = [this] { m_phase = kCrowding; };
        auto* claims = gameOf(&m_window).findChild<guests::HostClaims*>();
        Attack flood{.name = "deal flood: 3,000 addresses ask for a card each",
                     .connections = kFlooders,
                     .payload = [](int) { return dealRequest(); },
                     .held = true};
        flood.before = [this, claims] {
            m_phase = kCrowding;
            m_lineBefore = claims->dealLines().isEmpty() ? QString() : claims->dealLines().last();
            m_floodAt = steadyMs();
        };
        flood.limitMs = kHeldAttackMs + 2000;
        m_attacks.push_back(flood);
        flood.name = "deal flood once カードの配布を止める is on";
        flood.before = [this] {
            extras::store(QStringLiteral("cards/dealingStopped"), true);
            m_dealtWhenStopped = cards::phonesNow().dealt;
        };
        flood.limitMs = kHeldAttackMs / 2;
        m_attacks.push_back(flood);
    }
    // Fifty phones whose cards have a bingo claim it; false while fewer have one.
    bool startClaims() {
        QList<int> numbers;
        for (const game::Drawn& number : gameOf(&m_window).drawn()) numbers << number.number;
        std::vector<int> phones;
        for (int i = 0; i < kPhones && int(phones.size()) < kClaimants; ++i)
            if (cards::check(cards::deal(cards::series(), m_crowd.cards[i]), numbers).bingo())
                phones.push_back(i);
        if (int(phones.size()) < kClaimants) return false;
        QMetaObject::invokeMethod(&m_crowd, [this, phones] { m_crowd.claim(phones); });
        m_claimants = phones;
        return true;
    }
    void finish(const QString& why = {}) {
        if (m_finished) return;
        m_finished = true;
        m_failure = why;
        // Stragglers of the last settle get a moment to arrive.
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

    RecordingClock& m_clock;
    MainWin& m_window;
    quint16 m_port;
    QThread m_crowdThread;
    QThread m_attackThread;
    QThread m_probeThread;
    Crowd m_crowd;
    PageProbes m_pageProbes{m_port};
    std::unique_ptr<Attacker> m_attacker;
    std::map<int, double> m_settled;
    std::map<int, int> m_settlePhase;
    std::vector<double> m_lateness[kPhases];
    int m_phase = kQuiet;
    int m_claimsFrom = 0;
    std::vector<int> m_claimants;
    std::map<int, double> m_listed;  // card → when the host's list first showed its claim
    std::vector<Attack> m_attacks;
    double m_floodAt = 0;
    double m_noticedAt = 0;
    QString m_lineBefore;
    int m_dealtWhenStopped = -1;
    double m_crowdAskedMs = 0;
    double m_crowdJoinedMs = 0;
    bool m_finished = false;
    QString m_failure;
};

int Probe::report() {
    QMetaObject::invokeMethod(
        &m_crowd, [this] { m_crowd.leave(); }, Qt::BlockingQueuedConnection);
    m_crowdThread.quit();
    m_crowdThread.wait();
    m_attackThread.quit();
    m_attackThread.wait();
    std::vector<double> latency[kPhases];
    int missing[kPhases] = {}, settles[kPhases] = {};
    for (const auto& [position, at] : m_settled) {
        const int phase = m_settlePhase[position];
        ++settles[phase];
        if (phase == kQuiet) continue;
        for (const auto& phone : m_crowd.heard) {
            const auto heard = phone.find(position);
            if (heard == phone.end())
                ++missing[phase];
            else
                latency[phase].push_back(heard->second - at);
        }
    }
    bool met = m_failure.isEmpty();
    std::printf(
        "| guests' page, live channel | settles | missed | latency p50 | p90 | p99 | max "
        "| tick lateness median | p99 | max | met "
        "|\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int phase = 0; phase < kPhases; ++phase) {
        const std::vector<double>& late = m_lateness[phase];
        const std::vector<double>& took = latency[phase];
        const bool heardAll = phase == kQuiet || (!took.empty() && missing[phase] == 0);
        // With 5,000 more live channels on the same core each settle reaches them all before the
        // crowd's last phones: only the tick's lateness has a target then.
        const bool crowding = phase == kCrowding;
        const bool ok = settles[phase] > 0 && heardAll &&
                        (crowding || percentile(took, 0.99) <= 250) &&
                        percentile(late, 0.5) <= (crowding ? 0.5 : 1.0);
        met = met && ok;
        const auto ms = [&](double value) {
            return phase == kQuiet ? QStringLiteral("–")
                                   : QStringLiteral("%1 ms").arg(value, 0, 'f', 1);
        };
        std::printf("| %s | %d | %s | %s | %s | %s | %s | %.3f ms | %.3f ms | %.3f ms | %s |\n",
                    phaseNames[phase], settles[phase],
                    phase == kQuiet ? "–" : qPrintable(QString::number(missing[phase])),
                    qPrintable(ms(percentile(took, 0.5))), qPrintable(ms(percentile(took, 0.9))),
                    qPrintable(ms(percentile(took, 0.99))), qPrintable(ms(percentile(took, 1.0))),
                    percentile(late, 0.5), percentile(late, 0.99), percentile(late, 1.0),
                    ok ? "yes" : "NO");
    }
    std::printf(
        "\ntargets: every phone hears every settle, latency p99 ≤ 250 ms, tick lateness "
        "median ≤ 1 ms; with thousands of channels and deals only tick lateness median ≤ "
        "0.5 ms\n\n");
    met = reportClaims(percentile(latency[kCrowd], 0.99), percentile(m_lateness[kClaims], 0.5)) &&
          met;
    std::printf(
        "| hostile clients | connections | answers | closed unanswered | still open | all "
        "closed after | reopened | a new phone's page within 1 s | max | memory of the process "
        "(both ends) | met |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    const std::vector<Attack>& kinds = m_attacks;
    const std::vector<Outcome>& outcomes =
        m_attacker ? m_attacker->outcomes : std::vector<Outcome>{};
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        QStringList answers;
        for (auto it = o.answers.cbegin(); it != o.answers.cend(); ++it)
            answers << QStringLiteral("%1× %2").arg(it.value()).arg(QString::fromLatin1(it.key()));
        const auto quick = std::count_if(o.pages.begin(), o.pages.end(),
                                         [](double ms) { return ms >= 0 && ms <= kPageWithinMs; });
        const bool ok = kinds[i].held ? quick == qsizetype(o.pages.size())
                                      : o.open == 0 && !o.answers.contains("HTTP/1.1 200 OK");
        met = met && ok;
        std::printf(
            "| %s | %d | %s | %d | %d | %s | %d | %s | %s | %ld MB | %s |\n", kinds[i].name,
            kinds[i].connections, qPrintable(answers.join("; ")), o.cut, o.open,
            kinds[i].held ? qPrintable(QStringLiteral("–"))
                          : qPrintable(QStringLiteral("%1 ms").arg(o.lastCloseMs, 0, 'f', 0)),
            o.refills,
            kinds[i].probed ? qPrintable(QStringLiteral("%1 of %2").arg(quick).arg(o.pages.size()))
                            : "–",
            kinds[i].probed
                ? qPrintable(QStringLiteral("%1 ms").arg(percentile(o.pages, 1.0), 0, 'f', 1))
                : "–",
            o.residentKb / 1024, ok ? "yes" : "NO");
    }
    met = met && outcomes.size() == kinds.size();
    met = reportFloods(outcomes) && met;
    if (!m_failure.isEmpty()) std::printf("\nprobe stopped early: %s\n", qPrintable(m_failure));
    return met ? 0 : 1;
}

// What the deal floods got: no more cards than the whole server's rate allows, a notice to the
// host within 10 s, and none at all once dealing is stopped.
bool Probe::reportFloods(const std::vector<Outcome>& outcomes) {
    if (outcomes.size() != m_attacks.size()) return false;
    const Outcome& flood = outcomes[outcomes.size() - 2];
    const Outcome& stopped = outcomes.back();
    const guests::DealingLimits limits;
    const int got = flood.answers.value("HTTP/1.1 200 OK");
    const int allowed =
        limits.serverBurst + int(std::ceil(limits.serverPerSecond * flood.tookMs / 1000.0));
    const double noticed = m_noticedAt > 0 ? m_noticedAt - m_floodAt : -1;
    const bool floodOk = got <= allowed && noticed >= 0 && noticed <= kNoticeWithinMs;
    const int dealtSince = cards::phonesNow().dealt - m_dealtWhenStopped;
    const int gotStopped = stopped.answers.value("HTTP/1.1 200 OK");
    const bool stoppedOk = m_dealtWhenStopped >= 0 && dealtSince == 0 && gotStopped == 0;
    std::printf(
        "\n| deal floods | addresses | cards they got | the most the rate allows (%d at once + "
        "%d a second) | the host's notice after | cards dealt to anyone | met |\n"
        "|---|---|---|---|---|---|---|\n",
        limits.serverBurst, limits.serverPerSecond);
    std::printf("| one card each, for %.1f s | %d | %d | %d | %s | %d | %s |\n",
                flood.tookMs / 1000, kFlooders, got, allowed,
                noticed >= 0 ? qPrintable(QStringLiteral("%1 ms").arg(noticed, 0, 'f', 0)) : "none",
                got, floodOk ? "yes" : "NO");
    std::printf("| once カードの配布を止める is on | %d | %d | 0 | – | %d | %s |\n", kFlooders,
                gotStopped, dealtSince, stoppedOk ? "yes" : "NO");
    std::printf(
        "\n500 phones were dealt a card and followed the live channel %.1f s after they "
        "asked (target ≤ 120 s)\n\n",
        m_crowdJoinedMs / 1000);
    return floodOk && stoppedOk && m_crowdJoinedMs > 0 && m_crowdJoinedMs <= kCrowdWithinMs;
}

// How soon each claim was listed on the host's 申告一覧, from the moment its phone sent it, against
// the live channel's p99 with the same crowd in the same run.
bool Probe::reportClaims(double liveP99, double lateness) {
    std::vector<double> took, answered;
    int accepted = 0;
    for (const int i : m_claimants) {
        accepted += m_crowd.answers[i] == "HTTP/1.1 200 OK";
        // A claimant without an answer still has 0 in answered, but such a run already fails on
        // the count of accepted claims.
        answered.push_back(m_crowd.answered[i] - m_crowd.sent[i]);
        if (const auto listed = m_listed.find(m_crowd.cards[i]); listed != m_listed.end())
            took.push_back(listed->second - m_crowd.sent[i]);
    }
    const double p99 = percentile(took, 0.99);
    // The count of listed claims is tested because a missing one adds no time to took. Of the two
    // limits the tighter one holds: an anchor of 100 ms allows 200 ms, while one of 200 ms allows
    // 250 ms and not 400.
    const bool ok = int(took.size()) == kClaimants && accepted == kClaimants && p99 <= 250 &&
                    p99 <= 2 * liveP99 && lateness <= 1.0;
    std::printf(
        "| phones' claims | claims sent within 1 s | answered 200 | listed | listed after: p50 | "
        "p90 | p99 | max | live channel p99, 500 phones (anchor) | p99 / anchor | the phone's "
        "answer (kept on disk) p50 | p99 | tick lateness median | met "
        "|\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::printf(
        "| %d phones dealt, %d claim | %zu | %d | %zu | %.1f ms | %.1f ms | %.1f ms | %.1f ms "
        "| %.1f ms | %.2f | %.1f ms | %.1f ms | %.3f ms | %s |\n",
        kPhones, kClaimants, m_claimants.size(), accepted, took.size(), percentile(took, 0.5),
        percentile(took, 0.9), p99, percentile(took, 1.0), liveP99,
        liveP99 > 0 ? p99 / liveP99 : 0.0, percentile(answered, 0.5), percentile(answered, 0.99),
        lateness, ok ? "yes" : "NO");
    std::printf(
        "\ntargets: every claim listed, p99 ≤ 250 ms and ≤ 2 × the live channel's p99, tick "
        "lateness median ≤ 1 ms\n\n");
    return ok;
}

// Both ends of every connection live in this process.
void raiseFileLimit() {
    // The 5,000 silent connections take about 10,000 descriptors and the crowd's channels about
    // 1,000 more. The soft limit is raised to the hard one, as far as a process may go without
    // privileges; on failure it stays as it was.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

quint16 freePort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free one. The probe socket closes on return, which leaves the
    // port for the guests' server to take.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

int main(int argc, char** argv) {
    raiseFileLimit();
    App::registerFileTypes();
    App app(argc, argv);
    QTemporaryDir folder;
    files::setAppFolder(folder.path());
    RecordingClock clock;
    RealServices real(&clock);
    const quint16 port = freePort();
    extras::store(QStringLiteral("guests/port"), port);
    extras::store(QStringLiteral("guests/code"), QString::fromLatin1(code));
    extras::store(QStringLiteral("guests/on"), true);
    cards::setSeries(QStringLiteral("K7QF"));
    extras::store(QStringLiteral("cards/printed/K7QF"), kPrinted);
    // A head count high enough that only the rate holds the floods back.
    extras::store(QStringLiteral("cards/phoneCap"), cards::kMaxCards);

    MainWin* window = mainWin();
    window->sousa[1] = 0;
    window->sousa[2] = kStopCount;
    guests::install(gameOf(window), hubOf(window));
    window->show();
    int status = 1;
    {
        Probe probe(clock, *window, port);
        App::exec();
        status = probe.report();
    }
    if (hasMainWin()) delete mainWin();
    releaseMedia();
    return status;
}
