#include <sys/resource.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>

#include "audience/audience.h"
#include "cards/card.h"
#include "cards/room.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/accesscode.h"
#include "guests/guests.h"
#include "guests/localnet.h"
#include "guests/ratelimit.h"
#include "guests/request.h"
#include "guests/routes.h"
#include "guests/server.h"
#include "guests/service.h"
#include "guests/slots.h"
#include "guests/updates.h"
#include "mainwin/mainwin.h"
#include "platform/shapes.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/spin.h"

using namespace guests;

namespace {

const QByteArray code = "abc234";

// A guest's phone on the loopback: it sends one request and keeps everything it hears.
class Phone {
public:
    Phone(quint16 port, const QByteArray& request,
          const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead,
                         [this] { heard += m_socket.readAll(); });
        m_socket.bind(from);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(2000);
        if (!request.isEmpty()) m_socket.write(request);
    }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // Whether the whole answer came, on a connection closed or kept open after it.
    bool answered() const {
        const qsizetype end = heard.indexOf("\r\n\r\n");
        const qsizetype length = heard.indexOf("Content-Length: ");
        if (closed() || end < 0 || length < 0) return closed();
        return heard.size() - end - 4 >= heard.mid(length + 16, 6).split('\r').first().toInt();
    }
    QTcpSocket& socket() { return m_socket; }
    QByteArray statusLine() const { return heard.left(heard.indexOf("\r\n")); }
    // The data of every event of one kind heard on a live channel.
    QList<QJsonObject> events(const QByteArray& kind = "state") const {
        QList<QJsonObject> found;
        QByteArray event;
        for (const QByteArray& line : heard.split('\n')) {
            if (line.startsWith("event: ")) event = line.mid(7);
            if (line.startsWith("data: ") && event == kind)
                found << QJsonDocument::fromJson(line.mid(6)).object();
        }
        return found;
    }
    // The game as a page that heard all of it shows it: the whole state with each change after it.
    QJsonObject game(qsizetype from = 0) const { return replay(heard.mid(from)); }
    QByteArray heard;

private:
    static QJsonObject replay(const QByteArray& heard);
    QTcpSocket m_socket;
};

QJsonObject Phone::replay(const QByteArray& heard) {
    QJsonObject game;
    QByteArray event;
    for (const QByteArray& line : heard.split('\n')) {
        if (line.startsWith("event: ")) event = line.mid(7);
        if (!line.startsWith("data: ")) continue;
        const QJsonObject data = QJsonDocument::fromJson(line.mid(6)).object();
        if (event == "state") game = data;
        if (event == "room") game["room"] = data;
        if (event == "change")
            for (auto it = data.begin(); it != data.end(); ++it) game[it.key()] = it.value();
        QJsonArray drawn = game["drawn"].toArray();
        if (event == "undo")
            while (drawn.size() > data["count"].toInt()) drawn.removeLast();
        if (event == "drawn" && data["at"].toInt() != drawn.size()) return {};
        if (event == "drawn")
            for (const QJsonValue& number : data["numbers"].toArray()) drawn.append(number);
        game["drawn"] = drawn;
    }
    return game;
}

// The loopback address of the i-th of many phones, each a guest of its own: 127.0.1.1 onwards.
QHostAddress phoneAddress(int i) {
    return QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250));
}

QByteArray get(const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The server on a thread of its own, on 127.0.0.1 only unless told, with a clock the test moves.
class RunningServer {
public:
    explicit RunningServer(Limits limits = {},
                           const QList<QHostAddress>& addresses = {QHostAddress::LocalHost},
                           quint16 wantedPort = 0)
        : server(new GuestServer(limits)) {
        server->setClock([this] { return now.load(); });
        server->setCards(9999, [](const QString& series, int number) {
            return QByteArray("{\"series\":\"") + series.toLatin1() +
                   "\",\"number\":" + QByteArray::number(number) + '}';
        });
        server->moveToThread(&thread);
        thread.start();
        QSignalSpy listening(server, &GuestServer::listening);
        call([&] { server->start([addresses] { return addresses; }, wantedPort, code); });
        if (!listening.isEmpty() || listening.wait(5000)) {
            open = listening[0][0].value<QList<QHostAddress>>();
            port = listening[0][1].value<quint16>();
            problem = listening[0][2].toString();
        }
    }
    ~RunningServer() {
        call([this] { server->stop(); });
        thread.quit();
        thread.wait();
        delete server;
    }
    template <typename F>
    void call(F&& job) {
        QMetaObject::invokeMethod(server, std::forward<F>(job), Qt::BlockingQueuedConnection);
    }
    int clients() {
        int count = 0;
        call([&] { count = server->clientCount(); });
        return count;
    }
    int live() {
        int count = 0;
        call([&] { count = server->liveCount(); });
        return count;
    }

    std::atomic<qint64> now{1000};
    QThread thread;
    GuestServer* server;
    QList<QHostAddress> open;
    quint16 port = 0;
    QString problem;
};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

bool connectable(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

// The main window with the guests' page switched on, and the page's path.
struct Hall {
    MainWin* window;
    quint16 port;
    QByteArray base;
};

Hall openWithGuests(Fixture& f) {
    const quint16 port = freePort();
    extras::store("guests/port", port);
    extras::store("guests/on", true);
    MainWin* w = f.open();
    guests::install(gameOf(w), hubOf(w));
    return {w, port, '/' + extras::text("guests/code").toLatin1() + '/'};
}

}  // namespace

class TestGuests : public QObject {
    Q_OBJECT
private slots:
    void requestHeads_data();
    void requestHeads();
    void routes_data();
    void routes();
    void localNetworks_data();
    void localNetworks();
    void rateLimitRefills();
    void givingWay_data();
    void givingWay();
    void theAddressHoldingTheMostGives_data();
    void theAddressHoldingTheMostGives();
    void aFullServerMakesRoomForANewcomer();
    void aFullServerHurriesTheSilent_data();
    void aFullServerHurriesTheSilent();
    void accessCodeIsKept();
    void answers_data();
    void answers();
    void keepAlive_data();
    void keepAlive();
    void wrongCodesAreAnsweredSlowlyForTheWholeServer();
    void liveChannelStartsWithTheWholeState();
    void slowAndSilentClientsAreDropped();
    void clientsBeyondTheLimitAreRefused();
    void aClientThatFallsBehindIsDropped();
    void oneAddressHoldsAFewLiveChannels();
    void aHallOfThreeThousandPhones();
    void switchingOnMakesRoomForTheHallsFiles();
    void aPortHalfTakenIsReported_data();
    void aPortHalfTakenIsReported();
    void theSettingsPageNamesTheAddressesNotOpened();
    void offOpensNoPort();
    void gameEventsReachTheGuests();
    void theRoomsCountsReachTheGuests();
    void afterAPrizeDrawTheBallShowsThePrize();
    void theOpeningIsSentOnce_data();
    void theOpeningIsSentOnce();
    void aSettleSendsOnlyWhatChanged_data();
    void aSettleSendsOnlyWhatChanged();
    void settingsPageSwitchesAndShowsTheAddress();
    void renewingTheCodeAsksFirst_data();
    void renewingTheCodeAsksFirst();
    void audienceSeesTheInvitationUntilTheFirstNumber();
    void cardsOfTheGame_data();
    void cardsOfTheGame();
};

void TestGuests::requestHeads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("head");
    QTest::addColumn<QByteArray>("target");
    const auto row = [](const char* name, const QByteArray& bytes, Head head,
                        const QByteArray& target = {}) {
        QTest::newRow(name) << bytes << int(head) << target;
    };
    row("get", "GET /abc/ HTTP/1.1\r\nHost: x\r\nAccept: */*\r\n\r\n", Head::Complete, "/abc/");
    row("http 1.0 without headers", "GET / HTTP/1.0\r\n\r\n", Head::Complete, "/");
    row("half a head", "GET /abc/ HTTP/1.1\r\nHost:", Head::Incomplete);
    row("nothing yet", "", Head::Incomplete);
    row("binary garbage", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n", 14),
        Head::Malformed);
    row("binary garbage without an end", QByteArray("\x00\x01\x02GET", 6), Head::Malformed);
    row("a wrong first line without an end", "GET /\r\nHost: x", Head::Malformed);
    row("no version", "GET /\r\n\r\n", Head::Malformed);
    row("http 2", "GET / HTTP/2.0\r\n\r\n", Head::Malformed);
    row("space in target", "GET /a b HTTP/1.1\r\n\r\n", Head::Malformed);
    row("header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", Head::Malformed);
    row("bare line feed", "GET / HTTP/1.1\nHost: x\r\n\r\n", Head::Malformed);
    row("bare line feeds only", "GET / HTTP/1.1\nHost: x\n\n", Head::Malformed);
    row("a first line ended by a bare line feed", "GET / HTTP/1.1\n", Head::Malformed);
    row("a bare line feed after a header", "GET / HTTP/1.1\r\nHost: x\n", Head::Malformed);
    row("bare carriage returns", "GET / HTTP/1.1\rHost: x\r\r", Head::Malformed);
    row("a line end split between packets", "GET / HTTP/1.1\r", Head::Incomplete);
    row("control character in value", "GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n", Head::Malformed);
    row("huge header", "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n",
        Head::TooLarge);
    row("huge header not finished", "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a'),
        Head::TooLarge);
    row("too many headers", "GET / HTTP/1.1\r\n" + QByteArray("X: 1\r\n").repeated(70) + "\r\n",
        Head::TooLarge);
}

void TestGuests::requestHeads() {
    // A request head is read only when whole, well formed and within its size and line limits.
    QFETCH(QByteArray, bytes);
    QFETCH(int, head);
    QFETCH(QByteArray, target);
    Request request;
    QCOMPARE(int(readHead(bytes, request)), head);
    if (head == int(Head::Complete)) QCOMPARE(request.target, target);
}

void TestGuests::routes_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("card");
    QTest::addColumn<QByteArray>("code");
    const auto row = [](const char* name, const QByteArray& method, const QByteArray& target,
                        Route::Kind kind, int card = 0, const QByteArray& code = ::code) {
        QTest::newRow(name) << method << target << int(kind) << card << code;
    };
    const QByteArray eight = "k7qfmn2x";
    row("page", "GET", "/abc234/", Route::Page);
    row("page with a query", "GET", "/abc234/?from=qr", Route::Page);
    row("live", "GET", "/abc234/live", Route::Live);
    row("card", "GET", "/abc234/card/37", Route::Card, 37);
    row("highest card", "GET", "/abc234/card/9999", Route::Card, 9999);
    row("card 0", "GET", "/abc234/card/0", Route::NotFound);
    row("card past the highest", "GET", "/abc234/card/10000", Route::NotFound);
    row("card with a leading zero", "GET", "/abc234/card/037", Route::NotFound);
    row("card that is no number", "GET", "/abc234/card/-1", Route::NotFound);
    row("root", "GET", "/", Route::NotFound);
    row("wrong code", "GET", "/abc235/", Route::WrongCode);
    row("wrong code, live", "GET", "/abc235/live", Route::WrongCode);
    row("a code of eight letters", "GET", "/k7qfmn2x/live", Route::Live, 0, eight);
    row("its first six letters", "GET", "/k7qfmn/", Route::WrongCode, 0, eight);
    row("its last letter wrong", "GET", "/k7qfmn2y/", Route::WrongCode, 0, eight);
    row("eight letters for a code of six", "GET", "/abc234xy/", Route::WrongCode);
    row("nine letters", "GET", "/k7qfmn2xy/", Route::NotFound, 0, eight);
    row("no code at all", "GET", "/favicon.ico", Route::NotFound);
    row("the code it replaced", "GET", "/hjkm23/live", Route::Retired);
    row("code without its slash", "GET", "/abc234", Route::NotFound);
    row("code in other case", "GET", "/ABC234/", Route::NotFound);
    row("traversal", "GET", "/../def.txt", Route::NotFound);
    row("traversal after the code", "GET", "/abc234/../def.txt", Route::NotFound);
    row("encoded traversal", "GET", "/abc234/%2e%2e/def.txt", Route::NotFound);
    row("encoded slash", "GET", "/abc234/..%2fdef.txt", Route::NotFound);
    row("absolute form", "GET", "http://x/abc234/", Route::NotFound);
    row("post", "POST", "/abc234/live", Route::Forbidden);
    row("head", "HEAD", "/abc234/", Route::Forbidden);
    row("options", "OPTIONS", "*", Route::Forbidden);
}

void TestGuests::routes() {
    // Only a GET of the page, the live channel or a card behind the code is served; the target is
    // compared as sent, never decoded into a path. A target that guesses a code (letters of a
    // code, six or eight of them) is a wrong code; the code the current one replaced is gone.
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, kind);
    QFETCH(int, card);
    QFETCH(QByteArray, code);
    Request request{method, target, "HTTP/1.1", {}};
    const Route got = route(request, code, 9999, "hjkm23");
    QCOMPARE(int(got.kind), kind);
    QCOMPARE(got.card, card);
}

void TestGuests::localNetworks_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("phones");
    struct Row {
        const char* address;
        bool local;
        bool phones;  // shown to guests when listened on
    };
    const Row rows[] = {
        {"127.0.0.1", true, false},       {"127.8.9.10", true, false},
        {"10.1.2.3", true, true},         {"172.16.0.1", true, true},
        {"172.31.255.254", true, true},   {"172.32.0.1", false, true},
        {"192.168.1.20", true, true},     {"192.169.1.20", false, true},
        {"169.254.7.7", true, true},      {"8.8.8.8", false, true},
        {"100.64.0.1", false, true},      {"::1", true, false},
        {"fe80::1", true, false},         {"fd12:3456::1", true, true},
        {"2001:db8::1", false, true},     {"::ffff:192.168.1.2", true, true},
        {"::ffff:8.8.8.8", false, true},  {"0.0.0.0", false, true},
        {"255.255.255.255", false, true},
    };
    for (const Row& row : rows)
        QTest::newRow(row.address) << QString(row.address) << row.local << row.phones;
}

void TestGuests::localNetworks() {
    // Guests come from, and the server listens on, loopback, private and link-local addresses;
    // guests are given the ones a phone's browser can open, IPv4 first.
    QFETCH(QString, address);
    QFETCH(bool, local);
    QFETCH(bool, phones);
    QCOMPARE(isLocalNetwork(QHostAddress(address)), local);
    QCOMPARE(reachesPhones(QHostAddress(address)), phones);
    for (const QHostAddress& listened : localAddresses()) QVERIFY(isLocalNetwork(listened));
    const QList<QHostAddress> listening = {QHostAddress("::1"), QHostAddress("fd00::2"),
                                           QHostAddress("fe80::1"), QHostAddress("127.0.0.1"),
                                           QHostAddress("192.168.1.20")};
    QCOMPARE(phoneAddresses(listening),
             (QList<QHostAddress>{QHostAddress("192.168.1.20"), QHostAddress("fd00::2")}));
}

void TestGuests::rateLimitRefills() {
    // One address may open its burst at once, then a few a second; other addresses are not held up.
    RateLimit limit(3, 2);
    const QHostAddress phone("192.168.1.20"), other("192.168.1.21");
    for (int i = 0; i < 3; ++i) QVERIFY(limit.admit(phone, 0));
    QVERIFY(!limit.admit(phone, 0));
    QVERIFY(limit.admit(other, 0));
    QVERIFY(!limit.admit(phone, 400));
    QVERIFY(limit.admit(phone, 500));
    QVERIFY(!limit.admit(phone, 500));
    for (int i = 0; i < 3; ++i) QVERIFY(limit.admit(phone, 60000));
    TokenBucket bucket(2, 4, 0);
    QCOMPARE(bucket.nextMs(0), 0);
    QVERIFY(bucket.take(0) && bucket.take(0));
    QCOMPARE(bucket.nextMs(0), 250);
    QCOMPARE(bucket.nextMs(100), 250);
    QCOMPARE(bucket.nextMs(300), 300);
}

void TestGuests::givingWay_data() {
    QTest::addColumn<QString>("held");  // each connection: what it does and since when
    QTest::addColumn<int>("chosen");
    QTest::newRow("the oldest silent one") << "live@1 silent@5 silent@3 live@0" << 2;
    QTest::newRow("one closing before the silent") << "silent@1 closing@9" << 1;
    QTest::newRow("the oldest live channel when none is silent") << "live@4 live@2 live@7" << 1;
    QTest::newRow("never one being answered") << "answering@0 live@8" << 1;
    QTest::newRow("none when all are being answered") << "answering@0 answering@1" << -1;
    QTest::newRow("none when it holds none") << "" << -1;
}

void TestGuests::givingWay() {
    // Of an address's connections, one closing gives way first, then the oldest silent one,
    // then the oldest live channel; a deal or claim waiting for its answer never does.
    QFETCH(QString, held);
    QFETCH(int, chosen);
    const QHash<QString, Holding> kinds = {{"closing", Holding::Closing},
                                           {"silent", Holding::Silent},
                                           {"live", Holding::Live},
                                           {"answering", Holding::Answering}};
    QList<Held> connections;
    for (const QString& one : held.split(' ', Qt::SkipEmptyParts))
        connections << Held{kinds[one.section('@', 0, 0)], one.section('@', 1).toLongLong()};
    QCOMPARE(guests::givingWay(connections), chosen);
}

void TestGuests::theAddressHoldingTheMostGives_data() {
    QTest::addColumn<QString>("steps");  // +address takes a connection, -address gives one up
    QTest::addColumn<QString>("newcomer");
    QTest::addColumn<QString>("giver");  // empty: nobody gives way, the newcomer is refused
    QTest::newRow("a new address, one holding three") << "+10.0.0.1 +10.0.0.2 +10.0.0.2 +10.0.0.2"
                                                      << "10.0.0.9"
                                                      << "10.0.0.2";
    QTest::newRow("every address holds one") << "+10.0.0.1 +10.0.0.2"
                                             << "10.0.0.9"
                                             << "";
    QTest::newRow("a newcomer holding one already, another two") << "+10.0.0.1 +10.0.0.1 +10.0.0.9"
                                                                 << "10.0.0.9"
                                                                 << "";
    QTest::newRow("a newcomer holding one already, another three")
        << "+10.0.0.1 +10.0.0.1 +10.0.0.1 +10.0.0.9"
        << "10.0.0.9"
        << "10.0.0.1";
    QTest::newRow("the most after some were given up")
        << "+10.0.0.1 +10.0.0.1 +10.0.0.1 +10.0.0.2 +10.0.0.2 -10.0.0.1 -10.0.0.1"
        << "10.0.0.9"
        << "10.0.0.2";
    QTest::newRow("nobody after all were given up")
        << "+10.0.0.1 +10.0.0.1 -10.0.0.1 -10.0.0.1 -10.0.0.1"
        << "10.0.0.9"
        << "";
    QTest::newRow("IPv6: each address of one /64 on its own") << "+fd00:1::1 +fd00:1::1 +fd00:1::2"
                                                              << "fd00:1::3"
                                                              << "fd00:1::1";
    QTest::newRow("IPv6: one /64 with one each") << "+fd00:1::1 +fd00:1::2 +fd00:1::3"
                                                 << "fd00:1::4"
                                                 << "";
    QTest::newRow("IPv6 beside IPv4") << "+192.168.1.5 +fe80::1 +fe80::1"
                                      << "192.168.1.6"
                                      << "fe80::1";
}

void TestGuests::theAddressHoldingTheMostGives() {
    // When every connection is taken, the address that holds the most gives one up to a
    // newcomer, as long as that leaves it no fewer than the newcomer; each IPv6 address counts
    // on its own, as phones of one network share its prefix.
    QFETCH(QString, steps);
    QFETCH(QString, newcomer);
    QFETCH(QString, giver);
    Slots holders;
    for (const QString& step : steps.split(' ')) {
        const QHostAddress address(step.mid(1));
        if (step.startsWith('+'))
            holders.take(address);
        else
            holders.give(address);
    }
    QCOMPARE(holders.giver(QHostAddress(newcomer)),
             giver.isEmpty() ? QHostAddress() : QHostAddress(giver));
}

void TestGuests::aFullServerMakesRoomForANewcomer() {
    // On a full server a phone from a new address gets in: the greedy address's silent
    // connections go first, the oldest first, then its oldest live channel; once every address
    // holds one, the next newcomer is refused.
    Limits limits;
    limits.maxClients = 6;
    RunningServer running(limits);
    const QHostAddress greedy = phoneAddress(0);
    std::vector<std::unique_ptr<Phone>> held;
    const auto hold = [&](const QByteArray& request, const QHostAddress& from) {
        held.push_back(std::make_unique<Phone>(running.port, request, from));
        QTRY_COMPARE(running.clients(), int(held.size()));
        if (!request.isEmpty()) QTRY_VERIFY(held.back()->heard.startsWith("HTTP/1.1 200 OK"));
        running.now += 10;
    };
    hold(get("/abc234/live"), greedy);
    hold({}, greedy);
    hold(get("/abc234/live"), greedy);
    hold({}, greedy);
    hold(get("/abc234/live"), phoneAddress(1));
    hold({}, phoneAddress(2));
    const auto newcomer = [&](int i) {
        return std::make_unique<Phone>(running.port, get("/abc234/live"), phoneAddress(i));
    };
    const auto first = newcomer(3);
    QTRY_VERIFY(held[1]->closed());
    const auto second = newcomer(4);
    QTRY_VERIFY(held[3]->closed());
    const auto third = newcomer(5);
    QTRY_VERIFY(held[0]->closed());
    QVERIFY(!held[2]->closed() && !held[4]->closed() && !held[5]->closed());
    QVERIFY(!first->closed() && !second->closed() && !third->closed());
    QTRY_VERIFY(third->heard.startsWith("HTTP/1.1 200 OK"));
    const auto refused = newcomer(6);
    QTRY_VERIFY(refused->closed());
    QVERIFY(refused->heard.isEmpty());
    QCOMPARE(running.clients(), 6);
}

void TestGuests::aFullServerHurriesTheSilent_data() {
    QTest::addColumn<int>("silent");  // of five connections the server admits
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("three of five, after 1.5 s") << 3 << 1500 << false;
    QTest::newRow("four of five, after 1.5 s") << 4 << 1500 << true;
    QTest::newRow("four of five, after 0.5 s") << 4 << 500 << false;
    QTest::newRow("three of five, after 5.5 s") << 3 << 5500 << true;
}

void TestGuests::aFullServerHurriesTheSilent() {
    // With nearly every connection taken, a head must arrive within a second, not five.
    QFETCH(int, silent);
    QFETCH(int, afterMs);
    QFETCH(bool, dropped);
    Limits limits;
    limits.maxClients = 5;
    RunningServer running(limits);
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < silent; ++i)
        phones.push_back(std::make_unique<Phone>(running.port, QByteArray(), phoneAddress(i)));
    QTRY_COMPARE(running.clients(), silent);
    running.now += afterMs;
    running.call([&] { running.server->sweep(); });
    QTRY_COMPARE(running.clients(), dropped ? 0 : silent);
}

void TestGuests::accessCodeIsKept() {
    // The code is made once from the system's random source, eight letters long, and kept; a
    // kept code of six letters goes on working until it is renewed; a damaged one is replaced.
    Fixture f;
    const QString first = accessCode();
    QVERIFY(isAccessCode(first));
    QCOMPARE(first.size(), 8);
    QCOMPARE(accessCode(), first);
    QCOMPARE(extras::text("guests/code"), first);
    const QString renewed = renewAccessCode();
    QVERIFY(renewed != first);
    QCOMPARE(renewed.size(), 8);
    QCOMPARE(accessCode(), renewed);
    extras::store("guests/code", "k7qfmn");
    QCOMPARE(accessCode(), QString("k7qfmn"));
    QCOMPARE(renewAccessCode().size(), 8);
    extras::store("guests/code", "../x");
    QVERIFY(isAccessCode(accessCode()));
    QCOMPARE(accessCode().size(), 8);
    QVERIFY(!isAccessCode("ABC234"));
    QVERIFY(!isAccessCode("abc23"));
    QVERIFY(!isAccessCode("abc2345"));
    QVERIFY(!isAccessCode("abc234567"));
}

void TestGuests::answers_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    const auto row = [](const char* name, const QByteArray& request, const char* status,
                        const char* body = "") {
        QTest::newRow(name) << request << QByteArray(status) << QByteArray(body);
    };
    row("page", get("/abc234/"), "HTTP/1.1 200 OK", "<!DOCTYPE html>");
    row("card", get("/abc234/card/37"), "HTTP/1.1 200 OK", "{\"series\":\"K7QF\",\"number\":37}");
    row("wrong code", get("/zzz999/"), "HTTP/1.1 404 Not Found", "Not Found");
    row("traversal", get("/../def.txt"), "HTTP/1.1 404 Not Found");
    row("encoded traversal", get("/abc234/%2e%2e%2fdef.txt"), "HTTP/1.1 404 Not Found");
    row("post", "POST /abc234/live HTTP/1.1\r\nContent-Length: 5\r\n\r\nstart",
        "HTTP/1.1 403 Forbidden");
    row("binary garbage", QByteArray("\x00\xff\xfe\xfd\r\n\r\n", 8), "HTTP/1.1 400 Bad Request");
    row("bare line feeds", "GET /abc234/ HTTP/1.1\nHost: 127.0.0.1\n\n",
        "HTTP/1.1 400 Bad Request");
    row("huge headers", "GET /abc234/ HTTP/1.1\r\nCookie: " + QByteArray(100000, 'x'),
        "HTTP/1.1 431 Request Header Fields Too Large");
}

void TestGuests::answers() {
    // Each request gets its answer; the page and a card keep the connection for the next
    // request, any other answer closes it. Nothing of the machine is served.
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    const bool kept = status.endsWith("200 OK");
    RunningServer running;
    QVERIFY(running.port != 0);
    running.call([&] { running.server->publishState({75, {}, {}, "playing", "K7QF", "line"}); });
    Phone phone(running.port, request);
    QTRY_VERIFY_WITH_TIMEOUT(kept ? phone.answered() : phone.closed(), 5000);
    QCOMPARE(phone.statusLine(), status);
    QVERIFY(phone.heard.contains("\r\n\r\n" + body));
    QVERIFY(phone.heard.contains(kept ? "Connection: keep-alive" : "Connection: close"));
    QVERIFY(!phone.heard.contains("guests/code"));
    QCOMPARE(running.clients(), kept ? 1 : 0);
    QTRY_COMPARE(running.clients(), kept ? 1 : 0);
}

void TestGuests::keepAlive_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("kept");
    QTest::newRow("HTTP/1.1") << get("/abc234/") << true;
    QTest::newRow("HTTP/1.1 asking to close")
        << QByteArray("GET /abc234/ HTTP/1.1\r\nConnection: close\r\n\r\n") << false;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /abc234/ HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("two requests at once") << get("/abc234/") + get("/abc234/card/3") << true;
}

void TestGuests::keepAlive() {
    // A phone loads the page, its card and the live channel on one connection, unless it asks to
    // close; a connection kept open and silent is closed after the idle time.
    QFETCH(QByteArray, first);
    QFETCH(bool, kept);
    RunningServer running;
    running.call([&] { running.server->publishState({75, {}, {}, "playing", "K7QF", "line"}); });
    Phone phone(running.port, first);
    QTRY_VERIFY(phone.heard.contains("</html>"));
    if (!kept) {
        QTRY_VERIFY(phone.closed());
        return;
    }
    phone.socket().write(get("/abc234/card/7"));
    QTRY_VERIFY(phone.heard.contains("\"number\":7}"));
    if (first.count("GET") == 2) QVERIFY(phone.heard.contains("\"number\":3}"));
    running.now += Limits{}.idleTimeoutMs - 500;
    running.call([&] { running.server->sweep(); });
    phone.socket().write(get("/abc234/live"));
    QTRY_COMPARE(running.live(), 1);
    QTRY_COMPARE(phone.heard.count("HTTP/1.1 200 OK"), first.count("GET") + 2);
    QVERIFY(!phone.closed());

    Phone idle(running.port, get("/abc234/card/1"));
    QTRY_VERIFY(idle.heard.contains("\"number\":1}"));
    running.now += Limits{}.idleTimeoutMs + 1;
    running.call([&] { running.server->sweep(); });
    QTRY_VERIFY(idle.closed());
    QVERIFY(!phone.closed());
}

// The n-th of many codes of six letters that are not the code.
QByteArray wrongCode(int n) {
    const QByteArray letters = "23456789abcdefghjkmnpqrstuvwxyz";
    QByteArray guess = "zz";
    for (int i = 0; i < 4; ++i, n /= int(letters.size())) guess += letters[n % letters.size()];
    return guess;
}

// How many of the phones heard 404, and how many were closed without a word.
std::pair<int, int> refusals(const std::vector<std::unique_ptr<Phone>>& phones) {
    int answered = 0, cut = 0;
    for (const auto& phone : phones) {
        if (phone->statusLine() == "HTTP/1.1 404 Not Found") ++answered;
        if (phone->heard.isEmpty()) ++cut;
    }
    return {answered, cut};
}

void TestGuests::wrongCodesAreAnsweredSlowlyForTheWholeServer() {
    // However many addresses guess, the server answers only a few wrong codes and then a couple a
    // second: a search of the codes takes years. The right code is answered at once all along.
    const Limits limits;
    RunningServer running;
    std::vector<std::unique_ptr<Phone>> guesses;
    const auto guess = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int n = int(guesses.size());
            guesses.push_back(std::make_unique<Phone>(running.port, get("/" + wrongCode(n) + "/"),
                                                      phoneAddress(n)));
        }
        QTRY_VERIFY(
            std::all_of(guesses.begin(), guesses.end(), [](auto& p) { return p->closed(); }));
    };
    guess(3 * limits.wrongCodeBurst);
    QCOMPARE(refusals(guesses), std::make_pair(limits.wrongCodeBurst, 2 * limits.wrongCodeBurst));
    Phone right(running.port, get("/abc234/"), phoneAddress(0));
    QTRY_VERIFY(right.answered());
    QCOMPARE(right.statusLine(), QByteArray("HTTP/1.1 200 OK"));
    running.now += 1000;
    guess(limits.wrongCodeBurst);
    QCOMPARE(refusals(guesses).first, limits.wrongCodeBurst + limits.wrongCodesPerSecond);
    // At the pace the server keeps while guesses go on, a search of the codes of six letters
    // takes over ten years, of eight over ten thousand.
    const int seconds = 4;
    for (int second = 1; second < seconds; ++second) {
        running.now += 1000;
        guess(limits.wrongCodeBurst);
    }
    const double perSecond = double(refusals(guesses).first - limits.wrongCodeBurst) / seconds;
    const double year = 365.0 * 24 * 3600;
    QVERIFY(std::pow(31.0, 6) / perSecond / year > 10);
    QVERIFY(std::pow(31.0, 8) / perSecond / year > 10000);
    Phone live(running.port, get("/abc234/live"), phoneAddress(1));
    QTRY_VERIFY(live.heard.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(!live.closed());
}

void TestGuests::liveChannelStartsWithTheWholeState() {
    // A phone that joins, or comes back, first hears the whole state and the ball, then only what
    // changed.
    RunningServer running;
    running.call([&] {
        running.server->publishState({75, {{7, Qt::red}}, {}, "playing", "", "line"});
        running.server->publishBall({"7", Qt::red, "playing", "", {}, 0});
    });
    Phone phone(running.port, get("/abc234/live"));
    QTRY_COMPARE(phone.events("ball").size(), 1);
    QVERIFY(phone.heard.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(phone.heard.contains("Content-Type: text/event-stream"));
    QCOMPARE(phone.events().size(), 1);
    QCOMPARE(phone.events()[0]["drawn"].toArray()[0].toArray()[0].toInt(), 7);
    QCOMPARE(phone.events()[0]["drawn"].toArray()[0].toArray()[1].toString(), QString("#ff0000"));
    QCOMPARE(running.live(), 1);
    running.call([&] {
        running.server->publishState({75, {{7, Qt::red}}, {}, "playing", "", "line"});
        running.server->publishBall({"7", Qt::red, "playing", "", {}, 0});
    });
    running.call([&] { running.server->publishState({75, {}, {}, "waiting", "", "line"}); });
    QTRY_COMPARE(phone.events("undo").size(), 1);
    QCOMPARE(phone.events("change").size(), 1);
    QCOMPARE(phone.events("ball").size(), 1);
    QCOMPARE(phone.events().size(), 1);
    QCOMPARE(phone.game()["drawn"].toArray().size(), 0);
    QCOMPARE(phone.game()["state"].toString(), QString("waiting"));
    Phone again(running.port, get("/abc234/live"));
    QTRY_COMPARE(again.events().size(), 1);
    QCOMPARE(again.game(), phone.game());
    phone.socket().write("GET /abc234/card/1 HTTP/1.1\r\n\r\n");
    running.now += 20000;
    running.call([&] { running.server->sweep(); });
    QTRY_VERIFY(phone.heard.contains("event: beat"));
    QVERIFY(!phone.closed());
    QVERIFY(!phone.heard.contains("HTTP/1.1 404"));
}

void TestGuests::slowAndSilentClientsAreDropped() {
    // A head that does not arrive whole in time (silence, or a byte now and then) is dropped.
    RunningServer running;
    Phone silent(running.port, {});
    Phone trickling(running.port, "GET /abc234/ HT");
    QTRY_COMPARE(running.clients(), 2);
    running.now += 3000;
    trickling.socket().write("T");
    running.call([&] { running.server->sweep(); });
    QCOMPARE(running.clients(), 2);
    running.now += 2500;
    running.call([&] { running.server->sweep(); });
    QTRY_VERIFY(silent.closed() && trickling.closed());
    QCOMPARE(running.clients(), 0);
    QVERIFY(trickling.heard.isEmpty());
}

void TestGuests::clientsBeyondTheLimitAreRefused() {
    // Past the connection limit, and past one address's burst, a connection is closed at once.
    Limits limits;
    limits.maxClients = 5;
    RunningServer running(limits);
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < 8; ++i)
        phones.push_back(
            std::make_unique<Phone>(running.port, get("/abc234/live"), phoneAddress(i)));
    QTRY_COMPARE(running.live(), 5);
    QTRY_COMPARE(std::count_if(phones.begin(), phones.end(), [](auto& p) { return p->closed(); }),
                 3);
    phones.clear();
    QTRY_COMPARE(running.clients(), 0);

    Limits burst;
    burst.burst = 4;
    burst.perSecond = 1;
    burst.maxLivePerAddress = 10;
    RunningServer limited(burst);
    for (int i = 0; i < 6; ++i)
        phones.push_back(std::make_unique<Phone>(limited.port, get("/abc234/live")));
    QTRY_COMPARE(limited.live(), 4);
    QTRY_COMPARE(std::count_if(phones.begin(), phones.end(), [](auto& p) { return p->closed(); }),
                 2);
    limited.now += 1000;
    Phone later(limited.port, get("/abc234/live"));
    QTRY_COMPARE(limited.live(), 5);
}

void TestGuests::aClientThatFallsBehindIsDropped() {
    // A live client that stops reading is dropped once it is too far behind; the others go on.
    Limits limits;
    limits.maxBacklog = 64 * 1024;
    RunningServer running(limits);
    Phone reading(running.port, get("/abc234/live"));
    Phone stuck(running.port, get("/abc234/live"));
    stuck.socket().setReadBufferSize(1);
    QTRY_COMPARE(running.live(), 2);
    // Each round draws 6000 other numbers: every live client hears about 100 kB.
    for (int round = 0; round < 400 && running.live() == 2; ++round) {
        View view{9999, {}, {}, "playing", "", "line"};
        for (int i = 0; i < 6000; ++i) view.drawn.push_back({1 + (i + round) % 9999, Qt::blue});
        reading.heard.clear();
        running.call([&] { running.server->publishState(view); });
        QTRY_VERIFY(reading.heard.size() > 90000 && reading.heard.endsWith("\n\n"));
    }
    QTRY_COMPARE(running.live(), 1);
    stuck.socket().setReadBufferSize(0);
    QTRY_VERIFY(stuck.closed());
    QVERIFY(!reading.closed());
}

void TestGuests::oneAddressHoldsAFewLiveChannels() {
    // One address holds at most a few live channels, whatever room the server has left; the next
    // is refused with 429 and every other address still joins.
    RunningServer running;
    std::vector<std::unique_ptr<Phone>> greedy;
    for (int i = 0; i < 12; ++i)
        greedy.push_back(std::make_unique<Phone>(running.port, get("/abc234/live")));
    const int held = Limits{}.maxLivePerAddress;
    QTRY_COMPARE(running.live(), held);
    QTRY_COMPARE(std::count_if(greedy.begin(), greedy.end(), [](auto& p) { return p->closed(); }),
                 12 - held);
    for (const auto& phone : greedy)
        if (phone->closed())
            QCOMPARE(phone->statusLine(), QByteArray("HTTP/1.1 429 Too Many Requests"));
    Phone other(running.port, get("/abc234/live"), phoneAddress(0));
    QTRY_COMPARE(running.live(), held + 1);
    greedy.front().reset();
    QTRY_COMPARE(running.live(), held);
    Phone again(running.port, get("/abc234/live"));
    QTRY_COMPARE(running.live(), held + 1);
    QVERIFY(!again.closed());
}

// Lets this process hold both ends of every connection of a large hall.
bool roomForFiles(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < wanted) return false;
    limit.rlim_cur = std::max(limit.rlim_cur, wanted);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

void TestGuests::aHallOfThreeThousandPhones() {
    // 3000 phones, each from an address of its own, all follow the live channel at once.
    constexpr int kPhones = 3000;
    if (!roomForFiles(2 * kPhones + 512)) QSKIP("the system allows too few open files");
    RunningServer running;
    QObject owner;
    int refused = 0;
    for (int i = 0; i < kPhones; ++i) {
        auto* socket = new QTcpSocket(&owner);
        socket->bind(phoneAddress(i));
        QObject::connect(socket, &QTcpSocket::connected, socket,
                         [socket] { socket->write(get("/abc234/live")); });
        QObject::connect(socket, &QTcpSocket::disconnected, &owner, [&refused] { ++refused; });
        socket->connectToHost(QHostAddress::LocalHost, running.port);
    }
    QTRY_COMPARE_WITH_TIMEOUT(running.live(), kPhones, 60000);
    QCOMPARE(refused, 0);
}

void TestGuests::switchingOnMakesRoomForTheHallsFiles() {
    // A desktop session's small open-file limit is raised, as far as the system allows, to hold
    // every connection the server admits.
    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &limit) == 0);
    if (limit.rlim_max < rlim_t(Limits{}.maxClients) + 256)
        QSKIP("the system allows too few open files");
    limit.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_NOFILE, &limit) == 0);
    Fixture f;
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    QVERIFY(getrlimit(RLIMIT_NOFILE, &limit) == 0);
    QVERIFY(limit.rlim_cur >= rlim_t(Limits{}.maxClients) + 256);
}

bool hasIpv6Loopback() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

void TestGuests::aPortHalfTakenIsReported_data() {
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("another program on every IPv4 address")
        << "0.0.0.0" << QStringList{"127.0.0.1", "::1"} << QStringList{"::1"};
    QTest::newRow("another program on one address")
        << "127.0.0.1" << QStringList{"127.0.0.1", "127.0.0.2"} << QStringList{"127.0.0.2"};
    QTest::newRow("another program on every address")
        << "any" << QStringList{"127.0.0.1", "::1"} << QStringList{};
    QTest::newRow("nothing in the way")
        << "" << QStringList{"127.0.0.1", "::1"} << QStringList{"127.0.0.1", "::1"};
}

void TestGuests::aPortHalfTakenIsReported() {
    // Every address the port cannot be opened on is named, with what to do; the others are open.
    QFETCH(QString, taken);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, opened);
    if (!hasIpv6Loopback()) QSKIP("this machine has no IPv6 loopback");
    QTcpServer other;
    const quint16 port = freePort();
    if (!taken.isEmpty())
        QVERIFY(other.listen(taken == "any" ? QHostAddress::Any : QHostAddress(taken), port));
    QList<QHostAddress> wanted;
    for (const QString& address : addresses) wanted << QHostAddress(address);
    RunningServer running({}, wanted, port);
    QStringList open;
    for (const QHostAddress& address : running.open) open << address.toString();
    QCOMPARE(open, opened);
    for (const QString& address : addresses)
        QCOMPARE(running.problem.contains(address + "："), !opened.contains(address));
    QCOMPARE(running.problem.isEmpty(), opened.size() == addresses.size());
    if (running.problem.isEmpty()) return;
    QVERIFY(running.problem.contains(QString::number(port)));
    QVERIFY(running.problem.contains("他のプログラムが使っています"));
    QVERIFY(running.problem.contains("別のポート番号にしてください。"));
}

void TestGuests::theSettingsPageNamesTheAddressesNotOpened() {
    // With another program on every IPv4 address of the port, the settings page says which
    // addresses failed and what to do, besides the addresses that work.
    Fixture f;
    QTcpServer other;
    const quint16 port = freePort();
    QVERIFY(other.listen(QHostAddress::AnyIPv4, port));
    extras::store("guests/port", port);
    extras::store("guests/on", true);
    MainWin* w = f.open();
    guests::install(gameOf(w), hubOf(w));
    auto* service = w->findChild<GuestService*>();
    QTRY_VERIFY(!service->problem().isEmpty());
    hubOf(w).openSettings();
    auto* address = hubOf(w).settingsWindow()->findChild<QLabel*>("address");
    QVERIFY(address->text().contains("127.0.0.1："));
    QVERIFY(address->text().contains("別のポート番号にしてください。"));
    if (service->addresses().isEmpty()) QSKIP("this machine listens on IPv4 only");
    const QString working = service->url().isEmpty() ? service->localUrl() : service->url();
    QVERIFY(working.startsWith("http://["));
    QVERIFY(address->text().contains(working));
}

void TestGuests::offOpensNoPort() {
    // Off by default, no port is open; switched on it listens, switched off again it closes.
    Fixture f;
    const quint16 port = freePort();
    extras::store("guests/port", port);
    MainWin* w = f.open();
    guests::install(gameOf(w), hubOf(w));
    QVERIFY(!connectable(port));
    extras::store("guests/on", true);
    QTRY_VERIFY(connectable(port));
    extras::store("guests/on", false);
    QVERIFY(!connectable(port));
}

// What a phone that joins now hears of the game, replayed.
QJsonObject joinedNow(quint16 port, const QByteArray& base) {
    Phone late(port, get(base + "live"));
    const bool whole = QTest::qWaitFor(
        [&] { return late.events().size() == 1 && late.heard.contains("event: ball"); }, 5000);
    return whole ? late.game() : QJsonObject();
}

void TestGuests::gameEventsReachTheGuests() {
    // After the whole state on joining, a settle, a take-back, a prize and a reset each reach a
    // live guest as what changed; replayed, they are the state a phone joining then hears whole.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    QTRY_COMPARE(phone.events().size(), 1);
    QCOMPARE(phone.game()["state"].toString(), QString("waiting"));
    QCOMPARE(phone.game()["max"].toInt(), w->max);

    pressStart(f, w);
    pressStart(f, w);
    QTRY_COMPARE(phone.game()["drawn"].toArray().size(), 2);
    const QJsonArray second = phone.game()["drawn"].toArray()[1].toArray();
    QCOMPARE(second[0].toInt(), drawnNumbers(w)[1].toInt());
    QCOMPARE(second[1].toString(), w->back->fillColor().name());
    QCOMPARE(phone.game()["state"].toString(), QString("playing"));
    QVERIFY(!phone.events("ball").isEmpty());
    QCOMPARE(joinedNow(port, base), phone.game());

    gameOf(w).takeBackLast();
    QTRY_COMPARE(phone.game()["drawn"].toArray().size(), 1);
    QCOMPARE(joinedNow(port, base), phone.game());

    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(4000);
    QTRY_COMPARE(phone.game()["prize"].toObject()["name"].toString(), QString("ワイン"));
    QCOMPARE(phone.game()["prize"].toObject()["left"].toInt(), 1);
    QCOMPARE(joinedNow(port, base), phone.game());

    defWin()->PushButton1_Action();
    QTRY_VERIFY(phone.game()["drawn"].toArray().isEmpty());
    QVERIFY(phone.game()["prize"].isNull());
    QCOMPARE(phone.game()["state"].toString(), QString("waiting"));
    QCOMPARE(joinedNow(port, base), phone.game());
    QCOMPARE(phone.events().size(), 1);
    QVERIFY(!phone.closed());
}

void TestGuests::theRoomsCountsReachTheGuests() {
    // The live channel sends the room's reach and bingo after each change of them, and in the
    // whole state with whether the page shows them; the switch sends the whole state anew.
    Fixture f;
    QVERIFY(cards::adoptSeries("K7QF", 1));
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    QTRY_COMPARE(phone.events().size(), 1);
    QCOMPARE(phone.game()["room"].toObject(), (QJsonObject{{"reach", 0}, {"bingo", 0}}));
    QCOMPARE(phone.game()["roomShown"].toBool(), false);
    // Card 1's top row but its last number, then that too.
    w->sousa[2] = 3;
    for (const int number : {8, 18, 41, 59}) {
        scriptDraw(f, number, 0, 0, 0);
        pressStart(f, w);
    }
    QTRY_COMPARE(phone.events("room").size(), 1);
    QCOMPARE(phone.events("room").last(), (QJsonObject{{"reach", 1}, {"bingo", 0}}));
    scriptDraw(f, 74, 0, 0, 0);
    pressStart(f, w);
    QTRY_COMPARE(phone.events("room").size(), 2);
    QCOMPARE(phone.events("room").last(), (QJsonObject{{"reach", 0}, {"bingo", 1}}));
    QCOMPARE(joinedNow(port, base), phone.game());
    cards::showRoom(true);
    QTRY_COMPARE(phone.events().size(), 2);
    QCOMPARE(phone.game()["roomShown"].toBool(), true);
    QCOMPARE(phone.game()["room"].toObject(), (QJsonObject{{"reach", 0}, {"bingo", 1}}));
}

// The messages of a live channel, each with the blank line that ends it.
QList<QByteArray> messages(const QByteArray& heard) {
    QList<QByteArray> all;
    for (qsizetype at = 0; at < heard.size();) {
        const qsizetype end = heard.indexOf("\n\n", at);
        const qsizetype next = end < 0 ? heard.size() : end + 2;
        all << heard.mid(at, next - at);
        at = next;
    }
    return all;
}

void TestGuests::afterAPrizeDrawTheBallShowsThePrize() {
    // While a prize is drawn and after it, the phones' ball shows what the hall's ball shows: the
    // prize and what is left of it, with no number; the next spin shows numbers again.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    pressStart(f, w);
    QTRY_VERIFY(!phone.events("ball").isEmpty() &&
                !phone.events("ball").last()["text"].toString().isEmpty());
    QVERIFY(!phone.events("ball").last().contains("prize"));
    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(4000);
    QTRY_COMPARE(phone.events("ball").last()["prize"].toString(), QString("ワイン\nあと 1 個"));
    QCOMPARE(phone.events("ball").last()["text"].toString(), QString());
    pressStart(f, w);
    QTRY_VERIFY(!phone.events("ball").last().contains("prize"));
    QCOMPARE(phone.events("ball").last()["text"].toString(), drawnNumbers(w).last());
}

void TestGuests::theOpeningIsSentOnce_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("changedTo");  // halfway through the wait; empty for no change
    QTest::addColumn<int>("frames");
    QTest::newRow("a message") << "Lets BINGO"
                               << "" << 1;
    QTest::newRow("no message") << ""
                                << "" << 1;
    QTest::newRow("changed while it plays") << "Lets BINGO"
                                            << "おめでとう" << 2;
}

void TestGuests::theOpeningIsSentOnce() {
    // While the host waits, a phone hears the opening message with its step once, and again only
    // when the message changes, however long the wait: the page plays it itself.
    QFETCH(QString, message);
    QFETCH(QString, changedTo);
    QFETCH(int, frames);
    Fixture f;
    MainWin* w = f.open();
    w->terop = message;
    guests::Updates updates;
    QList<QJsonObject> heard;
    for (int step = 0; step < 40; ++step) {
        if (step == 20 && !changedTo.isEmpty()) w->terop = changedTo;
        f.advance(500);
        const QByteArray frame = updates.update(guests::ballOf(gameOf(w)));
        if (!frame.isEmpty())
            heard << QJsonDocument::fromJson(frame.mid(frame.indexOf("data: ") + 6)).object();
    }
    QCOMPARE(heard.size(), frames);
    QCOMPARE(heard.last()["opening"].toString(), changedTo.isEmpty() ? message : changedTo);
    QCOMPARE(heard.last()["period"].toInt(), 500);
    QCOMPARE(heard.last()["state"].toString(), QString("waiting"));
    QVERIFY(!heard.last().contains("text"));
}

void TestGuests::aSettleSendsOnlyWhatChanged_data() {
    QTest::addColumn<int>("max");
    QTest::newRow("the 75th of 75") << 75;
    QTest::newRow("the 9999th of 9999") << 9999;
}

void TestGuests::aSettleSendsOnlyWhatChanged() {
    // However many numbers are out, a phone following the game hears at most 300 bytes of a
    // settle (the spinning ball's frames aside), never the whole state again.
    QFETCH(int, max);
    Fixture f;
    f.writeDef(defFile({{1, QString::number(max)}}));
    const auto [w, port, base] = openWithGuests(f);
    game::Saved saved{max, {}, {}, {}};
    for (int n = 2; n <= max; ++n) saved.draws.push_back({n, QColor(14 * (n % 17), 0, 28)});
    gameOf(w).restore(saved);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    QTRY_COMPARE(phone.game()["drawn"].toArray().size(), max - 1);
    QTRY_VERIFY(phone.heard.contains("event: ball"));
    const qsizetype joined = phone.heard.size();
    QVERIFY(joined > 10 * (max - 1));

    pressStart(f, w);
    QTRY_COMPARE(phone.game()["drawn"].toArray().size(), max);
    QTRY_COMPARE(phone.game()["state"].toString(), QString("finished"));
    QCOMPARE(phone.events().size(), 1);
    qsizetype settle = 0;
    for (const QByteArray& message : messages(phone.heard.mid(joined)))
        if (!message.startsWith("event: ball\n") || !message.contains("\"state\":\"spinning\""))
            settle += message.size();
    QVERIFY2(settle <= 300, qPrintable(QString::number(settle)));
    QCOMPARE(phone.game()["drawn"].toArray().last().toArray()[0].toInt(), 1);
    QCOMPARE(joinedNow(port, base), phone.game());
}

void TestGuests::settingsPageSwitchesAndShowsTheAddress() {
    // The page's switch opens the port at once; the page then shows the address guests open, as
    // text and as a QR code, or this computer's own address when no network reaches phones.
    Fixture f;
    const quint16 port = freePort();
    extras::store("guests/port", port);
    MainWin* w = f.open();
    guests::install(gameOf(w), hubOf(w));
    auto* service = w->findChild<GuestService*>();
    hubOf(w).openSettings();
    QWidget* settings = hubOf(w).settingsWindow();
    auto* address = settings->findChild<QLabel*>("address");
    auto* qr = settings->findChild<QLabel*>("qr");
    QCOMPARE(address->text(), QString("オフです。ポートは開いていません。"));
    for (QCheckBox* box : settings->findChildren<QCheckBox*>())
        if (box->text().startsWith("参加者用ページ")) box->click();
    QVERIFY(extras::flag("guests/on", false));
    QTRY_VERIFY(!service->localUrl().isEmpty());
    QVERIFY(connectable(port));
    const QString shown = service->url().isEmpty() ? service->localUrl() : service->url();
    QVERIFY(shown.endsWith(QString(":%1/%2/").arg(port).arg(extras::text("guests/code"))));
    QVERIFY(address->text().contains(shown));
    QCOMPARE(qr->isVisibleTo(settings), !service->url().isEmpty());
    if (!service->url().isEmpty()) QVERIFY(qr->pixmap().width() >= 100);
}

void TestGuests::renewingTheCodeAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("変える") << 0 << true;
    QTest::newRow("やめる") << 1 << false;
}

void TestGuests::renewingTheCodeAsksFirst() {
    // 「アクセスコードを変える」 first says that the open pages will stop working; only 変える
    // makes a new code, and then a phone on the old one is cut off and told the code is gone.
    QFETCH(int, answer);
    QFETCH(bool, renewed);
    Fixture f;
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    QTRY_VERIFY(phone.heard.startsWith("HTTP/1.1 200 OK"));
    hubOf(w).openSettings();
    QPushButton* renew = nullptr;
    for (QPushButton* button : hubOf(w).settingsWindow()->findChildren<QPushButton*>())
        if (button->text() == "アクセスコードを変える") renew = button;
    QVERIFY(renew);
    f.dialogs.answers = {answer};
    renew->click();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY(f.dialogs.questions[0].contains("開いている参加者のページは動かなくなります"));
    const QByteArray now = '/' + extras::text("guests/code").toLatin1() + '/';
    QCOMPARE(now != base, renewed);
    if (!renewed) return;
    QTRY_VERIFY(phone.closed());
    QTRY_VERIFY(connectable(port));
    Phone page(port, get(now));
    QTRY_VERIFY(page.answered());
    QCOMPARE(page.statusLine(), QByteArray("HTTP/1.1 200 OK"));
    Phone old(port, get(base + "live"));
    QTRY_VERIFY(old.closed());
    QCOMPARE(old.statusLine(), QByteArray("HTTP/1.1 410 Gone"));
}

// Pure white pixels of the audience window: the invitation's card.
int whitePixels(MainWin* w) {
    const QImage shot =
        audience::openWindow(gameOf(w))->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) white += shot.pixel(x, y) == qRgb(255, 255, 255);
    return white;
}

void TestGuests::audienceSeesTheInvitationUntilTheFirstNumber() {
    // While the page is on and no number is out, the audience window shows its address and QR
    // code; the first number takes it away.
    Fixture f;
    MainWin* w = f.open();
    audience::install(gameOf(w), hubOf(w));
    audience::toggle(gameOf(w));
    QVERIFY(audience::openWindow(gameOf(w)));
    const int before = whitePixels(w);
    extras::store("guests/port", freePort());
    extras::store("guests/on", true);
    guests::install(gameOf(w), hubOf(w));
    auto* service = w->findChild<GuestService*>();
    QTRY_VERIFY(!service->localUrl().isEmpty());
    if (service->url().isEmpty()) QSKIP("this machine is on no network that reaches phones");
    QTRY_VERIFY(whitePixels(w) > before + 1000);
    pressStart(f, w);
    QTRY_VERIFY(whitePixels(w) < before + 1000);
}

void TestGuests::cardsOfTheGame_data() {
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("cards");
    QTest::newRow("a game of 75 numbers") << "75"
                                          << "K7QF";
    QTest::newRow("another game") << "50"
                                  << "";
}

void TestGuests::cardsOfTheGame() {
    // A game of 75 numbers tells guests its series, and a card is the dealer's card with its
    // twelve lines; another game has no cards.
    QFETCH(QString, max);
    QFETCH(QString, cards);
    Fixture f;
    f.writeDef(defFile({{1, max}}));
    cards::setSeries("K7QF");
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone live(port, get(base + "live"));
    QTRY_VERIFY(!live.events().isEmpty());
    QTRY_COMPARE(live.game()["cards"].toString(), cards);
    Phone card(port, get(base + "card/37"));
    QTRY_VERIFY(card.answered());
    QCOMPARE(card.statusLine(),
             QByteArray(cards.isEmpty() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK"));
    if (cards.isEmpty()) return;
    const QJsonObject got =
        QJsonDocument::fromJson(card.heard.mid(card.heard.indexOf("\r\n\r\n") + 4)).object();
    QCOMPARE(got["number"].toInt(), 37);
    const cards::Card dealt = cards::deal("K7QF", 37);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            QCOMPARE(got["cells"][row][column].toInt(), dealt[row][column]);
    QCOMPARE(got["lines"].toArray().size(), cards::kLines);
    QCOMPARE(got["lines"][10][4].toArray(), (QJsonArray{4, 4}));
}

QTEST_MAIN(TestGuests)
#include "test_guests.moc"
