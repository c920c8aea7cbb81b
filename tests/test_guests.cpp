#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

#include "audience/audience.h"
#include "cards/cards.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "guests/accesscode.h"
#include "guests/guests.h"
#include "guests/localnet.h"
#include "guests/ratelimit.h"
#include "guests/request.h"
#include "guests/routes.h"
#include "guests/server.h"
#include "guests/service.h"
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
    Phone(quint16 port, const QByteArray& request) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead,
                         [this] { heard += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(2000);
        if (!request.isEmpty()) m_socket.write(request);
    }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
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
    QByteArray heard;

private:
    QTcpSocket m_socket;
};

QByteArray get(const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The server on a thread of its own, on 127.0.0.1 only, with a clock the test moves.
class RunningServer {
public:
    explicit RunningServer(Limits limits = {}) : server(new GuestServer(limits)) {
        server->setClock([this] { return now.load(); });
        server->setCards(9999, [](const QString& series, int number) {
            return QByteArray("{\"series\":\"") + series.toLatin1() +
                   "\",\"number\":" + QByteArray::number(number) + '}';
        });
        server->moveToThread(&thread);
        thread.start();
        QSignalSpy listening(server, &GuestServer::listening);
        call([this] {
            server->start([] { return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)}; },
                          0, code);
        });
        if (!listening.isEmpty() || listening.wait(5000)) port = listening[0][1].value<quint16>();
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
    quint16 port = 0;
};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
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
    void accessCodeIsKept();
    void answers_data();
    void answers();
    void liveChannelStartsWithTheWholeState();
    void slowAndSilentClientsAreDropped();
    void clientsBeyondTheLimitAreRefused();
    void aClientThatFallsBehindIsDropped();
    void offOpensNoPort();
    void gameEventsReachTheGuests();
    void settingsPageSwitchesAndShowsTheAddress();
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
    const auto row = [](const char* name, const QByteArray& method, const QByteArray& target,
                        Route::Kind kind, int card = 0) {
        QTest::newRow(name) << method << target << int(kind) << card;
    };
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
    row("wrong code", "GET", "/abc235/", Route::NotFound);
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
    // compared as sent, never decoded into a path.
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, kind);
    QFETCH(int, card);
    Request request{method, target, "HTTP/1.1", {}};
    const Route got = route(request, code, 9999);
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
}

void TestGuests::accessCodeIsKept() {
    // The code is made once from the system's random source and kept; a damaged one is replaced.
    Fixture f;
    const QString first = accessCode();
    QVERIFY(isAccessCode(first));
    QCOMPARE(accessCode(), first);
    QCOMPARE(extras::text("guests/code"), first);
    const QString renewed = renewAccessCode();
    QVERIFY(renewed != first);
    QCOMPARE(accessCode(), renewed);
    extras::store("guests/code", "../x");
    QVERIFY(isAccessCode(accessCode()));
    QVERIFY(!isAccessCode("ABC234"));
    QVERIFY(!isAccessCode("abc23"));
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
    row("huge headers", "GET /abc234/ HTTP/1.1\r\nCookie: " + QByteArray(100000, 'x'),
        "HTTP/1.1 431 Request Header Fields Too Large");
}

void TestGuests::answers() {
    // Each request gets its answer and the connection closes; nothing of the machine is served.
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    RunningServer running;
    QVERIFY(running.port != 0);
    running.call([&] { running.server->publishState("{}", "K7QF"); });
    Phone phone(running.port, request);
    QTRY_VERIFY_WITH_TIMEOUT(phone.closed(), 5000);
    QCOMPARE(phone.statusLine(), status);
    QVERIFY(phone.heard.contains("\r\n\r\n" + body));
    QVERIFY(phone.heard.contains("Connection: close"));
    QVERIFY(!phone.heard.contains("guests/code"));
    QTRY_COMPARE(running.clients(), 0);
}

void TestGuests::liveChannelStartsWithTheWholeState() {
    // A phone that joins, or comes back, first hears the whole state and the ball, then each
    // change.
    RunningServer running;
    running.call([&] {
        running.server->publishState("{\"drawn\":[[7,\"#ff0000\"]]}", "");
        running.server->publishBall("{\"text\":\"7\"}");
    });
    Phone phone(running.port, get("/abc234/live"));
    QTRY_COMPARE(phone.events("ball").size(), 1);
    QVERIFY(phone.heard.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(phone.heard.contains("Content-Type: text/event-stream"));
    QCOMPARE(phone.events().size(), 1);
    QCOMPARE(phone.events()[0]["drawn"].toArray()[0].toArray()[0].toInt(), 7);
    QCOMPARE(running.live(), 1);
    running.call([&] { running.server->publishState("{\"drawn\":[]}", ""); });
    QTRY_COMPARE(phone.events().size(), 2);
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
        phones.push_back(std::make_unique<Phone>(running.port, get("/abc234/live")));
    QTRY_COMPARE(running.live(), 5);
    QTRY_COMPARE(std::count_if(phones.begin(), phones.end(), [](auto& p) { return p->closed(); }),
                 3);
    phones.clear();
    QTRY_COMPARE(running.clients(), 0);

    Limits burst;
    burst.burst = 4;
    burst.perSecond = 1;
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
    const QByteArray big = "{\"pad\":\"" + QByteArray(100000, 'x') + "\"}";
    for (int round = 0; round < 400 && running.live() == 2; ++round) {
        reading.heard.clear();
        running.call([&] { running.server->publishState(big, ""); });
        QTRY_VERIFY(reading.heard.size() > big.size());
    }
    QTRY_COMPARE(running.live(), 1);
    stuck.socket().setReadBufferSize(0);
    QTRY_VERIFY(stuck.closed());
    QVERIFY(!reading.closed());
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

void TestGuests::gameEventsReachTheGuests() {
    // A settle, a prize and a reset each reach a live guest as the whole new state.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    const auto [w, port, base] = openWithGuests(f);
    QTRY_VERIFY(connectable(port));
    Phone phone(port, get(base + "live"));
    QTRY_COMPARE(phone.events().size(), 1);
    QCOMPARE(phone.events().last()["state"].toString(), QString("waiting"));
    QCOMPARE(phone.events().last()["max"].toInt(), w->max);

    pressStart(f, w);
    QTRY_VERIFY(!phone.events().last()["drawn"].toArray().isEmpty());
    const QJsonArray first = phone.events().last()["drawn"].toArray()[0].toArray();
    QCOMPARE(first[0].toInt(), drawnNumbers(w)[0].toInt());
    QCOMPARE(first[1].toString(), w->back->fillColor().name());
    QCOMPARE(phone.events().last()["state"].toString(), QString("playing"));
    QVERIFY(!phone.events("ball").isEmpty());

    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(4000);
    QTRY_COMPARE(phone.events().last()["prize"].toObject()["name"].toString(), QString("ワイン"));
    QCOMPARE(phone.events().last()["prize"].toObject()["left"].toInt(), 1);

    defWin()->PushButton1_Action();
    QTRY_VERIFY(phone.events().last()["drawn"].toArray().isEmpty());
    QVERIFY(phone.events().last()["prize"].isNull());
    QCOMPARE(phone.events().last()["state"].toString(), QString("waiting"));
    QVERIFY(!phone.closed());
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
    (&hubOf(w))->openSettings();
    QWidget* settings = (&hubOf(w))->settingsWindow();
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
    QTRY_COMPARE(live.events().last()["cards"].toString(), cards);
    Phone card(port, get(base + "card/37"));
    QTRY_VERIFY(card.closed());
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
