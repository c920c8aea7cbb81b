#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/speaker.h"
#include "tests/support/spin.h"
#include "voice/reading.h"
#include "voice/recordinglength.h"
#include "voice/spokenlength.h"
#include "voice/voice.h"

namespace {

constexpr int kSpeakingMs = 1500;
// The first page of an Ogg Vorbis stream, enough for its type to be told.
const QByteArray kOggStart =
    QByteArray("OggS\0\2", 6) + QByteArray(22, '\0') + "\1vorbis" + QByteArray(40, '\0');

// The main window with the calling installed on a recording speaker that shares the sound log.
MainWin* openCalling(Fixture& f, RecordingSpeaker** speaker = nullptr,
                     int speakingMs = kSpeakingMs) {
    MainWin* w = f.open();
    auto made = std::make_unique<RecordingSpeaker>(f.sound.log(), speakingMs);
    if (speaker) *speaker = made.get();
    voice::install(gameOf(w), hubOf(w), std::move(made));
    return w;
}

// Scripts the next spin, of stop count 3, to settle on number.
void nextNumber(Fixture& f, MainWin* w, int number) {
    w->sousa[2] = 3;
    scriptDraw(f, number, 0, 0, 0);
}

// The clock times at which each of the first draws of a continuous game settled.
QList<qint64> settleTimes(Fixture& f, MainWin* w, int draws) {
    w->sousa[12] = 2;
    w->autoBox->click();
    w->startBtn->click();
    QList<qint64> times;
    while (times.size() < draws) {
        times << followSpin(f, w).settledAt;
        while (w->sTimer.mode() == Timer::Off && f.clock.step(60000)) {
        }
    }
    return times;
}

}  // namespace

class TestVoice : public QObject {
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
    void numberCalls_data();
    void numberCalls();
    void prizeCalls_data();
    void prizeCalls();
    void spokenLengths_data();
    void spokenLengths();
    void wavLengths_data();
    void wavLengths();
    void recordingComesFirst_data();
    void recordingComesFirst();
    void callsAndCutOffsInAGame();
    void othersDuckWhileACallSpeaks_data();
    void othersDuckWhileACallSpeaks();
    void continuousDrawWaitsForTheCall_data();
    void continuousDrawWaitsForTheCall();
    void settingsPage_data();
    void settingsPage();
};

void TestVoice::readings_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("kana");
    const QStringList first{"いち",       "に",         "さん",       "よん",         "ご",
                            "ろく",       "なな",       "はち",       "きゅう",       "じゅう",
                            "じゅういち", "じゅうに",   "じゅうさん", "じゅうよん",   "じゅうご",
                            "じゅうろく", "じゅうなな", "じゅうはち", "じゅうきゅう", "にじゅう"};
    for (int n = 1; n <= 20; ++n) QTest::addRow("%d", n) << n << first[n - 1];
    const QList<std::pair<int, QString>> more{
        {34, "さんじゅうよん"},
        {47, "よんじゅうなな"},
        {69, "ろくじゅうきゅう"},
        {99, "きゅうじゅうきゅう"},
        {100, "ひゃく"},
        {108, "ひゃくはち"},
        {300, "さんびゃく"},
        {333, "さんびゃくさんじゅうさん"},
        {400, "よんひゃく"},
        {600, "ろっぴゃく"},
        {666, "ろっぴゃくろくじゅうろく"},
        {700, "ななひゃく"},
        {800, "はっぴゃく"},
        {900, "きゅうひゃく"},
        {1000, "いっせん"},
        {1001, "いっせんいち"},
        {1600, "いっせんろっぴゃく"},
        {3000, "さんぜん"},
        {3800, "さんぜんはっぴゃく"},
        {4010, "よんせんじゅう"},
        {6000, "ろくせん"},
        {8000, "はっせん"},
        {8300, "はっせんさんびゃく"},
        {9999, "きゅうせんきゅうひゃくきゅうじゅうきゅう"},
        {0, ""},
        {10000, ""},
    };
    for (const auto& [n, kana] : more) QTest::addRow("%d", n) << n << kana;
}

void TestVoice::readings() {
    // Every number from 1 to 9999 has its usual kana reading, with the sound changes of the
    // hundreds and thousands; nothing is read outside that range.
    QFETCH(int, number);
    QFETCH(QString, kana);
    QCOMPARE(voice::reading(number), kana);
}

void TestVoice::numberCalls_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<QString>("call");
    QTest::newRow("plain") << 23 << 75 << false << "にじゅうさん";
    QTest::newRow("B") << 12 << 75 << true << "ビー の じゅうに";
    QTest::newRow("I from 16") << 16 << 75 << true << "アイ の じゅうろく";
    QTest::newRow("N to 45") << 45 << 75 << true << "エヌ の よんじゅうご";
    QTest::newRow("G") << 46 << 75 << true << "ジー の よんじゅうろく";
    QTest::newRow("O at 75") << 75 << 75 << true << "オー の ななじゅうご";
    QTest::newRow("no columns up to 90") << 12 << 90 << true << "じゅうに";
}

void TestVoice::numberCalls() {
    // The column letter comes before the reading only when asked for and the game goes up to 75.
    QFETCH(int, number);
    QFETCH(int, highest);
    QFETCH(bool, letter);
    QFETCH(QString, call);
    QCOMPARE(voice::numberCall(number, highest, letter), call);
}

void TestVoice::prizeCalls_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("call");
    const QList<std::pair<int, QString>> rows{
        {1, "ワイン、あと いっこ"},
        {2, "ワイン、あと にこ"},
        {3, "ワイン、あと さんこ"},
        {4, "ワイン、あと よんこ"},
        {6, "ワイン、あと ろっこ"},
        {8, "ワイン、あと はっこ"},
        {9, "ワイン、あと きゅうこ"},
        {10, "ワイン、あと じゅっこ"},
        {11, "ワイン、あと じゅういっこ"},
        {20, "ワイン、あと にじゅっこ"},
        {100, "ワイン、あと ひゃっこ"},
        {300, "ワイン、あと さんびゃっこ"},
        {1000, "ワイン、あと いっせんこ"},
        {0, "ワイン、これで おしまい"},
        {12345, "ワイン"},
    };
    for (const auto& [left, call] : rows) QTest::addRow("%d", left) << left << call;
}

void TestVoice::prizeCalls() {
    // The pieces left are counted with こ, merged with the sound before it; the last piece says so.
    QFETCH(int, left);
    QFETCH(QString, call);
    QCOMPARE(voice::prizeCall(QStringLiteral("ワイン"), left), call);
}

void TestVoice::spokenLengths_data() {
    QTest::addColumn<QString>("kana");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("length");
    QTest::newRow("three morae") << "じゅうに" << 0.0 << qint64(300 + 3 * 180);
    QTest::newRow("fast") << "じゅうに" << 1.0 << qint64(300 + 3 * 90);
    QTest::newRow("slow") << "じゅうに" << -1.0 << qint64(300 + 3 * 360);
    QTest::newRow("beyond fast") << "じゅうに" << 5.0 << qint64(300 + 3 * 90);
    QTest::newRow("letter and spaces") << "ビー の じゅうに" << 0.0 << qint64(300 + 6 * 180);
    QTest::newRow("a comma's pause") << "ワイン、あと いっこ" << 0.0 << qint64(300 + 9 * 180);
    QTest::newRow("nothing") << "" << 0.0 << qint64(300);
}

void TestVoice::spokenLengths() {
    // An engine that cannot tell a call's length beforehand is given one from its morae (small
    // kana join the one before, a comma is a pause), halved at the fastest rate, doubled at the
    // slowest.
    QFETCH(QString, kana);
    QFETCH(double, rate);
    QFETCH(qint64, length);
    QCOMPARE(voice::spokenLength(kana, rate), length);
}

void TestVoice::wavLengths_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cutBytes");
    QTest::addColumn<qint64>("length");
    QTest::newRow("a WAV") << QByteArray() << 0 << qint64(750);
    QTest::newRow("a WAV cut short") << QByteArray() << 8000 << qint64(250);
    QTest::newRow("not a WAV") << QByteArray("OggS and more bytes") << 0 << qint64(-1);
    QTest::newRow("cut in its header") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << 0 << qint64(-1);
}

void TestVoice::wavLengths() {
    // A WAV file's length comes from its header and what the file really holds; other files have
    // none.
    QFETCH(QByteArray, bytes);
    QFETCH(int, cutBytes);
    QFETCH(qint64, length);
    Fixture f;
    if (bytes.isEmpty())
        f.makeWav("take.wav", 750);
    else
        f.write("take.wav", bytes);
    QFile take(f.path("take.wav"));
    QVERIFY(take.resize(take.size() - cutBytes));
    QCOMPARE(voice::wavLength(f.path("take.wav")), length);
}

void TestVoice::recordingComesFirst_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("heard");
    const QStringList synthetic{"say にじゅうさん"};
    QTest::newRow("no recordings") << QStringList() << synthetic;
    QTest::newRow("23.wav") << QStringList{"23.wav"} << QStringList{"play 23.wav"};
    QTest::newRow("23.ogg") << QStringList{"23.ogg"} << QStringList{"play 23.ogg"};
    QTest::newRow("wav before ogg")
        << QStringList{"23.ogg", "23.wav"} << QStringList{"play 23.wav"};
    QTest::newRow("another number's") << QStringList{"24.wav", "230.wav"} << synthetic;
    QTest::newRow("text named .mp3") << QStringList{"23.mp3"} << synthetic;
    QTest::newRow("a folder") << QStringList{"23.wav/"} << synthetic;
}

void TestVoice::recordingComesFirst() {
    // The host's recording sound/voice/<number> is played instead of the synthetic voice; without
    // a sound file of that number the synthetic voice calls it.
    QFETCH(QStringList, files);
    QFETCH(QStringList, heard);
    Fixture f;
    for (const QString& file : files) {
        const QString path = "sound/voice/" + file;
        if (file.endsWith('/'))
            f.makeFolder(path);
        else if (file.endsWith(".wav"))
            f.makeWav(path);
        else if (file.endsWith(".ogg"))
            f.write(path, kOggStart);
        else
            f.write(path, "just text");
    }
    MainWin* w = openCalling(f);
    extras::store("voice/on", true);
    nextNumber(f, w, 23);
    pressStart(f, w);
    QCOMPARE(f.sound.log(), heard);
}

void TestVoice::callsAndCutOffsInAGame() {
    // Each settle is called; the continuous draw's pause starts when the call ends; a prize draw,
    // a reset and a new spin each cut off the call still speaking.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    MainWin* w = openCalling(f);
    extras::store("voice/on", true);
    extras::store("voice/prizes", true);
    w->sousa[12] = 2;
    w->autoBox->click();
    nextNumber(f, w, 5);
    w->startBtn->click();
    const qint64 settled = followSpin(f, w).settledAt;
    QCOMPARE(f.sound.log(), QStringList{"say ご"});
    f.advance(kSpeakingMs + 1000 - 1);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    nextNumber(f, w, 12);
    f.advance(1);
    QCOMPARE(f.clock.now(), settled + kSpeakingMs + 1000);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
    followSpin(f, w);
    f.advance(500);
    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(4000);
    defWin()->PushButton1_Action();
    nextNumber(f, w, 7);
    pressStart(f, w);
    w->startBtn->click();
    QCOMPARE(f.sound.log(), (QStringList{"say ご", "say じゅうに", "stop", "play jan.wav",
                                         "say ワイン、あと いっこ", "stop", "say なな", "stop"}));
    // Only the spin that cut the last call off is called after it.
    f.advance(60000);
    QCOMPARE(f.sound.log().size(), 9);
    QVERIFY(f.sound.log().last().startsWith("say "));
}

void TestVoice::othersDuckWhileACallSpeaks_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("recordingMs");
    QTest::addColumn<bool>("prize");
    QTest::addColumn<int>("duckedMs");
    QTest::newRow("synthetic voice") << true << 0 << false << kSpeakingMs;
    QTest::newRow("recording") << true << 700 << false << 700;
    QTest::newRow("prize") << true << 0 << true << kSpeakingMs;
    QTest::newRow("switched off") << false << 0 << false << 0;
}

void TestVoice::othersDuckWhileACallSpeaks() {
    // From the moment a call begins to its end the other sounds play quieter, and only then.
    QFETCH(bool, on);
    QFETCH(int, recordingMs);
    QFETCH(bool, prize);
    QFETCH(int, duckedMs);
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    if (recordingMs > 0) f.makeWav("sound/voice/5.wav", recordingMs);
    MainWin* w = openCalling(f);
    extras::store("voice/on", on);
    extras::store("voice/prizes", true);
    nextNumber(f, w, 5);
    pressStart(f, w);
    if (prize) {
        f.advance(kSpeakingMs);
        scriptPrizeDraw(f, 0);
        w->sentakuBtn->click();
        while (!f.sound.ducked && f.clock.step(10000)) {
        }
    }
    QCOMPARE(f.sound.ducked, duckedMs > 0);
    f.advance(qMax(0, duckedMs - 1));
    QCOMPARE(f.sound.ducked, duckedMs > 0);
    f.advance(1);
    QVERIFY(!f.sound.ducked);
}

void TestVoice::continuousDrawWaitsForTheCall_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("recordingMs");
    QTest::addColumn<int>("speakingMs");
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("waitMs");
    const QString none = QStringLiteral("音声合成エンジンがありません");
    QTest::newRow("no calling") << false << false << QString() << 0 << 0 << 0 << 0;
    QTest::newRow("switched off") << true << false << QString() << 700 << 1500 << 1500 << 0;
    QTest::newRow("synthetic voice") << true << true << QString() << 0 << 1500 << 1500 << 1500;
    QTest::newRow("recordings") << true << true << QString() << 700 << 1500 << 1500 << 700;
    QTest::newRow("no engine") << true << true << none << 0 << 1500 << 1500 << 0;
    QTest::newRow("no engine, recordings") << true << true << none << 700 << 1500 << 1500 << 700;
    QTest::newRow("frozen sound server") << true << true << QString() << 0 << 600000 << 800 << 1800;
    QTest::newRow("engine that never ends, long call")
        << true << true << QString() << 0 << 600000 << 60000 << 10000;
}

void TestVoice::continuousDrawWaitsForTheCall() {
    // The pause between draws starts when the call has ended, or a second after its length when
    // the engine never tells its end (ten seconds at the latest): with the calling switched off
    // or silent the draws keep exactly the times they have without it.
    QFETCH(bool, installed);
    QFETCH(bool, on);
    QFETCH(QString, missing);
    QFETCH(int, recordingMs);
    QFETCH(int, speakingMs);
    QFETCH(int, lengthMs);
    QFETCH(int, waitMs);
    QList<qint64> plain;
    {
        Fixture f;
        plain = settleTimes(f, f.open(), 4);
    }
    Fixture f;
    MainWin* w = f.open();
    if (recordingMs > 0)
        for (int n = 1; n <= 75; ++n) f.makeWav(QString("sound/voice/%1.wav").arg(n), recordingMs);
    if (installed) {
        auto speaker = std::make_unique<RecordingSpeaker>(f.sound.log(), speakingMs);
        speaker->lengthMs = lengthMs;
        speaker->missingLine = missing;
        voice::install(gameOf(w), hubOf(w), std::move(speaker));
    }
    extras::store("voice/on", on);
    QList<qint64> expected;
    for (int draw = 0; draw < plain.size(); ++draw) expected << plain[draw] + draw * waitMs;
    QCOMPARE(settleTimes(f, w, 4), expected);
}

void TestVoice::settingsPage_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("later");
    const QString none =
        QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。");
    QTest::newRow("Japanese voice") << QString() << QString();
    QTest::newRow("no engine") << none << none;
    QTest::newRow("started meanwhile") << QString("音声合成エンジンを準備しています…") << QString();
}

void TestVoice::settingsPage() {
    // The page's switches start off and apply at once; while there is no engine one line says
    // why and the engine's choices rest, and the page follows the engine as it starts; 試聴
    // says にじゅうさん as the calls would be said.
    QFETCH(QString, missing);
    QFETCH(QString, later);
    Fixture f;
    RecordingSpeaker* speaker = nullptr;
    MainWin* w = openCalling(f, &speaker);
    speaker->missingLine = missing;
    (&hubOf(w))->openSettings();
    auto* tabs = (&hubOf(w))->settingsWindow()->findChild<QTabWidget*>();
    QWidget* page = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "読み上げ") page = tabs->widget(i);
    QVERIFY(page);
    QStringList switches;
    for (auto* box : page->findChildren<QCheckBox*>()) {
        QVERIFY(!box->isChecked());
        switches << box->text();
    }
    QCOMPARE(switches, (QStringList{"番号を読み上げる", "列の文字も読む（出現最大数 75 のとき）",
                                    "景品も読み上げる"}));
    auto* line = page->findChild<QLabel*>("missing");
    auto* voices = page->findChild<QComboBox*>();
    QCOMPARE(line->text(), missing);
    QCOMPARE(voices->isEnabled(), missing.isEmpty());
    speaker->missingLine = later;
    emit speaker->changed();
    QCOMPARE(line->text(), later);
    QCOMPARE(voices->isEnabled(), later.isEmpty());
    QCOMPARE(voices->count(), 3);

    page->findChildren<QCheckBox*>().first()->click();
    QTest::keyClick(voices, Qt::Key_Down);
    QTest::keyClick(voices, Qt::Key_Down);
    QVERIFY(extras::flag("voice/on", false));
    nextNumber(f, w, 23);
    pressStart(f, w);
    if (later.isEmpty()) {
        QCOMPARE(speaker->last.voice, QString("Japanese+Linda"));
        QCOMPARE(f.sound.log(), QStringList{"say にじゅうさん"});
    } else {
        QCOMPARE(f.sound.log(), QStringList());
    }
    f.sound.log().clear();
    extras::store("voice/rate", 4);
    page->findChild<QPushButton*>()->click();
    if (later.isEmpty()) {
        QCOMPARE(f.sound.log(), QStringList{"say にじゅうさん"});
        QCOMPARE(speaker->last.rate, 0.4);
    }
}

QTEST_MAIN(TestVoice)
#include "test_voice.moc"
