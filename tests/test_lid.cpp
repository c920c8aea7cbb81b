// A laptop's lid closed and opened in the middle of the game: time the program did not run does
// not count, in every phase that runs on a timer.
#include <QPushButton>
#include <QTest>

#include "extras/extrasettings.h"
#include "journal/gamefile.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/journal.h"
#include "tests/support/spin.h"
#include "tests/support/synthesis.h"
#include "voice/jtalkspeaker.h"
#include "voice/voice.h"

namespace {

// What the window showed after one tick.
struct Shown {
    qint64 at;
    QString what;
};

enum class Phase { Opening, Spin, ContinuousPause, PrizeDraw, Introduction, Calling, Recording };

// Each number called as Open JTalk's calls are: a WAV of 800 ms made for it, played at its settle.
void callNumbers(Fixture& f, MainWin* w, QStringList& made) {
    auto synthesis = std::make_unique<FakeSynthesis>(made, [&f](const voice::Call& call) {
        f.makeWav("calls/" + call.kana + ".wav", 800);
        return f.path("calls/" + call.kana + ".wav");
    });
    voice::install(gameOf(w), hubOf(w),
                   std::make_unique<voice::JTalkSpeaker>(std::move(synthesis)));
    extras::store("voice/on", true);
}

MainWin* begin(Fixture& f, Phase phase, QStringList& made) {
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    f.makePicture("item/ケーキ_3.jpg", 280, 200, Qt::blue);
    MainWin* w = openWithJournal(f);
    w->sousa[12] = 2;
    if (phase == Phase::Opening) return w;
    if (phase == Phase::Calling || phase == Phase::Recording) callNumbers(f, w, made);
    if (phase == Phase::Recording)
        for (int number = 1; number <= 75; ++number)
            f.makeWav(QStringLiteral("sound/voice/%1.wav").arg(number), 800);
    if (phase == Phase::ContinuousPause || phase == Phase::Calling || phase == Phase::Recording) {
        w->autoBox->click();
        w->startBtn->click();
        followSpin(f, w);
        return w;
    }
    pressStart(f, w);
    if (phase == Phase::Spin) w->startBtn->click();
    if (phase == Phase::PrizeDraw) w->sentakuBtn->click();
    if (phase == Phase::Introduction) w->shokaiBtn->click();
    return w;
}

// The numbers game.txt holds, in drawing order.
QString kept() {
    QStringList numbers;
    for (const journal::DrawnNumber& drawn : journal::loadGame(journal::gamePath(), 75).game.draws)
        numbers << QString::number(drawn.number);
    return numbers.join(',');
}

// Plays the phase for ms from its start, the lid closed for lidMs at closeAt: every tick's time
// and what the ball, the prize text, the board and the start button showed then, with the sounds
// played so far, the last of them and the numbers game.txt holds.
std::vector<Shown> play(Phase phase, qint64 closeAt, qint64 lidMs, qint64 ms) {
    Fixture f;
    QStringList made;
    MainWin* w = begin(f, phase, made);
    std::vector<Shown> shown;
    const qint64 from = f.clock.now();
    bool closed = lidMs == 0;
    while (f.clock.now() - from < ms) {
        if (!closed && f.clock.now() - from >= closeAt) {
            f.clock.jump(lidMs);
            closed = true;
        }
        if (!f.clock.step(ms)) break;
        shown.push_back(
            {f.clock.now() - from,
             QStringList{w->no->text(), w->ktext->text(), QString::number(w->clist->rowCount()),
                         w->startBtn->text(), QString::number(f.sound.log().size()),
                         f.sound.log().value(f.sound.log().size() - 1), kept()}
                 .join('|')});
    }
    return shown;
}

}  // namespace

Q_DECLARE_METATYPE(Phase)

class TestLid : public QObject {
    Q_OBJECT
private slots:
    void timeAwayDoesNotCount_data();
    void timeAwayDoesNotCount();
    void aShortStopIsCaughtUp();
};

void TestLid::timeAwayDoesNotCount_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<qint64>("closeAt");
    QTest::newRow("opening message") << Phase::Opening << qint64(1200);
    QTest::newRow("spin") << Phase::Spin << qint64(300);
    QTest::newRow("continuous draw's pause") << Phase::ContinuousPause << qint64(400);
    QTest::newRow("continuous draw, a spin") << Phase::ContinuousPause << qint64(1300);
    QTest::newRow("prize draw") << Phase::PrizeDraw << qint64(700);
    QTest::newRow("prize introduction") << Phase::Introduction << qint64(1500);
    QTest::newRow("continuous draw, a call speaking") << Phase::Calling << qint64(300);
    QTest::newRow("continuous draw, the host's recording of a number speaking")
        << Phase::Recording << qint64(300);
}

void TestLid::timeAwayDoesNotCount() {
    // A minute with the lid closed: the game goes on where it was when the lid opens, showing,
    // playing and keeping what it would have without the minute, each tick at most a heartbeat
    // later; a spin finishes its ticks, a pause its rest, a call its length (never played again,
    // nor the next one early), and no tick it missed comes in a burst.
    QFETCH(Phase, phase);
    QFETCH(qint64, closeAt);
    constexpr qint64 kPlayMs = 12000;
    const std::vector<Shown> open = play(phase, closeAt, 0, kPlayMs);
    const std::vector<Shown> lid = play(phase, closeAt, 60000, kPlayMs + Gaps::kBeatMs);
    QVERIFY(open.size() >= 3);
    QVERIFY(lid.size() >= open.size());
    for (size_t i = 0; i < open.size(); ++i) {
        QCOMPARE(lid[i].what, open[i].what);
        const qint64 later = lid[i].at - open[i].at;
        QVERIFY2(later >= 0 && later <= (open[i].at >= closeAt ? Gaps::kBeatMs : 0),
                 qPrintable(QStringLiteral("tick %1 (%2) came %3 ms after its time")
                                .arg(i)
                                .arg(open[i].what)
                                .arg(later)));
    }
}

void TestLid::aShortStopIsCaughtUp() {
    // A stop shorter than a gap counts, as a busy machine's does: the ticks it held up come
    // then, and the game is back on its time.
    const std::vector<Shown> open = play(Phase::Spin, 300, 0, 3000);
    const std::vector<Shown> held = play(Phase::Spin, 300, 500, 3000);
    QCOMPARE(held.size(), open.size());
    QCOMPARE(held.back().what, open.back().what);
    QCOMPARE(held.back().at, open.back().at);
}

QTEST_MAIN(TestLid)
#include "test_lid.moc"
