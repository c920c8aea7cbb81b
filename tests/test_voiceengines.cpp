#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>
#include <cmath>

#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/speaker.h"
#include "tests/support/spin.h"
#include "tests/support/synthesis.h"
#include "voice/callwav.h"
#include "voice/choosingspeaker.h"
#include "voice/jtalk.h"
#include "voice/jtalkspeaker.h"
#include "voice/synthesis.h"
#include "voice/voice.h"

namespace {

const QString kDebianVoice = QStringLiteral("nitech_jp_atr503_m001");

// A PCM WAV of rate with the given frames, each of channels samples of bits.
QByteArray pcmWav(int rate, int channels, int bits, const QList<int>& samples) {
    QByteArray data;
    for (int sample : samples) {
        if (bits == 8) {
            data.append(char(sample));
            continue;
        }
        char bytes[2];
        qToLittleEndian(qint16(sample), bytes);
        data.append(bytes, 2);
    }
    auto le = [](quint32 v, int size) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b.left(size);
    };
    const int frame = channels * bits / 8;
    return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) +
           le(rate, 4) + le(rate * frame, 4) + le(frame, 2) + le(bits, 2) + "data" +
           le(data.size(), 4) + data;
}

// ms of silence, ms of a tone of amplitude, ms of silence again, at 8000 Hz.
QList<int> quietToneQuiet(int before, int toneMs, int amplitude, int after) {
    QList<int> samples(8 * before, 0);
    for (int i = 0; i < 8 * toneMs; ++i)
        samples << int(std::lround(amplitude * std::cos(2 * M_PI * 500 * i / 8000.0)));
    samples << QList<int>(8 * after, 0);
    return samples;
}

struct Pcm {
    int frames = -1;
    int peak = 0;
};

Pcm pcmOf(const QByteArray& wav) {
    if (wav.size() < 44) return {};
    Pcm pcm{int(wav.size() - 44) / 2, 0};
    for (int i = 0; i < pcm.frames; ++i)
        pcm.peak = std::max(pcm.peak,
                            std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i))));
    return pcm;
}

void makeExecutable(Fixture& f, const QString& relative) {
    f.write(relative, "#!/bin/sh\n");
    QFile::setPermissions(f.path(relative), QFile::ReadOwner | QFile::ExeOwner);
}

// The engines of a computer, as the choice table lays them out.
struct Computer {
    QStringList jtalkVoices;  // none: no Open JTalk
    QString wanted;
    QStringList failing;
    bool fallback = true;
};

// The main window calling through the engines of computer: Open JTalk's calls are made by a
// synthesis double into WAV files named <voice>-<kana>.wav, the fallback is a recording speaker.
struct Engines {
    FakeSynthesis* synthesis = nullptr;
    MainWin* window = nullptr;
};

Engines openEngines(Fixture& f, const Computer& computer) {
    Engines engines;
    engines.window = f.open();
    QList<voice::jtalk::Voice> voices;
    for (const QString& name : computer.jtalkVoices)
        voices << voice::jtalk::Voice{name, f.path("voices/" + name + ".htsvoice")};
    std::unique_ptr<voice::JTalkSpeaker> jtalk;
    if (!voices.isEmpty()) {
        auto synthesis =
            std::make_unique<FakeSynthesis>(f.sound.log(), [&f](const voice::Call& call) {
                const QString name =
                    QFileInfo(call.voice).completeBaseName() + '-' + call.kana + ".wav";
                f.makeWav("calls/" + name, 800);
                return f.path("calls/" + name);
            });
        synthesis->failing = computer.failing;
        engines.synthesis = synthesis.get();
        jtalk = std::make_unique<voice::JTalkSpeaker>(std::move(synthesis));
    }
    voice::ChoosingSpeaker::Fallback fallback;
    if (computer.fallback)
        fallback = [&f] { return std::make_unique<RecordingSpeaker>(f.sound.log(), 1500); };
    voice::install(gameOf(engines.window), hubOf(engines.window),
                   std::make_unique<voice::ChoosingSpeaker>(std::move(jtalk), voices, fallback));
    extras::store("voice/voice", computer.wanted);
    return engines;
}

void drawNumber(Fixture& f, MainWin* w, int number) {
    w->sousa[2] = 3;
    scriptDraw(f, number, 0, 0, 0);
    pressStart(f, w);
}

// The calls logged, without the preparing.
QStringList heard(Fixture& f) {
    QStringList lines = f.sound.log();
    lines.removeIf([](const QString& line) { return line.startsWith("prepare "); });
    return lines;
}

// The layout of an install of system under root: Debian's packages, or the Windows build's folder.
voice::jtalk::Layout layoutOf(const QString& system, const QString& root) {
    return system == "Debian" ? voice::jtalk::debianLayout(root)
                              : voice::jtalk::besideProgram(root);
}

}  // namespace

Q_DECLARE_METATYPE(Computer)

class TestVoiceEngines : public QObject {
    Q_OBJECT
private slots:
    void evenCalls_data();
    void evenCalls();
    void jtalkInstall_data();
    void jtalkInstall();
    void jtalkVoicesAndArguments_data();
    void jtalkVoicesAndArguments();
    void engineChoice_data();
    void engineChoice();
    void voiceListNamesEachVoiceOnce_data();
    void voiceListNamesEachVoiceOnce();
    void callsMadeAhead();
    void unreadyCallJumpsTheQueue();
    void failedVoiceGivesWayAndSaysWhy();
    void keptCallThatIsNoCallIsMadeAgain_data();
    void keptCallThatIsNoCallIsMadeAgain();
};

void TestVoiceEngines::evenCalls_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("peak");
    const QByteArray call = pcmWav(8000, 1, 16, quietToneQuiet(500, 200, 4000, 500));
    // The tone's 1600 frames, 10 ms before it and 60 ms after it.
    const int kept = 80 + 1600 + 480;
    QTest::newRow("full volume") << call << 1.0 << kept << 26214;
    QTest::newRow("half volume") << call << 0.5 << kept << 13107;
    QTest::newRow("beyond full") << call << 3.0 << kept << 26214;
    QTest::newRow("no lead") << pcmWav(8000, 1, 16, quietToneQuiet(0, 200, 4000, 0)) << 1.0 << 1600
                             << 26214;
    QTest::newRow("silence only") << pcmWav(8000, 1, 16, QList<int>(800, 0)) << 1.0 << 0 << 0;
    QTest::newRow("stereo") << pcmWav(8000, 2, 16, quietToneQuiet(10, 10, 4000, 10)) << 1.0 << -1
                            << 0;
    QTest::newRow("8 bits") << pcmWav(8000, 1, 8, QList<int>(80, 100)) << 1.0 << -1 << 0;
    QTest::newRow("not a WAV") << QByteArray("OggS and more") << 1.0 << -1 << 0;
    QTest::newRow("cut in its header") << call.left(30) << 1.0 << -1 << 0;
}

void TestVoiceEngines::evenCalls() {
    // A made call loses the engine's silence before and after the voice (a little of it is
    // kept), and its loudest sample is the volume's share of 0.8 of full scale; anything but mono
    // 16-bit PCM is refused.
    QFETCH(QByteArray, wav);
    QFETCH(double, volume);
    QFETCH(int, frames);
    QFETCH(int, peak);
    const Pcm even = pcmOf(voice::evenCall(wav, volume));
    QCOMPARE(even.frames, frames);
    QVERIFY2(std::abs(even.peak - peak) <= 2, qPrintable(QString::number(even.peak)));
}

void TestVoiceEngines::jtalkInstall_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("programFile");  // "executable", "plain" or "none"
    QTest::addColumn<bool>("hasDictionary");
    QTest::addColumn<bool>("found");
    const QStringList debian{"Debian", "usr/bin/open_jtalk",
                             "var/lib/mecab/dic/open-jtalk/naist-jdic"};
    const QStringList windows{"Windows", "open_jtalk.exe", "open_jtalk/dic"};
    for (const QStringList& system : {debian, windows}) {
        auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", qPrintable(system[0]), name)
                   << system[0] << system[1] << system[2];
        };
        row("installed") << "executable" << true << true;
        row("no dictionary") << "executable" << false << false;
        row("no program") << "none" << true << false;
        row("program not executable") << "plain" << true << false;
    }
}

void TestVoiceEngines::jtalkInstall() {
    // Open JTalk is there when the program and its dictionary both are: Debian's, or those the
    // Windows build ships beside the program.
    QFETCH(QString, system);
    QFETCH(QString, program);
    QFETCH(QString, dictionary);
    QFETCH(QString, programFile);
    QFETCH(bool, hasDictionary);
    QFETCH(bool, found);
    Fixture f;
    if (programFile == "executable") makeExecutable(f, "root/" + program);
    if (programFile == "plain") f.write("root/" + program, "#!/bin/sh\n");
    if (hasDictionary) f.makeFolder("root/" + dictionary);
    const auto install = voice::jtalk::find(layoutOf(system, f.path("root")));
    QCOMPARE(install.has_value(), found);
    if (!found) return;
    QCOMPARE(install->program, f.path("root/" + program));
    QCOMPARE(install->dictionary, f.path("root/" + dictionary));
}

void TestVoiceEngines::jtalkVoicesAndArguments_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("voice");
    QTest::newRow("Debian") << "Debian"
                            << "usr/share/hts-voice/nitech-jp-atr503-m001/" + kDebianVoice;
    QTest::newRow("Windows") << "Windows"
                             << "open_jtalk/voice/" + kDebianVoice;
}

void TestVoiceEngines::jtalkVoicesAndArguments() {
    // The install's voices come first, then the host's .htsvoice files (not folders, not other
    // files); the dictionary, the voice and the WAV are arguments of their own, the rate a speed.
    QFETCH(QString, system);
    QFETCH(QString, voice);
    Fixture f;
    f.write("root/" + voice + ".htsvoice", "v");
    f.write("host/mei.htsvoice", "v");
    f.write("host/readme.txt", "t");
    f.makeFolder("host/odd.htsvoice");
    QStringList names;
    for (const auto& v : voice::jtalk::voices(layoutOf(system, f.path("root")), f.path("host")))
        names << v.name;
    QCOMPARE(names, (QStringList{kDebianVoice, "mei"}));
    const voice::jtalk::Install install{"/usr/bin/open_jtalk", "/dic ; rm -rf x"};
    QCOMPARE(voice::jtalk::arguments(install, "/v/my voice.htsvoice", 0, "/c/a.wav"),
             (QStringList{"-x", "/dic ; rm -rf x", "-m", "/v/my voice.htsvoice", "-r", "1.000",
                          "-ow", "/c/a.wav"}));
    QCOMPARE(voice::jtalk::arguments(install, "v", 1, "w")[5], QString("1.500"));
    QCOMPARE(voice::jtalk::arguments(install, "v", -1, "w")[5], QString("0.667"));
}

void TestVoiceEngines::engineChoice_data() {
    QTest::addColumn<Computer>("computer");
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QStringList>("calls");
    const QStringList fallback{"say にじゅうさん"};
    const QString debian = "play " + kDebianVoice + "-にじゅうさん.wav";
    QTest::newRow("Open JTalk") << Computer{{kDebianVoice}, {}, {}, true} << QString()
                                << QStringList{debian};
    QTest::newRow("Open JTalk, no speech-dispatcher")
        << Computer{{kDebianVoice}, {}, {}, false} << QString() << QStringList{debian};
    QTest::newRow("the host's voice chosen")
        << Computer{{kDebianVoice, "mei"}, "mei", {}, true} << QString()
        << QStringList{"play mei-にじゅうさん.wav"};
    QTest::newRow("a voice no longer there")
        << Computer{{kDebianVoice}, "Japanese", {}, true} << QString() << QStringList{debian};
    QTest::newRow("only the host's voice")
        << Computer{{"mei"}, {}, {}, true} << QString() << QStringList{"play mei-にじゅうさん.wav"};
    QTest::newRow("speech-dispatcher only") << Computer{{}, {}, {}, true} << QString() << fallback;
    QTest::newRow("no engine") << Computer{{}, {}, {}, false} << QString() << QStringList();
    QTest::newRow("a recording first")
        << Computer{{kDebianVoice}, {}, {}, true} << "23.wav" << QStringList{"play 23.wav"};
    QTest::newRow("a recording, no engine")
        << Computer{{}, {}, {}, false} << "23.wav" << QStringList{"play 23.wav"};
    QTest::newRow("another number's recording")
        << Computer{{kDebianVoice}, {}, {}, true} << "24.wav" << QStringList{debian};
}

void TestVoiceEngines::engineChoice() {
    // A number is called by the host's recording, else by Open JTalk in the chosen voice (its
    // first voice when that one is not offered), else by speech-dispatcher, else not at all.
    QFETCH(Computer, computer);
    QFETCH(QString, recording);
    QFETCH(QStringList, calls);
    Fixture f;
    if (!recording.isEmpty()) f.makeWav("sound/voice/" + recording);
    const Engines engines = openEngines(f, computer);
    extras::store("voice/on", true);
    drawNumber(f, engines.window, 23);
    QStringList expected = calls;
    if (!computer.jtalkVoices.isEmpty() && recording != "23.wav")
        expected.prepend("hurry にじゅうさん");
    QCOMPARE(heard(f), expected);
}

void TestVoiceEngines::voiceListNamesEachVoiceOnce_data() {
    QTest::addColumn<QStringList>("jtalkVoices");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("Debian's voice") << QStringList{kDebianVoice} << QStringList{"標準"};
    QTest::newRow("Debian's and the host's")
        << QStringList{kDebianVoice, "mei"} << QStringList{"標準", "mei"};
    QTest::newRow("only the host's") << QStringList{"mei"} << QStringList{"標準"};
    QTest::newRow("speech-dispatcher")
        << QStringList() << QStringList{"標準", "Japanese", "Japanese+Linda"};
}

void TestVoiceEngines::voiceListNamesEachVoiceOnce() {
    // 声 offers each voice once: 標準 is the engine's own choice, never listed again by its file.
    QFETCH(QStringList, jtalkVoices);
    QFETCH(QStringList, entries);
    Fixture f;
    const Engines engines = openEngines(f, {jtalkVoices, {}, {}, true});
    hubOf(engines.window).openSettings();
    auto* tabs = hubOf(engines.window).settingsWindow()->findChild<QTabWidget*>();
    QComboBox* list = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "読み上げ") list = tabs->widget(i)->findChild<QComboBox*>();
    QVERIFY(list);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) shown << list->itemText(row);
    QCOMPARE(shown, entries);
}

void TestVoiceEngines::callsMadeAhead() {
    // Once the window is up, every number of a game up to 100 and each prize's next call are made
    // ahead; a change of max, letters, rate or prizes asks for the new ones; a call made ahead
    // plays at its settle and holds the continuous draw for its own length.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    const Engines engines = openEngines(f, {{kDebianVoice}, {}, {}, true});
    extras::store("voice/prizes", true);
    extras::store("voice/on", true);
    // Nor does another extra's store before then, as the audience window's opening makes.
    extras::store("audience/open", true);
    QVERIFY(f.sound.log().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(f.sound.log(), QStringList{"prepare 76 いち"});
    QCOMPARE(engines.synthesis->queued.last().kana, QString("ワイン、あと いっこ"));
    QCOMPARE(engines.synthesis->queued.first().voice,
             f.path("voices/" + kDebianVoice + ".htsvoice"));
    extras::store("voice/letter", true);
    QCOMPARE(f.sound.log().last(), QString("prepare 76 ビー の いち"));
    extras::store("voice/rate", 5);
    QCOMPARE(engines.synthesis->queued.first().rate, 0.5);
    engines.synthesis->makeQueued();
    extras::store("voice/prizes", false);
    QCOMPARE(f.sound.log().last(), QString("prepare 0"));
    f.sound.log().clear();
    drawNumber(f, engines.window, 23);
    QCOMPARE(f.sound.log(),
             (QStringList{"prepare 0", "play " + kDebianVoice + "-アイ の にじゅうさん.wav"}));
    MainWin* w = engines.window;
    w->sousa[12] = 2;
    w->autoBox->click();
    f.advance(800 - 1);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    extras::store("voice/letter", false);
    w->max = 150;
    emit gameOf(w).boardChanged();
    QCOMPARE(f.sound.log().last(), QString("prepare 0"));
}

void TestVoiceEngines::unreadyCallJumpsTheQueue() {
    // The number a spin will settle on is made before any other from the tick that chooses it,
    // and still hurried at its settle when it is not made yet, then played once it is; a call cut
    // off meanwhile is not played when it arrives.
    Fixture f;
    const Engines engines = openEngines(f, {{kDebianVoice}, {}, {}, true});
    engines.synthesis->makesAtOnce = false;
    extras::store("voice/on", true);
    QCoreApplication::processEvents();
    f.sound.log().clear();
    drawNumber(f, engines.window, 23);
    QCOMPARE(f.sound.log(), (QStringList{"prepare 75 にじゅうさん", "hurry にじゅうさん"}));
    QCOMPARE(engines.synthesis->queued[1].kana, QString("いち"));
    engines.synthesis->make(engines.synthesis->queued[1]);
    QCOMPARE(f.sound.log().size(), 2);
    const voice::Call wanted{"にじゅうさん", f.path("voices/" + kDebianVoice + ".htsvoice"), 0, 1};
    engines.synthesis->make(wanted);
    QCOMPARE(f.sound.log().last(), "play " + kDebianVoice + "-にじゅうさん.wav");
    drawNumber(f, engines.window, 5);
    QCOMPARE(f.sound.log().last(), QString("hurry ご"));
    drawNumber(f, engines.window, 6);
    engines.synthesis->make({"ご", wanted.voice, 0, 1});
    QCOMPARE(f.sound.log().last(), QString("hurry ろく"));
}

void TestVoiceEngines::failedVoiceGivesWayAndSaysWhy() {
    // A voice that cannot speak gives way to the next voice, then to speech-dispatcher, and the
    // 読み上げ page's notes say which and why.
    Fixture f;
    const Engines engines = openEngines(f, {{"broken", "mei"}, {}, {"broken", "mei"}, true});
    extras::store("voice/on", true);
    QCoreApplication::processEvents();
    drawNumber(f, engines.window, 23);
    drawNumber(f, engines.window, 24);
    drawNumber(f, engines.window, 25);
    QCOMPARE(heard(f), (QStringList{"hurry にじゅうさん", "hurry にじゅうよん", "say にじゅうご"}));
    hubOf(engines.window).openSettings();
    auto* tabs = hubOf(engines.window).settingsWindow()->findChild<QTabWidget*>();
    QWidget* page = nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "読み上げ") page = tabs->widget(i);
    QVERIFY(page);
    QCOMPARE(page->findChild<QLabel*>("notes")->text(),
             QString("声「broken」は使いません（読み上げられない）。\n"
                     "声「mei」は使いません（読み上げられない）。"));
}

void TestVoiceEngines::keptCallThatIsNoCallIsMadeAgain_data() {
    QTest::addColumn<QString>("kept");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a huge WAV") << "huge";
    QTest::newRow("a link to a WAV") << "link";
    QTest::newRow("no WAV") << "text";
}

void TestVoiceEngines::keptCallThatIsNoCallIsMadeAgain() {
    // A call kept from an earlier run is played only when it is a regular WAV file of a call's
    // size; anything else in its place is never opened, and the call is made again in its place.
    QFETCH(QString, kept);
    Fixture f;
    f.write("tone.wav", pcmWav(8000, 1, 16, quietToneQuiet(0, 300, 8000, 0)));
    f.write("jtalk",
            "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = -ow ] && out=$2; shift; done\n"
            "cat >/dev/null\ncp '" +
                f.path("tone.wav").toUtf8() + "' \"$out\"\n");
    QFile::setPermissions(f.path("jtalk"), QFile::ReadOwner | QFile::ExeOwner);
    const voice::jtalk::Install install{f.path("jtalk"), f.path("dictionary")};
    const voice::Call call{"に", f.path("voice.htsvoice"), 0, 1};
    auto made = [&] {
        auto synthesis = voice::jtalkSynthesis(install, f.path("calls"));
        QSignalSpy spy(synthesis.get(), &voice::Synthesis::made);
        synthesis->hurry(call);
        return spy.wait(10000) ? spy[0][1].toString() : QString();
    };
    const QString wav = made();
    QVERIFY(!wav.isEmpty());
    QFile::remove(wav);
    const QByteArray other = pcmWav(8000, 1, 16, quietToneQuiet(0, 100, 8000, 0));
    f.write("other.wav", other);
    const QByteArray path = QFile::encodeName(wav);
    if (kept == "pipe") QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    if (kept == "huge") {
        f.write("calls/" + QFileInfo(wav).fileName(), pcmWav(8000, 1, 16, {1, 2}));
        QVERIFY(QFile::resize(wav, 64 * 1024 * 1024));
    }
    if (kept == "link") QVERIFY(QFile::link(f.path("other.wav"), wav));
    if (kept == "text") f.write("calls/" + QFileInfo(wav).fileName(), "not a call");
    QCOMPARE(made(), wav);
    const QFileInfo again(wav);
    QVERIFY(again.isFile() && !again.isSymLink());
    QVERIFY(again.size() < 64 * 1024);
    QCOMPARE(QFileInfo(f.path("other.wav")).size(), other.size());
}

QTEST_MAIN(TestVoiceEngines)
#include "test_voiceengines.moc"
