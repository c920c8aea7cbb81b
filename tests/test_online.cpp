// The online extra publishes the game as retained sub-topics, a few hundred bytes per settle at
// any size of game; a new game clears the numbers of the last; the page is written with its
// client and settings as a file of its own; the publishing password never reaches korimbo.ini.
#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "extras/extrasettings.h"
#include "mainwin/mainwin.h"
#include "online/address.h"
#include "online/eventcode.h"
#include "online/messages.h"
#include "online/online.h"
#include "online/pagewriter.h"
#include "online/reasons.h"
#include "online/retained.h"
#include "online/secret.h"
#include "online/setup.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

using namespace online;

namespace {

const QString base = QStringLiteral("korimbo/3479acdefg");

std::map<QString, QByteArray> byTopic(const std::vector<Message>& messages) {
    std::map<QString, QByteArray> topics;
    for (const Message& message : messages) topics[message.topic] = message.payload;
    return topics;
}

QJsonObject json(const QByteArray& payload) {
    return QJsonDocument::fromJson(payload).object();
}

int bytesOf(const std::vector<Message>& messages) {
    int bytes = 0;
    for (const Message& m : messages)
        bytes += wireSize(base + QLatin1Char('/') + m.topic, m.payload);
    return bytes;
}

// A game of max numbers with the first `drawn` of them out, put back as a saved game.
void putBack(MainWin* w, int max, int drawn) {
    game::Saved saved;
    saved.max = max;
    for (int n = 1; n <= drawn; ++n) saved.draws.push_back({n, QColor(Qt::darkGreen)});
    gameOf(w).restore(saved);
}

}  // namespace

class TestOnline : public QObject {
    Q_OBJECT
private slots:
    void init() { Q_INIT_RESOURCE(online); }
    void aSettleSendsItsNumberInFewBytes_data();
    void aSettleSendsItsNumberInFewBytes();
    void theRetainedStateIsTheWholeGame();
    void aNewGameClearsTheNumbersOfTheLast();
    void aNumberTakenBackIsCleared();
    void theOpeningIsPublishedOnce();
    void aBrokerThatKeptTheGameGetsOnlyWhatChanged_data();
    void aBrokerThatKeptTheGameGetsOnlyWhatChanged();
    void addressesAreReadStrictly_data();
    void addressesAreReadStrictly();
    void theEventCodeIsTenPlainCharacters();
    void thePasswordIsKeptOutOfTheSettingsFile();
    void thePageCarriesItsClientAndSettings();
    void thePageIsWrittenOnlyAsAFileOfItsOwn_data();
    void thePageIsWrittenOnlyAsAFileOfItsOwn();
    void theTabShowsWhyItIsOffline();
    void theBrokersReasonsAreToldInJapanese_data();
    void theBrokersReasonsAreToldInJapanese();
    void theHallIsInvitedOnlineUntilTheFirstNumber();
};

void TestOnline::aSettleSendsItsNumberInFewBytes_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("before");
    QTest::newRow("75, the first") << 75 << 0;
    QTest::newRow("75, the last") << 75 << 74;
    QTest::newRow("9999, the last") << 9999 << 9998;
}

void TestOnline::aSettleSendsItsNumberInFewBytes() {
    // A settle sends its own number, the phase with the new count and the ball: at most 300
    // bytes however many numbers are out.
    QFETCH(int, max);
    QFETCH(int, before);
    Fixture f;
    f.writeDef(defFile({{1, QString::number(max)}}));
    MainWin* w = f.open();
    if (before > 0) putBack(w, max, before);
    Mirror mirror(gameOf(w));
    mirror.resync();
    mirror.take();
    QSignalSpy settled(&gameOf(w), &game::Game::numberSettled);
    pressStart(f, w);
    QCOMPARE(settled.size(), 1);
    mirror.settled(settled[0][0].toInt(), settled[0][1].value<QColor>(), settled[0][2].toInt());
    const std::vector<Message> changes = mirror.take();
    const auto topics = byTopic(changes);
    const QString number = QStringLiteral("n/%1").arg(settled[0][0].toInt());
    QVERIFY(topics.count(number));
    QCOMPARE(json(topics.at(number))["at"].toInt(), before + 1);
    QCOMPARE(json(topics.at("phase"))["count"].toInt(), before + 1);
    QCOMPARE(json(topics.at("ball"))["text"].toString(), settled[0][0].toString());
    QVERIFY2(bytesOf(changes) <= 300, qPrintable(QString::number(bytesOf(changes))));
}

void TestOnline::theRetainedStateIsTheWholeGame() {
    // What the broker keeps is every drawn number in its place, the phase, the ball, the series
    // of the cards with how many were printed and the room's counts, so a guest who joins late
    // sees the whole game and only the cards handed out.
    Fixture f;
    MainWin* w = f.open();
    putBack(w, 75, 5);
    Mirror mirror(gameOf(w));
    mirror.setCards("K7QF", 20, "corners",
                    QJsonArray{QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 4}}});
    mirror.setRoom(23, 2, true);
    mirror.resync();
    const auto all = byTopic(mirror.everything());
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(json(all.at(QStringLiteral("n/%1").arg(n)))["at"].toInt(), n);
    QCOMPARE(json(all.at("phase"))["state"].toString(), QString("playing"));
    QCOMPARE(json(all.at("board"))["max"].toInt(), 75);
    QCOMPARE(json(all.at("phase"))["game"].toString(), mirror.gameId());
    QCOMPARE(json(all.at("board"))["cards"].toString(), QString("K7QF"));
    QCOMPARE(json(all.at("board"))["printed"].toInt(), 20);
    QCOMPARE(json(all.at("board"))["pattern"].toString(), QString("corners"));
    QCOMPARE(json(all.at("board"))["shapes"].toArray().size(), 1);
    QCOMPARE(all.at("room"), QByteArray(R"({"bingo":2,"reach":23})"));
    QCOMPARE(json(all.at("board"))["roomShown"].toBool(), true);
    QVERIFY(!all.count("prize"));
    QCOMPARE(all.size(), size_t(5 + 4));
}

void TestOnline::aNewGameClearsTheNumbersOfTheLast() {
    // A new game clears each retained number of the last one and starts a game of a new id.
    Fixture f;
    MainWin* w = f.open();
    Mirror mirror(gameOf(w));
    QObject::connect(&gameOf(w), &game::Game::numberSettled, &gameOf(w),
                     [&mirror](int n, QColor c, int at) { mirror.settled(n, c, at); });
    QObject::connect(&gameOf(w), &game::Game::newGame, &gameOf(w), [&mirror] { mirror.newGame(); });
    pressStart(f, w);
    pressStart(f, w);
    const QString oldGame = mirror.gameId();
    mirror.take();
    defWin()->PushButton1_Action();
    const std::vector<Message> changes = mirror.take();
    const auto topics = byTopic(changes);
    int cleared = 0;
    for (const auto& [topic, payload] : topics)
        cleared += topic.startsWith("n/") && payload.isEmpty();
    QCOMPARE(cleared, 2);
    QCOMPARE(json(topics.at("phase"))["count"].toInt(), 0);
    QVERIFY(json(topics.at("phase"))["game"].toString() != oldGame);
    QCOMPARE(mirror.everything().size(), size_t(4));
}

void TestOnline::aNumberTakenBackIsCleared() {
    // The last number taken back leaves the broker's state, and the count goes down.
    Fixture f;
    MainWin* w = f.open();
    Mirror mirror(gameOf(w));
    pressStart(f, w);
    pressStart(f, w);
    mirror.resync();
    mirror.take();
    const int last = gameOf(w).drawn().back().number;
    gameOf(w).takeBackLast();
    mirror.takenBack(last);
    const auto topics = byTopic(mirror.take());
    QCOMPARE(topics.at(QStringLiteral("n/%1").arg(last)), QByteArray());
    QCOMPARE(json(topics.at("phase"))["count"].toInt(), 1);
}

void TestOnline::theOpeningIsPublishedOnce() {
    // While the host waits, the ball is published once with the opening message and its step;
    // the page plays it, and the broker hears nothing more of it for a minute.
    Fixture f;
    MainWin* w = f.open();
    w->terop = QStringLiteral("Lets BINGO");
    Mirror mirror(gameOf(w));
    mirror.resync();
    const auto first = byTopic(mirror.take());
    QCOMPARE(json(first.at("ball"))["opening"].toString(), QString("Lets BINGO"));
    QCOMPARE(json(first.at("ball"))["period"].toInt(), 500);
    std::vector<Message> later;
    for (int step = 0; step < 120; ++step) {
        f.advance(500);
        mirror.refresh();
        for (const Message& message : mirror.take()) later.push_back(message);
    }
    QCOMPARE(later.size(), size_t(0));
}

void TestOnline::aBrokerThatKeptTheGameGetsOnlyWhatChanged_data() {
    // held: the phase the broker keeps when the link connects again; "before" is the one
    // published before the last settle, "last" the last one published.
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("settleReached");
    QTest::addColumn<bool>("takenBack");
    QTest::addColumn<int>("messages");
    QTest::newRow("kept, a settle while away") << "before" << false << false << 3;
    QTest::newRow("kept, nothing since") << "last" << true << false << 0;
    QTest::newRow("kept, taken back while away") << "last" << true << true << 3;
    QTest::newRow("restarted without persistence") << "none" << true << false << 9999 + 5;
    QTest::newRow("the same count at an earlier step") << "before" << true << true << 9998 + 5;
}

void TestOnline::aBrokerThatKeptTheGameGetsOnlyWhatChanged() {
    // At 9999 drawn a broker whose retained phase is the last published gets the few sub-topics
    // put since, the phase last; any other broker gets the whole game, prize cleared.
    QFETCH(QString, held);
    QFETCH(bool, settleReached);
    QFETCH(bool, takenBack);
    QFETCH(int, messages);
    Fixture f;
    f.writeDef(defFile({{1, "9999"}}));
    MainWin* w = f.open();
    putBack(w, 9999, 9998);
    Mirror mirror(gameOf(w));
    mirror.resync();
    mirror.take();
    Retained retained;
    retained.published(retained.put(mirror.everything()));
    const QByteArray before = byTopic(mirror.everything()).at("phase");
    QSignalSpy settled(&gameOf(w), &game::Game::numberSettled);
    pressStart(f, w);
    QCOMPARE(settled.size(), 1);
    mirror.settled(settled[0][0].toInt(), settled[0][1].value<QColor>(), settled[0][2].toInt());
    const std::vector<Message> settle = retained.put(mirror.take());
    if (settleReached) retained.published(settle);
    if (takenBack) {
        gameOf(w).takeBackLast();
        mirror.takenBack(settled[0][0].toInt());
        retained.put(mirror.take());
    }
    const QByteArray heldPhase = held == "before" ? before
                                 : held == "last" ? settle.back().payload
                                                  : QByteArray();
    const std::vector<Message> sent = retained.catchUp(heldPhase);
    QCOMPARE(int(sent.size()), messages);
    if (sent.empty()) return;
    QCOMPARE(sent.back().topic, QString("phase"));
    QCOMPARE(sent.back().payload, byTopic(mirror.everything()).at("phase"));
    const auto topics = byTopic(sent);
    const QString number = QStringLiteral("n/%1").arg(settled[0][0].toInt());
    const bool whole = messages > 3;
    QCOMPARE(topics.count(number) == 1, !takenBack || !whole);
    if (!whole) QCOMPARE(topics.at(number).isEmpty(), takenBack);
    if (whole) QCOMPARE(topics.at("prize"), QByteArray());
}

void TestOnline::addressesAreReadStrictly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("secure");
    QTest::newRow("mqtts") << "mqtts://broker.example.com:8883"
                           << "mqtt" << true << true;
    QTest::newRow("mqtt") << " mqtt://127.0.0.1:1883 "
                          << "mqtt" << true << false;
    QTest::newRow("no port") << "mqtts://broker.example.com"
                             << "mqtt" << false << false;
    QTest::newRow("no host") << "mqtt://:1883"
                             << "mqtt" << false << false;
    QTest::newRow("a user in it") << "mqtt://me:secret@host:1883"
                                  << "mqtt" << false << false;
    QTest::newRow("websocket for Korimbo") << "ws://host:8080"
                                           << "mqtt" << false << false;
    QTest::newRow("a path for Korimbo") << "mqtt://host:1883/x"
                                        << "mqtt" << false << false;
    QTest::newRow("wss with a path") << "wss://host:8081/mqtt"
                                     << "ws" << true << true;
    QTest::newRow("ws") << "ws://127.0.0.1:8081"
                        << "ws" << true << false;
    QTest::newRow("http") << "http://host:80"
                          << "ws" << false << false;
    QTest::newRow("a query") << "wss://host:8081/?a=1"
                             << "ws" << false << false;
    QTest::newRow("not an address") << "broker"
                                    << "mqtt" << false << false;
}

void TestOnline::addressesAreReadStrictly() {
    // An address is scheme://host:port, with a path for the page's WebSocket only, and never a
    // user or password in it.
    QFETCH(QString, text);
    QFETCH(QString, scheme);
    QFETCH(bool, valid);
    QFETCH(bool, secure);
    const Address address = parseAddress(text, scheme, scheme == "ws");
    QCOMPARE(address.valid(), valid);
    if (valid) QCOMPARE(address.secure(), secure);
}

void TestOnline::theEventCodeIsTenPlainCharacters() {
    // The topic is korimbo/ and a code of 10 letters and digits that are not read as one
    // another; renewing it gives another one and keeps it.
    Fixture f;
    const QString code = eventCode();
    QCOMPARE(code.size(), 10);
    QVERIFY(isEventCode(code));
    QCOMPARE(eventCode(), code);
    const QString renewed = renewEventCode();
    QVERIFY(renewed != code);
    QCOMPARE(eventCode(), renewed);
    QCOMPARE(topicOf(renewed), "korimbo/" + renewed);
    for (const QString bad : {"3479acdef", "3479acdefo", "3479ACDEFG", "3479acdef/"})
        QVERIFY2(!isEventCode(bad), qPrintable(bad));
}

void TestOnline::thePasswordIsKeptOutOfTheSettingsFile() {
    // With no keyring the password given is kept for this run only: it is found again, and it
    // is in no file.
    Fixture f;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + f.path("no-bus").toUtf8());
    extras::store(key::user, "korimbo");
    QObject context;
    std::optional<bool> inKeyring;
    keepPassword("korimbo@host:8883", "Very-Secret-1", &context,
                 [&](bool kept) { inKeyring = kept; });
    QTRY_VERIFY_WITH_TIMEOUT(inKeyring.has_value(), 10000);
    QCOMPARE(*inKeyring, false);
    std::optional<QString> found;
    findPassword("korimbo@host:8883", &context, [&](std::optional<QString> p) { found = p; });
    QTRY_VERIFY(found.has_value());
    QCOMPARE(*found, QString("Very-Secret-1"));
    QFile ini(extras::iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains("Very-Secret-1"));
}

void TestOnline::thePageCarriesItsClientAndSettings() {
    // The written page holds the MQTT client and the read-only user's settings; a setting never
    // ends its script early; without a WebSocket address there is no page.
    Q_INIT_RESOURCE(online_bundle);
    Setup setup;
    setup.socket = "wss://broker.example.com:8081/mqtt";
    setup.pageUser = "guest";
    setup.pagePassword = "pw</script><script>alert(1)";
    const QString page = onlinePage(setup, "korimbo/3479acdefg");
    QVERIFY(page.contains("var mqtt="));
    QVERIFY(page.contains("\"url\":\"wss://broker.example.com:8081/mqtt\""));
    QVERIFY(page.contains("\"topic\":\"korimbo/3479acdefg\""));
    QVERIFY(page.contains("pw<\\/script><script>alert(1)"));
    QCOMPARE(page.count("</script>"), 2);
    setup.socket = "https://broker.example.com";
    QVERIFY(onlinePage(setup, "korimbo/3479acdefg").isEmpty());
}

void TestOnline::thePageIsWrittenOnlyAsAFileOfItsOwn_data() {
    QTest::addColumn<QString>("there");
    QTest::addColumn<bool>("written");
    QTest::newRow("a new name") << "nothing" << true;
    QTest::newRow("an old page") << "file" << true;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("a pipe") << "pipe" << false;
}

void TestOnline::thePageIsWrittenOnlyAsAFileOfItsOwn() {
    // 「オンライン用ページを書き出す...」 writes a new file or replaces an old regular one; a link
    // or a pipe in its place is left alone and the host is told.
    QFETCH(QString, there);
    QFETCH(bool, written);
    Q_INIT_RESOURCE(online_bundle);
    Fixture f;
    extras::store(key::socket, "ws://127.0.0.1:8081");
    const QString path = f.path("bingo-online.html");
    const QString target = f.path("elsewhere.txt");
    f.write("elsewhere.txt", "keep");
    if (there == "file") f.write("bingo-online.html", "old");
    if (there == "link") QFile::link(target, path);
    if (there == "pipe") QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    f.dialogs.nextSaveFile = path;
    writeOnlinePage();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].contains("書き出しました"), written);
    QFile file(written ? path : target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().contains("var mqtt="), written);
}

void TestOnline::theTabShowsWhyItIsOffline() {
    // Switched on with an address that is no broker's, the tab says 接続できません and why,
    // without trying anything.
    Fixture f;
    MainWin* w = f.open();
    online::install(gameOf(w), hubOf(w));
    extras::store(key::broker, "https://broker.example.com");
    extras::store(key::on, true);
    hubOf(w).openSettings();
    QLabel* status = hubOf(w).settingsWindow()->findChild<QLabel*>("status");
    QVERIFY(status);
    QTRY_VERIFY(status->text().startsWith("接続できません：ブローカーのアドレスを"));
    extras::store(key::on, false);
    QTRY_COMPARE(status->text(), QString("オフです。"));
}

void TestOnline::theBrokersReasonsAreToldInJapanese_data() {
    QTest::addColumn<bool>("refusal");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("told");
    QTest::newRow("not authorised")
        << true << int(CONNACK_REFUSED_NOT_AUTHORIZED) << 0 << "Connection Refused: not authorised."
        << "ユーザー名かパスワードが認められません（Connection Refused: not authorised.）";
    QTest::newRow("bad password")
        << true << int(CONNACK_REFUSED_BAD_USERNAME_PASSWORD) << 0
        << "Connection Refused: bad user name or password."
        << "ユーザー名かパスワードが違います（Connection Refused: bad user name or password.）";
    QTest::newRow("TLS")
        << false << int(MOSQ_ERR_TLS) << 0 << "A TLS error occurred."
        << "TLS の接続ができません。証明書を確かめてください（A TLS error occurred.）";
    QTest::newRow("refused") << false << int(MOSQ_ERR_ERRNO) << ECONNREFUSED << "Connection refused"
                             << "ブローカーに接続を断られました（Connection refused）";
    QTest::newRow("no such name") << false << int(MOSQ_ERR_EAI) << 0 << "Lookup error."
                                  << "ブローカーの名前が見つかりません（Lookup error.）";
    QTest::newRow("connection lost")
        << false << int(MOSQ_ERR_CONN_LOST) << 0 << "The connection was lost."
        << "ブローカーとの接続が切れました（The connection was lost.）";
    QTest::newRow("unknown") << false << 99 << 0 << "Something new."
                             << "Something new.";
    QTest::newRow("unknown errno") << false << int(MOSQ_ERR_ERRNO) << 0 << "Success"
                                   << "Success";
}

void TestOnline::theBrokersReasonsAreToldInJapanese() {
    // Each known reason of a failed or refused connection is told in Japanese with the broker's
    // own words after it; an unknown one in those words alone.
    QFETCH(bool, refusal);
    QFETCH(int, code);
    QFETCH(int, error);
    QFETCH(QString, words);
    QFETCH(QString, told);
    QCOMPARE(refusal ? online::reasons::ofRefusal(code, words)
                     : online::reasons::ofResult(code, error, words),
             told);
}

void TestOnline::theHallIsInvitedOnlineUntilTheFirstNumber() {
    // Online, with its switch on and the page's address given, the audience window shows the
    // online page's invitation until the first number, and again after a new game.
    Fixture f;
    MainWin* w = f.open();
    online::install(gameOf(w), hubOf(w));
    const auto piece = game::Stage::Piece::OnlineInvitation;
    extras::store(key::onAudience, true);
    extras::store(key::pageUrl, "https://example.com/bingo-online.html");
    QVERIFY(!gameOf(w).stage().shows(piece));
    extras::store(key::broker, "mqtt://127.0.0.1:1");
    extras::store(key::on, true);
    extras::store(key::pageUrl, "");
    QVERIFY(!gameOf(w).stage().shows(piece));
    extras::store(key::pageUrl, "https://example.com/bingo-online.html");
    QVERIFY(gameOf(w).stage().shows(piece));
    pressStart(f, w);
    QVERIFY(!gameOf(w).stage().shows(piece));
    defWin()->PushButton1_Action();
    QVERIFY(gameOf(w).stage().shows(piece));
    extras::store(key::onAudience, false);
    QVERIFY(!gameOf(w).stage().shows(piece));
}

QTEST_MAIN(TestOnline)
#include "test_online.moc"
