#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>

#include "audience/audience.h"
#include "cards/card.h"
#include "cards/commandline.h"
#include "cards/dealt.h"
#include "cards/install.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "game/game.h"
#include "guests/claimswindow.h"
#include "guests/dealing.h"
#include "guests/guests.h"
#include "guests/server.h"
#include "journal/journal.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/spin.h"

using namespace guests;

Q_DECLARE_METATYPE(cards::Claim::Answer)

namespace {

// The first part of the path in the requests below. The server is started with it, and the whole
// program gets it through the guests/code setting.
const QByteArray code = "abc234";
// A deal request looks the same from either phone, so a loopback address of its own is what sets
// one phone apart from the other.
const QHostAddress phoneA("127.0.0.2");
const QHostAddress phoneB("127.0.0.3");
// Cards 1 to 20 count as printed. The test data spell out the numbers that follow from this, such
// as card 21 and No. 0021, so a change here means a change there.
constexpr int kPrinted = 20;

// One request from a phone at from, and all the server answered before it closed.
QByteArray ask(quint16 port, const QByteArray& request, const QHostAddress& from = phoneA) {
    // Blocks the calling thread without running its event loop, so a server asked this way must
    // answer from another thread.
    QTcpSocket socket;
    // Bound before connecting, so that the server sees this address as the sender.
    socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    // An empty result stands for no connection, which lets a caller repeat the request until the
    // server is up.
    if (!socket.waitForConnected(2000)) return {};
    socket.write(request);
    QByteArray heard;
    // Reads until the server closes the connection or stays silent for 5 seconds. That is why the
    // tests read the /live stream, which stays open, through sockets of their own.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        heard += socket.readAll();
    // The last bytes can come together with the close, which ends the loop before they are read.
    return heard + socket.readAll();
}

// Content-Length is taken from the body, so a request with a wrong length has to be made by
// editing the finished text. Headers passed in must end with their own line break.
QByteArray post(const QByteArray& target, const QByteArray& body,
                const QByteArray& headers = "Content-Type: application/json\r\n") {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray statusOf(const QByteArray& heard) {
    return heard.left(heard.indexOf("\r\n"));
}

// An answer without a JSON object gives an empty object. Its fields read as 0 or as empty text, so
// a refused request fails the comparisons that follow.
QJsonObject jsonOf(const QByteArray& heard) {
    return QJsonDocument::fromJson(heard.mid(heard.indexOf("\r\n\r\n") + 4)).object();
}

QByteArray claimBody(int card, const QString& token) {
    return QJsonDocument(QJsonObject{{"card", card}, {"token", token}})
        .toJson(QJsonDocument::Compact);
}

// The numbers of the top row of a card: drawn, they give it a bingo.
std::vector<game::Drawn> topRowOf(int number) {
    // The same series and number give the same card each time, so the test can work out the
    // numbers without asking the server. A row has five cells, so a claim on it is a bingo at the
    // fifth draw.
    const cards::Card card = cards::deal("K7QF", number);
    std::vector<game::Drawn> drawn;
    for (const int cell : card[0]) drawn.push_back({cell, Qt::blue});
    return drawn;
}

// The count is needed as well as the series: without a record of the printed cards, phones are
// dealt none.
void useSeries() {
    cards::setSeries("K7QF");
    extras::store("cards/printed/K7QF", kPrinted);
}

// The guests' server alone on a thread of its own, on 127.0.0.1, with a clock the test moves.
class Server {
public:
    // The server gets its clock and cards while it still belongs to this thread. Only then is it
    // moved, and from there on it is reached through call().
    Server() : server(new GuestServer) {
        server->setClock([this] { return now.load(); });
        server->setCards(cards::kMaxCards, [](const QString&, int) { return QByteArray("{}"); });
        server->moveToThread(&thread);
        thread.start();
        // Set up before start, since the signal may come while start is still running.
        QSignalSpy listening(server, &GuestServer::listening);
        call([&] {
            // Port 0 lets the system pick a free port, so test runs do not get in each other's
            // way.
            server->start([] { return QList{QHostAddress(QHostAddress::LocalHost)}; }, 0, code);
        });
        // The signal may have been caught already, and waiting for another would then fail, so the
        // spy is looked at first. If the server does not listen within 5 seconds, port stays 0 and
        // the requests fail.
        if (!listening.isEmpty() || listening.wait(5000)) port = listening[0][1].value<quint16>();
    }
    // The order matters: the server is stopped on its own thread while that still runs, then the
    // thread is ended, and only then can this thread delete the server.
    ~Server() {
        call([this] { server->stop(); });
        thread.quit();
        thread.wait();
        delete server;
    }
    // Runs job on the server's thread and waits for it, so job may capture locals by reference.
    // Called from the server's own thread, or with the thread not running, it would wait for ever.
    template <typename F>
    void call(F&& job) {
        QMetaObject::invokeMethod(server, std::forward<F>(job), Qt::BlockingQueuedConnection);
    }
    void show(std::vector<game::Drawn> drawn) {
        call([&] { server->publishState({75, drawn, {}, "playing", "K7QF", "line"}); });
    }
    // Returns the phone's card with its number, token and deck. After a refusal there is no
    // number, which reads as 0.
    QJsonObject deal(const QHostAddress& from) {
        return jsonOf(ask(port, post('/' + code + "/deal", "{}"), from));
    }

    // Atomic because the server's thread reads it while the test moves it. It stands still unless
    // a test adds to it, so repeated requests otherwise fall at the same instant.
    std::atomic<qint64> now{1000};
    QThread thread;
    // Has no parent, as an object with one cannot be moved to another thread. The destructor
    // deletes it.
    GuestServer* server;
    quint16 port = 0;
};

// Switches the guests' page on at a free port of the loopback, with the code, and gives the port.
quint16 switchGuestsOn() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    extras::store("guests/port", port);
    extras::store("guests/code", QString::fromLatin1(code));
    extras::store("guests/on", true);
    return port;
}

// A file that is missing or cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString gameMenuTitle(MainWin* w) {
    return hubOf(w).menu()->title();
}

// The text must match in full, with its dots, and nullptr means there is no such entry.
QAction* entry(MainWin* w, const QString& text) {
    for (QAction* action : hubOf(w).menu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

QPushButton* button(QWidget* window, const QString& text) {
    for (QPushButton* found : window->findChildren<QPushButton*>())
        if (found->text() == text) return found;
    return nullptr;
}

}  // namespace

class TestPhones : public QObject {
    Q_OBJECT
private slots:
    void dealtCardsFollowThePrintedOnes();
    void dealing_data();
    void dealing();
    void theDealQueue_data();
    void theDealQueue();
    void theHostHearsOfUnusualDealing_data();
    void theHostHearsOfUnusualDealing();
    void theFileIsReadDefensively_data();
    void theFileIsReadDefensively();
    void aNewSeriesTakesTheCardsBack();
    void aPrintStopsShortOfTheDealtCards_data();
    void aPrintStopsShortOfTheDealtCards();
    void hostileClaims_data();
    void hostileClaims();
    void cardsAndClaimsOutliveARestart();
    void aClaimGoesToTheHostAndTheAnswerBack();
    void aNewGameClearsTheClaimsAndKeepsTheCards();
    void theClaimsListOpensOnTheFirstUnanswered_data();
    void theClaimsListOpensOnTheFirstUnanswered();
};

void TestPhones::dealtCardsFollowThePrintedOnes() {
    // Each phone gets the next card after the printed ones, with a token of its own; a dealt card
    // counts as issued, and only its token holds it.
    Fixture f;
    useSeries();
    const cards::Dealt first = cards::dealToPhone();
    const cards::Dealt second = cards::dealToPhone();
    QCOMPARE(first.number, kPrinted + 1);
    QCOMPARE(second.number, kPrinted + 2);
    QCOMPARE(first.token.size(), 32);
    QVERIFY(first.token != second.token);
    QCOMPARE(cards::dealtCount("K7QF"), 2);
    QVERIFY(cards::isIssued("K7QF", kPrinted + 2));
    QVERIFY(!cards::isIssued("K7QF", kPrinted + 3));
    QVERIFY(cards::holdsCard("K7QF", first.number, first.token));
    QVERIFY(!cards::holdsCard("K7QF", first.number, second.token));
    // Card 5 is a printed one, so no phone's token holds it.
    QVERIFY(!cards::holdsCard("K7QF", 5, first.token));
    QVERIFY(!cards::holdsCard("K9X", first.number, first.token));
    QVERIFY(cards::keepDealt());
    const QByteArray kept = fileBytes(f.path("cards-dealt.txt"));
    QVERIFY(kept.contains("card 21 "));
    // The token must not be readable from the file. A card's line carries a salted hash in its
    // place, which is enough to check a token that a phone sends.
    QVERIFY(!kept.contains(first.token));
    // With more cards counted as printed, the next phone's card still comes after the dealt ones.
    extras::store("cards/printed/K7QF", kPrinted + 1);
    // Counting from the printed cards alone would give 22, which the second phone already has. The
    // next card has to be 23.
    QCOMPARE(cards::dealToPhone().number, kPrinted + 3);
}

void TestPhones::dealing_data() {
    QTest::addColumn<QString>("printed");  // "none" for a series printed before counts were kept
    QTest::addColumn<bool>("linked");      // cards-dealt.txt is a link to another file
    QTest::addColumn<int>("asks");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("said");  // the reason the page words
    QTest::newRow("a phone's first card") << "20" << false << 1 << QByteArray("200 OK") << "";
    QTest::newRow("three cards for one phone at most")
        << "20" << false << 4 << QByteArray("429 Too Many Requests") << "phone-limit";
    QTest::newRow("the series used up")
        << "9999" << false << 1 << QByteArray("409 Conflict") << "used-up";
    QTest::newRow("the last card of the series")
        << "9998" << false << 1 << QByteArray("200 OK") << "";
    QTest::newRow("no count of the printed cards")
        << "none" << false << 1 << QByteArray("409 Conflict") << "not-counted";
    QTest::newRow("cards-dealt.txt cannot be written")
        << "20" << true << 1 << QByteArray("503 Service Unavailable") << "unsaved";
}

void TestPhones::dealing() {
    // A phone is dealt a few cards at most, and is told plainly when the series has none left;
    // a card is dealt only once cards-dealt.txt holds it, never through a link in its place.
    QFETCH(QString, printed);
    QFETCH(bool, linked);
    QFETCH(int, asks);
    QFETCH(QByteArray, status);
    QFETCH(QString, said);
    Fixture f;
    cards::setSeries("K7QF");
    if (printed != "none") extras::store("cards/printed/K7QF", printed.toInt());
    f.write("elsewhere.txt", "keep");
    // Windows makes a link as a shortcut, which is a file of its own.
    if (linked && QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("a link on Windows is a shortcut file, not a second name");
    if (linked) QVERIFY(QFile::link(f.path("elsewhere.txt"), f.path("cards-dealt.txt")));
    Server server;
    server.show({});
    QByteArray heard;
    for (int i = 0; i < asks; ++i) {
        server.now += 2000;
        heard = ask(server.port, post('/' + code + "/deal", "{}"));
    }
    QCOMPARE(statusOf(heard), "HTTP/1.1 " + status);
    const QJsonObject answer = jsonOf(heard);
    if (!said.isEmpty()) QCOMPARE(answer["reason"].toString(), said);
    QCOMPARE(fileBytes(f.path("elsewhere.txt")), QByteArray("keep"));
    QCOMPARE(cards::dealtCount("K7QF"), status == "200 OK" ? 1 : asks - 1);
    if (status != "200 OK") return;
    const QJsonObject card = jsonOf(heard);
    QCOMPARE(card["number"].toInt(), std::min(printed.toInt(), 9998) + 1);
    QCOMPARE(card["cells"][0][0].toInt(), cards::deal("K7QF", card["number"].toInt())[0][0]);
    QVERIFY(cards::holdsCard("K7QF", card["number"].toInt(), card["token"].toString().toLatin1()));
    QVERIFY(fileBytes(f.path("cards-dealt.txt"))
                .contains("card " + QByteArray::number(card["number"].toInt()) + ' '));
}

void TestPhones::theDealQueue_data() {
    QTest::addColumn<int>("cap");
    QTest::addColumn<QString>("steps");    // A@t asks at t ms, A~ hangs up, serve@t, stop@t
    QTest::addColumn<QString>("answers");  // in the order given: the card, or the reason
    QTest::addColumn<QString>("notices");
    const auto row = [](const char* name, int cap, const char* steps, const char* answers,
                        const char* notices) {
        QTest::newRow(name) << cap << QString(steps) << QString(answers) << QString(notices);
    };
    row("the burst at once", 500, "A@0 B@0", "A:1 B:2", "");
    row("then one a second, in order of arrival", 500,
        "A@0 B@0 C@0 D@10 serve@999 serve@1000 serve@2000", "A:1 B:2 C:3 D:4", "rate");
    row("those with fewer cards first", 500, "A@0 A@100 A@200 B@300 serve@1000 serve@2000",
        "A:1 A:2 B:3 A:4", "rate");
    row("a phone that hung up is dealt nothing", 500, "A@0 B@0 C@0 D@0 C~ serve@1000",
        "A:1 B:2 D:3", "rate");
    row("waited too long", 500, "A@0 B@0 C@0 serve@6000 D@6000", "A:1 B:2 C:busy D:3", "rate");
    row("too many waiting", 500, "A@0 B@0 C@0 D@0 E@0 serve@1000", "A:1 B:2 E:busy C:3", "rate");
    row("stopped: those waiting and those after", 500, "A@0 B@0 C@0 stop@100 D@200",
        "A:1 B:2 C:stopped D:stopped", "rate");
    row("the host's cap", 2, "A@0 B@0 C@1000", "A:1 B:2 C:cap", "cap-near");
    row("the cap reached while waiting", 3, "A@0 B@0 C@0 D@0 serve@1000 serve@2000",
        "A:1 B:2 C:3 D:cap", "rate cap-near");
    row("one address again and again", 500, "A@0 A@0 A@0 A@0", "A:1 A:2 A:wait", "rate again");
    row("one address beyond its cards", 500, "A@0 A@1000 A@2000 A@3000",
        "A:1 A:2 A:3 A:phone-limit", "hidden");
    row("IPv6: each address of one /64 has its own cards", 500, "X@0 X@1000 X@2000 Y@3000 X@4000",
        "X:1 X:2 X:3 Y:4 X:phone-limit", "hidden");
    row("IPv6: fewer cards first within one /64", 500, "X@0 X@10 X@20 Y@30 serve@1010",
        "X:1 X:2 Y:3", "rate");
}

void TestPhones::theDealQueue() {
    // The whole server deals a burst at once and then a card a second (here), those waiting
    // whose address holds fewer cards first, else in order of arrival; once stopped or at the
    // host's cap it deals none, and the host hears of what is unusual.
    QFETCH(int, cap);
    QFETCH(QString, steps);
    QFETCH(QString, answers);
    QFETCH(QString, notices);
    DealingLimits limits;
    limits.serverBurst = 2;
    limits.serverPerSecond = 1;
    limits.maxWaiting = 2;
    limits.maxWaitMs = 5000;
    int dealt = 0;
    Dealing dealing(
        limits,
        [&] {
            return cards::Dealt{++dealt, QByteArray(32, 'a'), "K7QF", "d1", {}};
        },
        [&] { return dealt; });
    dealing.setCap(cap, false);
    const QHash<QString, QHostAddress> phones = {
        {"A", QHostAddress("127.0.0.2")},    {"B", QHostAddress("127.0.0.3")},
        {"C", QHostAddress("192.168.1.20")}, {"D", QHostAddress("10.1.2.3")},
        {"E", QHostAddress("172.16.0.9")},   {"X", QHostAddress("fd00:1:2:3::a")},
        {"Y", QHostAddress("fd00:1:2:3::b")}};
    QStringList heard;
    QSet<QString> gone;
    for (const QString& step : steps.split(' ')) {
        const QString what = step.section('@', 0, 0);
        const qint64 at = step.section('@', 1).toLongLong();
        if (step.endsWith('~'))
            gone << step.chopped(1);
        else if (what == "serve")
            dealing.serve(at);
        else if (what == "stop")
            dealing.setCap(cap, true);
        else
            dealing.ask(
                "{}", phones[what], at,
                [&heard, what](const Answer& answer) {
                    heard << what + ':' +
                                 (answer.json.contains("number")
                                      ? QString::number(answer.json["number"].toInt())
                                      : answer.json["reason"].toString());
                },
                [&gone, what] { return !gone.contains(what); });
    }
    QCOMPARE(heard.join(' '), answers);
    const QStringList kinds = {"rate", "cap-near", "again", "hidden"};
    QStringList told;
    for (const DealNotice& notice : dealing.notices()) told << kinds[notice.kind];
    QCOMPARE(told.join(' '), notices);
}

void TestPhones::theHostHearsOfUnusualDealing_data() {
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("asks");  // from one address, a second apart
    QTest::addColumn<QString>("line");
    QTest::newRow("one address beyond its cards")
        << 500 << 4 << "127.0.0.2 から 1 台分の上限を超えてカードを求めています。";
    QTest::newRow("the cap near")
        << 5 << 1 << "スマートフォンに配ったカードが 5 枚になりました（上限 5 枚）。";
}

void TestPhones::theHostHearsOfUnusualDealing() {
    // What is unusual in the dealing shows within 10 s in the ゲーム menu's title as the claims
    // do, and as a line in 申告一覧; opening the list answers the notice. The cap and the stop
    // are set in 拡張設定 → カード and kept in korimbo.ini; stopping deals no card more and takes
    // none back.
    QFETCH(int, cap);
    QFETCH(int, asks);
    QFETCH(QString, line);
    Fixture f;
    useSeries();
    const cards::Dealt first = cards::dealToPhone();
    for (int i = 0; i < 3; ++i) cards::dealToPhone();
    QVERIFY(cards::keepDealt());
    const quint16 port = switchGuestsOn();
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    guests::install(gameOf(w), hubOf(w));
    hubOf(w).openSettings();
    auto* capBox = hubOf(w).settingsWindow()->findChild<QSpinBox*>("phoneCap");
    auto* stop = hubOf(w).settingsWindow()->findChild<QCheckBox*>("dealingStopped");
    QVERIFY(capBox && stop);
    QCOMPARE(capBox->value(), 500);
    QVERIFY(!stop->isChecked());
    capBox->setValue(cap);
    emit capBox->editingFinished();
    QCOMPARE(extras::number("cards/phoneCap", 1, 9999, 0), cap);
    QTRY_VERIFY(!ask(port, "GET /" + code + "/ HTTP/1.1\r\nConnection: close\r\n\r\n").isEmpty());
    for (int i = 0; i < asks; ++i) {
        if (i > 0) QTest::qWait(1000);
        ask(port, post('/' + code + "/deal", "{}"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(gameMenuTitle(w), QString("ゲーム（カードの配布に注意）"), 10000);
    entry(w, "申告一覧...")->trigger();
    auto* notes = w->findChild<QLabel*>("dealNotes");
    QVERIFY(notes && notes->isVisible());
    QVERIFY2(notes->text().contains(line), qPrintable(notes->text()));
    QCOMPARE(gameMenuTitle(w), QString("ゲーム"));

    stop->setChecked(true);
    QVERIFY(extras::flag("cards/dealingStopped", false));
    const int before = cards::phonesNow().dealt;
    QTRY_COMPARE(jsonOf(ask(port, post('/' + code + "/deal", "{}"), phoneB))["reason"].toString(),
                 QString("stopped"));
    QCOMPARE(cards::phonesNow().dealt, before);
    QVERIFY(cards::holdsCard("K7QF", first.number, first.token));
}

void TestPhones::theFileIsReadDefensively_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("dealt");
    QTest::addColumn<int>("claims");
    QTest::addColumn<QStringList>("lost");  // what the host is told was left out
    const QByteArray salt = "salt " + QByteArray(64, 'a') + '\n';
    const QByteArray hash = QByteArray(64, 'b');
    const QByteArray head = "korimbo-dealt 1\nseries K7QF\ndeck 01234567\n";
    QTest::newRow("sound") << head + salt + "card 21 " + hash + "\ncard 22 " + hash +
                                  "\nclaim 1 21 5 2026-12-18T22:38:08 open\n"
                           << QList<int>{21, 22} << 1 << QStringList();
    QTest::newRow("damaged lines are left out")
        << head + salt + "card 21 " + hash + "\ncard x " + hash + "\ncard 21 " + hash +
               "\ncard 10000 " + hash +
               "\n\x01\xff garbage\nclaim 1 23 5 2026-12-18T22:38:08 open" +
               "\nclaim 2 21 5 yesterday open\nclaim 3 21 5 2026-12-18T22:38:08 open\n"
        << QList<int>{21} << 1 << QStringList{"読めない行 6 行"};
    QTest::newRow("a torn last line")
        << head + salt + "card 21 " + hash + "\ncard 22 bb" << QList<int>{21, 22} << 0
        << QStringList{"申告できなくなったカード 1 枚"};
    QTest::newRow("cut in half, within a claim")
        << head + salt + "card 21 " + hash + "\nclaim 1 21 5 2026-12-18T22:38:08 open\nclaim 2 2"
        << QList<int>{21} << 1 << QStringList{"読めない行 1 行"};
    QTest::newRow("another series: taken back")
        << "korimbo-dealt 1\nseries K9X\n" + salt + "card 21 " + hash + '\n'
        << QList<int>{} << 0 << QStringList();
    QTest::newRow("no salt: dealt, but no token holds them")
        << head + "card 21 " + hash + '\n'
        << QList<int>{21} << 0 << QStringList{"申告できなくなったカード 1 枚"};
    QTest::newRow("a card already unclaimable") << head + salt + "card 21 -\n"
                                                << QList<int>{21} << 0 << QStringList();
    QTest::newRow("not a file of ours") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QList<int>{} << 0
                                        << QStringList{"読めない行 2 行"};
}

void TestPhones::theFileIsReadDefensively() {
    // A damaged cards-dealt.txt gives what is sound of it: its cards stay dealt, so that none is
    // dealt twice, the program starts all the same, and the host is told what was left out.
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, dealt);
    QFETCH(int, claims);
    QFETCH(QStringList, lost);
    Fixture f;
    f.write("cards-dealt.txt", file);
    useSeries();
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.notices.size(), lost.isEmpty() ? 0 : 1);
    if (!lost.isEmpty())
        QCOMPARE(f.dialogs.notices[0],
                 "スマートフォンに配ったカードの記録（cards-dealt.txt）のうち、"
                 "次のものは使えないため外しました：\n・" +
                     lost.join("\n・"));
    QCOMPARE(cards::dealtCount("K7QF"), dealt.size());
    for (const int number : dealt) QVERIFY(cards::isIssued("K7QF", number));
    QCOMPARE(cards::phonesNow().claims.size(), claims);
    const cards::Dealt next = cards::dealToPhone();
    QVERIFY(!dealt.contains(next.number));
    QVERIFY(next.number > kPrinted);
    QVERIFY(cards::holdsCard("K7QF", next.number, next.token));
}

void TestPhones::aNewSeriesTakesTheCardsBack() {
    // 「新しいシリーズにする...」 takes back the phones' cards and claims, and the phones hear of
    // it: their deck is no more.
    Fixture f;
    useSeries();
    Server server;
    server.show({});
    const QJsonObject card = server.deal(phoneA);
    QTcpSocket live;
    live.connectToHost(QHostAddress::LocalHost, server.port);
    QVERIFY(live.waitForConnected(2000));
    live.write("GET /" + code + "/live HTTP/1.1\r\n\r\n");
    QByteArray heard;
    // What arrives is added up, as an event can come in pieces. The phone gets one phones event on
    // connecting, before anything changes.
    QTRY_VERIFY((heard += live.readAll()).contains("event: phones"));
    QVERIFY(heard.contains(card["deck"].toString().toLatin1()));
    QVERIFY(cards::startNewSeries());
    // Counts over all that was heard, so 2 means one event on connecting and one for the new
    // series.
    QTRY_VERIFY((heard += live.readAll()).count("event: phones") == 2);
    QCOMPARE(cards::dealtCount(cards::series()), 0);
    QVERIFY(!cards::isIssued(cards::series(), card["number"].toInt()));
    // The changed deck is how a phone can tell that the card it keeps is no longer good.
    QVERIFY(cards::phonesNow().deck != card["deck"].toString());
    QVERIFY(fileBytes(f.path("cards-dealt.txt")).contains("series " + cards::series().toLatin1()));
}

void TestPhones::aPrintStopsShortOfTheDealtCards_data() {
    QTest::addColumn<int>("dealt");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("status");
    QTest::newRow("no card dealt: any count") << 0 << 50 << 0;
    QTest::newRow("cards dealt: the printed ones again") << 2 << kPrinted << 0;
    // Printing 21 cards would put No. 21 on paper while a phone holds it. Printing 20 only repeats
    // cards 1 to 20, which no phone has.
    QTest::newRow("cards dealt: one more than printed") << 2 << kPrinted + 1 << 1;
}

void TestPhones::aPrintStopsShortOfTheDealtCards() {
    // Prints start at card 1: once phones hold the cards after the printed ones, a print of more
    // would hand out their cards again, and is refused with the way out.
    QFETCH(int, dealt);
    QFETCH(int, count);
    QFETCH(int, status);
    Fixture f;
    useSeries();
    for (int i = 0; i < dealt; ++i) cards::dealToPhone();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const QStringList job{"--print-cards", QString::number(count), f.path("cards.pdf")};
    QCOMPARE(cards::cardJob(job, outStream, errStream), status);
    // A print raises the count but never lowers it: 50 cards make it 50, and a refused print of 21
    // leaves it at 20.
    QCOMPARE(cards::printedCount("K7QF"), status == 0 ? std::max(count, kPrinted) : kPrinted);
    if (status == 0) return;
    QCOMPARE(err.trimmed(),
             QString("korimbo: シリーズ K7QF の No. 0021 からはスマートフォンに配って"
                     "いるため、印刷できるのは 20 枚までです。もっと要るときは、拡張"
                     "設定 → カード で新しいシリーズにしてください。"));
    // The refusal comes before any output, so no PDF is left that could be handed out by mistake.
    QVERIFY(!QFile::exists(f.path("cards.pdf")));
}

void TestPhones::hostileClaims_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("times");  // the request sent this many times; the last answer counts
    QTest::addColumn<QByteArray>("status");
    const QByteArray claim = '/' + code + "/claim";
    const QByteArray A(32, 'A'), B(32, 'B'), U(32, 'U');
    // A, B and U stand for phone A's token, phone B's and A's in capitals; phone A's card 21 has a
    // bingo, phone B's 22 none.
    const auto row = [](const char* name, const QByteArray& request, const QByteArray& status,
                        const char* from = "127.0.0.2", int times = 1) {
        QTest::newRow(name) << request << QString(from) << times << status;
    };
    row("wrong code", post("/zzz999/claim", "{\"card\":21,\"token\":\"" + A + "\"}"),
        "404 Not Found");
    row("wrong token", post(claim, claimBody(21, QString(32, '0'))), "403 Forbidden");
    row("missing token", post(claim, "{\"card\":21}"), "400 Bad Request");
    row("empty token", post(claim, "{\"card\":21,\"token\":\"\"}"), "400 Bad Request");
    row("another phone's card", post(claim, "{\"card\":21,\"token\":\"" + B + "\"}"),
        "403 Forbidden", "127.0.0.3");
    row("a printed card", post(claim, claimBody(5, QString::fromLatin1(A))), "403 Forbidden");
    row("a card never issued", post(claim, claimBody(500, QString::fromLatin1(A))),
        "403 Forbidden");
    row("no bingo yet", post(claim, "{\"card\":22,\"token\":\"" + B + "\"}"), "409 Conflict",
        "127.0.0.3");
    row("the same claim again", post(claim, "{\"card\":21,\"token\":\"" + A + "\"}"),
        "409 Conflict");
    row("a flood from one address", post(claim, claimBody(21, QString(32, '0'))),
        "429 Too Many Requests", "127.0.0.9", 6);
    row("a flood with one card", post(claim, "{\"card\":21,\"token\":\"" + A + "\"}"),
        "429 Too Many Requests", "127.0.0.2", 4);
    row("oversized body", post(claim, "{\"card\":21,\"token\":\"" + QByteArray(1100, 'a') + "\"}"),
        "413 Payload Too Large");
    row("more than announced", post(claim, "{}").replace("Content-Length: 2", "Content-Length: 1"),
        "400 Bad Request");
    row("malformed JSON", post(claim, "{\"card\":21,\"token\":\"" + A + "\""), "400 Bad Request");
    row("not an object", post(claim, "[21,\"" + A + "\"]"), "400 Bad Request");
    row("a key twice",
        post(claim,
             "{\"card\":21,\"token\":\"" + QByteArray(32, '0') + "\",\"token\":\"" + A + "\"}"),
        "400 Bad Request");
    row("a key twice, spelt otherwise",
        post(claim, "{\"card\":22,\"c\\u0061rd\":21,\"token\":\"" + A + "\"}"), "400 Bad Request");
    row("a field more", post(claim, "{\"card\":21,\"token\":\"" + A + "\",\"draws\":1}"),
        "400 Bad Request");
    row("card as text", post(claim, "{\"card\":\"21\",\"token\":\"" + A + "\"}"),
        "400 Bad Request");
    row("card with a fraction", post(claim, "{\"card\":21.5,\"token\":\"" + A + "\"}"),
        "400 Bad Request");
    row("token in capitals", post(claim, "{\"card\":21,\"token\":\"" + U + "\"}"),
        "400 Bad Request");
    row("binary body", post(claim, QByteArray("\x00\xff\xfe{", 4)), "400 Bad Request");
    row("no length", "POST " + claim + " HTTP/1.1\r\nContent-Type: application/json\r\n\r\n{}",
        "411 Length Required");
    row("a length that is no number",
        post(claim, "{}").replace("Content-Length: 2", "Content-Length: +2"), "400 Bad Request");
    row("chunked",
        "POST " + claim +
            " HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
            "2\r\n{}\r\n0\r\n\r\n",
        "501 Not Implemented");
    row("a form of another site", post(claim, "card=21", "Content-Type: text/plain\r\n"),
        "415 Unsupported Media Type");
    row("a GET", "GET " + claim + " HTTP/1.1\r\n\r\n", "404 Not Found");
    row("a PUT", "PUT " + claim + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "403 Forbidden");
    row("a POST of another path", post('/' + code + "/draw", "{}"), "403 Forbidden");
}

void TestPhones::hostileClaims() {
    // Every claim but a sound one from the card's own phone is refused, and changes nothing:
    // neither the claims list nor cards-dealt.txt.
    QFETCH(QByteArray, request);
    QFETCH(QString, from);
    QFETCH(int, times);
    QFETCH(QByteArray, status);
    Fixture f;
    useSeries();
    Server server;
    server.show({});
    const QJsonObject a = server.deal(phoneA);
    const QJsonObject b = server.deal(phoneB);
    QCOMPARE(a["number"].toInt(), 21);
    // Drawn only after both deals. It completes a row on card 21, while card 22 stays without a
    // bingo.
    server.show(topRowOf(21));
    // One sound claim goes first, so that the list and the file hold something a refused request
    // could spoil.
    const QByteArray first =
        ask(server.port, post('/' + code + "/claim", claimBody(21, a["token"].toString())));
    QCOMPARE(statusOf(first), QByteArray("HTTP/1.1 200 OK"));
    QCOMPARE(jsonOf(first)["order"].toInt(), 1);
    const QByteArray file = fileBytes(f.path("cards-dealt.txt"));
    const QList<cards::Claim> claims = cards::phonesNow().claims;

    // Tokens are new in each run, so the table cannot hold them and they are put in here.
    request.replace(QByteArray(32, 'A'), a["token"].toString().toLatin1())
        .replace(QByteArray(32, 'B'), b["token"].toString().toLatin1())
        .replace(QByteArray(32, 'U'), a["token"].toString().toUpper().toLatin1());
    QByteArray heard;
    // The clock does not move between these requests, so the limits see them all at once.
    for (int i = 0; i < times; ++i) heard = ask(server.port, request, QHostAddress(from));
    QCOMPARE(statusOf(heard), "HTTP/1.1 " + status);
    QCOMPARE(cards::phonesNow().claims, claims);
    QCOMPARE(fileBytes(f.path("cards-dealt.txt")), file);
}

void TestPhones::cardsAndClaimsOutliveARestart() {
    // What phones were dealt and what they claimed is read back from cards-dealt.txt: the same
    // tokens hold the same cards, and the claims are there in order with their answers.
    Fixture f;
    useSeries();
    const cards::Dealt first = cards::dealToPhone();
    const cards::Dealt second = cards::dealToPhone();
    // The higher card claims first, so a list sorted by card number instead of by claim would be
    // noticed.
    QCOMPARE(cards::addClaim(second.number, 7), 1);
    QCOMPARE(cards::addClaim(first.number, 8), 2);
    QVERIFY(cards::keepDealt());
    // Answered after keepDealt, with no further call to keep it, so the answer must reach the file
    // by itself.
    QVERIFY(cards::answerClaim(1, cards::Claim::Answer::Refused));
    const cards::PhonesNow before = cards::phonesNow();

    // A restart is played by pointing the program at an empty folder and back again. The 0 asked
    // for in between shows that nothing is still held in memory, so what follows comes from the
    // file.
    const QString folder = files::appFolder();
    QTemporaryDir elsewhere;
    files::setAppFolder(elsewhere.path());
    QCOMPARE(cards::phonesNow().dealt, 0);
    files::setAppFolder(folder);

    const cards::PhonesNow after = cards::phonesNow();
    QCOMPARE(after.deck, before.deck);
    QCOMPARE(after.dealt, 2);
    QCOMPARE(after.claims.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(after.claims[i].order, before.claims[i].order);
        QCOMPARE(after.claims[i].number, before.claims[i].number);
        QCOMPARE(after.claims[i].draws, before.claims[i].draws);
        QCOMPARE(after.claims[i].answer, before.claims[i].answer);
        // The file keeps times in whole seconds, so fractions of a second are lost on the way.
        QCOMPARE(after.claims[i].at.toSecsSinceEpoch(), before.claims[i].at.toSecsSinceEpoch());
    }
    QVERIFY(cards::holdsCard("K7QF", first.number, first.token));
    QVERIFY(cards::holdsCard("K7QF", second.number, second.token));
    // The count of dealt cards is read back too: cards 21 and 22 are taken, so the next is 23.
    QCOMPARE(cards::dealToPhone().number, kPrinted + 3);
}

void TestPhones::aClaimGoesToTheHostAndTheAnswerBack() {
    // A phone's claim shows in the ゲーム menu's title (in full screen as a badge in the top right
    // corner) and in 申告一覧 with its check, and its card on the audience screen; 当選にする
    // reaches the phone, and the card is recorded with the next prize in record.csv.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    useSeries();
    const quint16 port = switchGuestsOn();
    MainWin* w = f.open();
    audience::install(gameOf(w), hubOf(w));
    journal::install(gameOf(w), hubOf(w));
    guests::install(gameOf(w), hubOf(w));
    QTRY_VERIFY(!ask(port, "GET /" + code + "/ HTTP/1.1\r\n\r\n").isEmpty());
    const QJsonObject card = jsonOf(ask(port, post('/' + code + "/deal", "{}")));
    QCOMPARE(card["number"].toInt(), 21);
    game::Saved saved{75, {}, topRowOf(21), {}};
    gameOf(w).restore(saved);
    QTcpSocket live;
    live.bind(phoneA);
    live.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(live.waitForConnected(2000));
    live.write("GET /" + code + "/live HTTP/1.1\r\n\r\n");
    QByteArray heard;
    QTRY_VERIFY((heard += live.readAll()).contains("\"drawn\""));
    QTRY_VERIFY((heard += live.readAll()).contains("event: phones"));
    QCOMPARE(gameMenuTitle(w), QString("ゲーム"));

    const QByteArray claimed =
        ask(port, post('/' + code + "/claim", claimBody(21, card["token"].toString())));
    QCOMPARE(statusOf(claimed), QByteArray("HTTP/1.1 200 OK"));
    QTRY_COMPARE(gameMenuTitle(w), QString("ゲーム（申告 1）"));
    auto* badge = w->findChild<QLabel*>("claimsBadge");
    QVERIFY(badge && !badge->isVisible());
    gameOf(w).setFullScreen(true);
    QTRY_VERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QString("申告 1"));
    QVERIFY(badge->geometry().right() > w->width() - 30 && badge->geometry().top() < 30);
    gameOf(w).setFullScreen(false);
    QTRY_VERIFY(!badge->isVisible());
    QTRY_VERIFY((heard += live.readAll()).contains("\"answer\":\"open\""));
    // The live claim names the draw it came in: a refused one may be made again after it.
    QVERIFY(heard.contains("\"draws\":" + QByteArray::number(int(saved.draws.size()))));
    QAction* list = entry(w, "申告一覧...");
    QVERIFY(list);
    QCOMPARE(list->shortcut(), QKeySequence("Ctrl+L"));
    list->trigger();
    auto* window = w->findChild<ClaimsWindow*>();
    QVERIFY(window && window->isVisible());
    QTreeWidgetItem* row = window->list()->topLevelItem(0);
    QVERIFY(row);
    QCOMPARE(row->text(0), QString("1"));
    QCOMPARE(row->text(2), QString("No. 0021"));
    QCOMPARE(row->text(3), QString("ビンゴ（横 1 ― 5 番目の抽選）"));
    QCOMPARE(row->text(4), QString("未回答"));
    QVERIFY(button(window, "却下")->isEnabled());
    button(window, "観客用画面に出す")->click();
    QVERIFY(gameOf(w).stage().shows(game::Stage::Piece::Card));

    button(window, "当選にする")->click();
    QTRY_VERIFY((heard += live.readAll()).contains("\"answer\":\"won\""));
    QTRY_COMPARE(window->list()->topLevelItem(0)->text(4), QString("当選"));
    QCOMPARE(gameMenuTitle(w), QString("ゲーム"));
    QVERIFY(!button(window, "当選にする")->isEnabled());

    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(4000);
    QTRY_VERIFY(QString::fromUtf8(fileBytes(f.path("record.csv")))
                    .contains("\"No. 0021（シリーズ K7QF）\""));
}

void TestPhones::aNewGameClearsTheClaimsAndKeepsTheCards() {
    // A new game starts with an empty claims list; the phones keep their cards.
    Fixture f;
    useSeries();
    MainWin* w = f.open();
    // The claim goes straight into the card store below, with no phone and no request. The menu's
    // title has to follow the store alone.
    guests::install(gameOf(w), hubOf(w));
    const cards::Dealt dealt = cards::dealToPhone();
    QCOMPARE(cards::addClaim(dealt.number, 3), 1);
    QVERIFY(cards::keepDealt());
    QTRY_COMPARE(gameMenuTitle(w), QString("ゲーム（申告 1）"));
    pressStart(f, w);
    defWin()->PushButton1_Action();
    QTRY_COMPARE(gameMenuTitle(w), QString("ゲーム"));
    // The list itself must be empty, as the plain title would also fit a list of answered claims.
    QVERIFY(cards::phonesNow().claims.isEmpty());
    QVERIFY(cards::holdsCard("K7QF", dealt.number, dealt.token));
}

void TestPhones::theClaimsListOpensOnTheFirstUnanswered_data() {
    QTest::addColumn<QList<cards::Claim::Answer>>("answers");
    QTest::addColumn<QString>("selected");
    using Answer = cards::Claim::Answer;
    QTest::newRow("none answered") << QList<Answer>{} << "1";
    QTest::newRow("the first won") << QList<Answer>{Answer::Won} << "2";
    QTest::newRow("the first two answered") << QList<Answer>{Answer::Won, Answer::Refused} << "3";
    QTest::newRow("all answered") << QList<Answer>{Answer::Won, Answer::Refused, Answer::Refused}
                                  << "1";
}

void TestPhones::theClaimsListOpensOnTheFirstUnanswered() {
    // 申告一覧 opens on the first claim not answered yet (the first of all when every one is), and
    // colours each check by what it found: a bingo green, none red.
    QFETCH(QList<cards::Claim::Answer>, answers);
    QFETCH(QString, selected);
    Fixture f;
    useSeries();
    MainWin* w = f.open();
    guests::install(gameOf(w), hubOf(w));
    const int bingo = cards::dealToPhone().number;
    gameOf(w).restore({75, {}, topRowOf(bingo), {}});
    const int none = cards::dealToPhone().number;
    QCOMPARE(cards::addClaim(bingo, 5), 1);
    QCOMPARE(cards::addClaim(none, 5), 2);
    QCOMPARE(cards::addClaim(cards::dealToPhone().number, 5), 3);
    for (int order = 1; order <= answers.size(); ++order)
        QVERIFY(cards::answerClaim(order, answers[order - 1]));
    QVERIFY(cards::keepDealt());
    entry(w, "申告一覧...")->trigger();
    auto* window = w->findChild<ClaimsWindow*>();
    QVERIFY(window);
    QTRY_COMPARE(window->list()->topLevelItemCount(), 3);
    const QList<QTreeWidgetItem*> chosen = window->list()->selectedItems();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first()->text(0), selected);
    QCOMPARE(window->list()->topLevelItem(0)->foreground(3).color(), QColor(0x1a, 0x7f, 0x37));
    for (int row = 1; row < 3; ++row)
        QCOMPARE(window->list()->topLevelItem(row)->foreground(3).color(),
                 QColor(0xc8, 0x14, 0x28));
}

// The class is declared in this .cpp file, so the code moc makes for it is included below, after
// the class. Without it the program would not link.
QTEST_MAIN(TestPhones)
#include "test_phones.moc"
