#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <numeric>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

const QString kStop = QStringLiteral("ストップ");
const QString kSelecting = QStringLiteral("選択中！");
const QString kStart = QStringLiteral("スタート");
const QString kFinished = QStringLiteral("終了！！");

QList<QPushButton*> secondaryButtons(MainWin* w) {
    return {w->sentakuBtn, w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn};
}

bool allEnabled(const QList<QPushButton*>& buttons, bool enabled) {
    return std::all_of(buttons.begin(), buttons.end(),
                       [enabled](QPushButton* b) { return b->isEnabled() == enabled; });
}

// A slot for the number sound, loaded from a real WAV file.
void loadNumberSound(Fixture& f, MainWin* w) {
    f.makeWav("sound/num.wav");
    w->msound[0] = f.sound.open(f.path("sound/num.wav"));
}

}  // namespace

class TestDraw : public QObject {
    Q_OBJECT
private slots:
    void autoStopSettlesAfterTheStopCount_data();
    void autoStopSettlesAfterTheStopCount();
    void byHandTheSpinWaitsForTheStopPress();
    void stopPressJustBeforeTheSettleRunsTheFullCountAgain();
    void captionsFollowTheDraw_data();
    void captionsFollowTheDraw();
    void wholeGameDrawsEveryNumberOnce_data();
    void wholeGameDrawsEveryNumberOnce();
    void noNumberLeftShowsFinished_data();
    void noNumberLeftShowsFinished();
    void loweredHighestEndsWhenNoneIsLeft_data();
    void loweredHighestEndsWhenNoneIsLeft();
    void drawStartDuringASpinStartsItOver();
    void numberSound_data();
    void numberSound();
    void damagedSettingsStillEndEverySpin_data();
    void damagedSettingsStillEndEverySpin();
    void maxLoweredDuringASpin_data();
    void maxLoweredDuringASpin();
    void startEndsAPrizeIntroduction();
};

void TestDraw::autoStopSettlesAfterTheStopCount_data() {
    QTest::addColumn<int>("stopCount");
    QTest::addColumn<int>("candidates");
    QTest::addColumn<qint64>("settleMs");
    QTest::newRow("3") << 3 << 2 << qint64(114);
    QTest::newRow("10") << 10 << 9 << qint64(660);
    QTest::newRow("12") << 12 << 11 << qint64(888);
    QTest::newRow("30") << 30 << 29 << qint64(4380);
}

void TestDraw::autoStopSettlesAfterTheStopCount() {
    // In auto stop a spin of stop count N shows N - 1 candidates and settles after 30N + 4N(N-1) ms
    // on the last one, recorded with the ball's colour.
    QFETCH(int, stopCount);
    QFETCH(int, candidates);
    QFETCH(qint64, settleMs);
    Fixture f;
    MainWin* w = f.open();
    w->sousa[2] = stopCount;
    const Spin spin = pressStart(f, w);
    QCOMPARE(spin.candidates.size(), candidates);
    QCOMPARE(spin.settledAt, settleMs);
    QCOMPARE(drawnNumbers(w), QStringList{spin.candidates.last()});
    const QColor ball = w->back->fillColor();
    QCOMPARE(w->clist->cell(0, 1), QString::number(ball.red()));
    QCOMPARE(w->clist->cell(0, 2), QString::number(ball.green()));
    QCOMPARE(w->clist->cell(0, 3), QString::number(ball.blue()));
    QCOMPARE(w->startBtn->text(), kStart);
}

void TestDraw::byHandTheSpinWaitsForTheStopPress() {
    // Stopped by hand, a spin shows a candidate every 50 ms until stop is pressed, then slows down
    // and settles after stop count - 1 more candidates.
    Fixture f;
    MainWin* w = f.open();
    w->sousa[1] = 1;
    w->startBtn->click();
    const Spin waiting = followSpin(f, w, 5000);
    QCOMPARE(waiting.settledAt, qint64(-1));
    QCOMPARE(waiting.candidates.size(), 100);
    QCOMPARE(w->sTimer.period(), 50);
    QCOMPARE(w->startBtn->text(), kStop);
    w->startBtn->click();
    QCOMPARE(w->startBtn->text(), kSelecting);
    QVERIFY(!w->startBtn->isEnabled());
    QVERIFY(w->renzokuf);
    const Spin after = followSpin(f, w);
    QCOMPARE(after.candidates.size(), 11);
    QCOMPARE(after.settledAt, qint64(5050 + 11 * 50 + 8 * 66));
    QCOMPARE(drawnNumbers(w), QStringList{after.candidates.last()});
}

void TestDraw::stopPressJustBeforeTheSettleRunsTheFullCountAgain() {
    // In auto stop the stop press restarts the countdown at the full stop count, at the speed
    // reached.
    Fixture f;
    MainWin* w = f.open();
    const Spin before = [&] {
        w->startBtn->click();
        return followSpin(f, w, 770);
    }();
    QCOMPARE(before.candidates.size(), 11);
    QCOMPARE(before.settledAt, qint64(-1));
    w->startBtn->click();
    QCOMPARE(w->startBtn->text(), kSelecting);
    const Spin after = followSpin(f, w);
    QCOMPARE(after.candidates.size(), 11);
    QCOMPARE(after.settledAt, qint64(770 + 12 * 30 + 8 * (11 + 22) * 12 / 2));
    QCOMPARE(w->clist->rowCount(), 1);
}

void TestDraw::captionsFollowTheDraw_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("settle");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("othersEnabled");
    QTest::newRow("spinning") << 1 << false << kStop << true << false;
    QTest::newRow("stop pressed") << 2 << false << kSelecting << false << false;
    QTest::newRow("settled") << 2 << true << kStart << true << true;
}

void TestDraw::captionsFollowTheDraw() {
    // The start button's caption is the draw's state; the five secondary buttons rest during a
    // spin.
    QFETCH(int, presses);
    QFETCH(bool, settle);
    QFETCH(QString, caption);
    QFETCH(bool, startEnabled);
    QFETCH(bool, othersEnabled);
    Fixture f;
    MainWin* w = f.open();
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
    QVERIFY(w->startBtn->isEnabled());
    w->sousa[1] = 1;
    for (int i = 0; i < presses; ++i) {
        w->startBtn->click();
        f.advance(200);
    }
    if (settle) followSpin(f, w);
    QCOMPARE(w->startBtn->text(), caption);
    QCOMPARE(w->startBtn->isEnabled(), startEnabled);
    QVERIFY(allEnabled(secondaryButtons(w), othersEnabled));
}

void TestDraw::wholeGameDrawsEveryNumberOnce_data() {
    QTest::addColumn<int>("max");
    QTest::newRow("75") << 75;
    QTest::newRow("9999") << 9999;
}

void TestDraw::wholeGameDrawsEveryNumberOnce() {
    // A game draws every number from 1 to max once, never shows a drawn one, then says it is over
    // and plays the opening message again.
    QFETCH(int, max);
    Fixture f;
    MainWin* w = f.open();
    w->max = max;
    w->yoko = 3;
    w->sousa[2] = 3;
    for (int draw = 0; draw < max; ++draw) {
        const Spin spin = pressStart(f, w);
        QCOMPARE(spin.candidates.size(), 2);
        // Only the settled candidate is marked after the settle, so the other was undrawn too.
        QCOMPARE(w->p[text::val(spin.candidates.first()) - 1] == 0,
                 spin.candidates.first() != spin.candidates.last());
        QCOMPARE(w->clist->cell(draw, 0), spin.candidates.last());
    }
    QList<int> numbers;
    for (const QString& number : drawnNumbers(w)) numbers << text::val(number);
    std::sort(numbers.begin(), numbers.end());
    QList<int> all(max);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(numbers, all);

    w->startBtn->click();
    QCOMPARE(f.dialogs.messages, QStringList{kFinished});
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(w->startBtn->text(), kStart);
    QVERIFY(w->startBtn->isEnabled());
}

void TestDraw::noNumberLeftShowsFinished_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("drawsBefore");
    QTest::newRow("max 1 drawn") << 1 << 1;
    QTest::newRow("max 0") << 0 << 0;
    QTest::newRow("max below 0") << -5 << 0;
}

void TestDraw::noNumberLeftShowsFinished() {
    // With every number drawn (or none to draw) a start press shows the finish message instead of
    // a spin; a max of 1 draws 1 and nothing else.
    QFETCH(int, max);
    QFETCH(int, drawsBefore);
    Fixture f;
    MainWin* w = f.open();
    w->max = max;
    for (int i = 0; i < drawsBefore; ++i) {
        const Spin spin = pressStart(f, w);
        QCOMPARE(QSet<QString>(spin.candidates.begin(), spin.candidates.end()), QSet<QString>{"1"});
    }
    QVERIFY(f.dialogs.messages.isEmpty());
    w->startBtn->click();
    QCOMPARE(f.dialogs.messages, QStringList{kFinished});
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->text(), kStart);
    QCOMPARE(w->clist->rowCount(), drawsBefore);
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
}

void TestDraw::loweredHighestEndsWhenNoneIsLeft_data() {
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("finished");
    QTest::newRow("more drawn than the highest, 1 and 2 left")
        << QList<int>{20, 30, 40} << 2 << false;
    QTest::newRow("one of 1 to 10 left")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 50} << 10 << false;
    QTest::newRow("1 and 2 drawn") << QList<int>{1, 30, 2} << 2 << true;
}

void TestDraw::loweredHighestEndsWhenNoneIsLeft() {
    // With the highest number lowered mid-game, the game is finished only when no number from 1
    // to the highest is left, whatever the count of numbers drawn.
    QFETCH(QList<int>, drawn);
    QFETCH(int, highest);
    QFETCH(bool, finished);
    Fixture f;
    MainWin* w = f.open();
    w->sousa[2] = 3;
    for (int number : drawn) {
        scriptDraw(f, number, 0, 0, 0);
        pressStart(f, w);
    }
    w->max = highest;
    const Spin spin = pressStart(f, w);
    QCOMPARE(f.dialogs.messages, finished ? QStringList{kFinished} : QStringList{});
    QCOMPARE(w->clist->rowCount(), drawn.size() + (finished ? 0 : 1));
    if (!finished) QVERIFY(text::val(drawnNumbers(w).last()) <= highest);
}

void TestDraw::drawStartDuringASpinStartsItOver() {
    // A draw start while a spin runs starts it over: caption, button, countdown, speed and sound
    // anew, and the stop press remembered.
    Fixture f;
    MainWin* w = f.open();
    loadNumberSound(f, w);
    w->sousa[8] = 1;
    w->sousa[1] = 1;
    w->startBtn->click();
    followSpin(f, w, 300);
    w->startBtn->click();
    followSpin(f, w, 200);
    QVERIFY(w->sTimer.period() > 50);
    QVERIFY(w->count < 12);

    w->pushselect();
    QCOMPARE(w->startBtn->text(), kStop);
    QVERIFY(w->startBtn->isEnabled());
    QCOMPARE(w->count, 12);
    QCOMPARE(w->sTimer.period(), 50);
    QVERIFY(w->renzokuf);
    QCOMPARE(f.sound.log(), (QStringList{"play num.wav", "stop num.wav", "play num.wav"}));
    // Still stopped by hand, it waits for the next stop press, slowing from its first tick.
    const Spin spin = followSpin(f, w, 2000);
    QCOMPARE(spin.settledAt, qint64(-1));
    QCOMPARE(w->sTimer.period(), 50 + 8 * spin.candidates.size());
}

void TestDraw::numberSound_data() {
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("stopMode");
    QTest::addColumn<QStringList>("log");
    const QString play = "play num.wav", stop = "stop num.wav";
    QTest::newRow("auto stop") << 1 << true << 0 << QStringList{play, play};
    QTest::newRow("by hand") << 1 << true << 1 << QStringList{play, stop, play, stop};
    QTest::newRow("switched off, auto stop") << 0 << true << 0 << QStringList{};
    QTest::newRow("switched off, by hand") << 0 << true << 1 << QStringList{stop, stop};
    QTest::newRow("no sound loaded") << 1 << false << 1 << QStringList{};
}

void TestDraw::numberSound() {
    // The number sound plays once at each spin start when switched on; a loaded one is stopped by
    // every stop press.
    QFETCH(int, soundOn);
    QFETCH(bool, loaded);
    QFETCH(int, stopMode);
    QFETCH(QStringList, log);
    Fixture f;
    MainWin* w = f.open();
    if (loaded) loadNumberSound(f, w);
    w->sousa[8] = soundOn;
    w->sousa[1] = stopMode;
    for (int spin = 0; spin < 2; ++spin) {
        w->startBtn->click();
        if (stopMode == 1) {
            followSpin(f, w, 200);
            w->startBtn->click();
        }
        QVERIFY(followSpin(f, w).settledAt >= 0);
    }
    QCOMPARE(f.sound.log(), log);
}

void TestDraw::damagedSettingsStillEndEverySpin_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("stopCount");
    QTest::addColumn<int>("stopMode");
    QTest::addColumn<int>("stopAfterMs");
    QTest::newRow("max above the marks") << 20000 << 12 << 0 << -1;
    QTest::newRow("max 1") << 1 << 12 << 0 << -1;
    for (int stopCount : {2, 1, 0, -4}) {
        const QByteArray count = QByteArray::number(stopCount);
        QTest::newRow("auto stop, count " + count) << 75 << stopCount << 0 << -1;
        QTest::newRow("by hand, count " + count) << 75 << stopCount << 1 << 120;
        QTest::newRow("stopped at once, count " + count) << 75 << stopCount << 1 << 0;
    }
}

void TestDraw::damagedSettingsStillEndEverySpin() {
    // Out-of-range max and stop counts still give spins that end, on a number in range that the
    // ball showed.
    QFETCH(int, max);
    QFETCH(int, stopCount);
    QFETCH(int, stopMode);
    QFETCH(int, stopAfterMs);
    Fixture f;
    MainWin* w = f.open();
    w->max = max;
    w->sousa[2] = stopCount;
    w->sousa[1] = stopMode;
    w->startBtn->click();
    Spin spin;
    if (stopAfterMs >= 0) {
        spin = followSpin(f, w, stopAfterMs);
        w->startBtn->click();
    }
    const Spin rest = followSpin(f, w);
    spin.candidates += rest.candidates;
    QVERIFY(rest.settledAt >= 0);
    QVERIFY(!spin.candidates.isEmpty());
    for (const QString& candidate : spin.candidates) {
        QVERIFY(text::val(candidate) >= 1);
        QVERIFY(text::val(candidate) <= std::min(max, 10001));
    }
    QCOMPARE(drawnNumbers(w), QStringList{spin.candidates.last()});
    QCOMPARE(w->p[text::val(spin.candidates.last()) - 1], 1);
}

void TestDraw::maxLoweredDuringASpin_data() {
    QTest::addColumn<int>("startMax");
    QTest::addColumn<int>("lowerAfterMs");
    QTest::addColumn<int>("lowerTo");
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("to 0 after a candidate") << 2 << 30 << 0 << QStringList{"1"};
    QTest::newRow("to the drawn ones after a candidate") << 2 << 30 << 1 << QStringList{"1"};
    QTest::newRow("before any candidate") << 2 << 0 << 1 << QStringList{"1"};
    QTest::newRow("with a number left in range") << 3 << 30 << 2 << QStringList{"1", "2"};
}

void TestDraw::maxLoweredDuringASpin() {
    // A max lowered while a spin runs still ends the spin, on a number of the lowered range, or
    // on none when the range has no number left.
    QFETCH(int, startMax);
    QFETCH(int, lowerAfterMs);
    QFETCH(int, lowerTo);
    QFETCH(QStringList, drawn);
    Fixture f;
    MainWin* w = f.open();
    w->max = startMax;
    w->sousa[2] = 3;
    scriptDraw(f, 1, 0, 0, 0);
    pressStart(f, w);
    w->startBtn->click();
    followSpin(f, w, lowerAfterMs);
    w->max = lowerTo;
    const Spin rest = followSpin(f, w);
    QVERIFY(rest.settledAt >= 0);
    QCOMPARE(drawnNumbers(w), drawn);
    if (drawn.size() == 2) QCOMPARE(w->no->text(), drawn.last());
    QCOMPARE(w->startBtn->text(), kStart);
    QVERIFY(allEnabled(secondaryButtons(w), true));
}

void TestDraw::startEndsAPrizeIntroduction() {
    // The start button ends a prize introduction that is showing before it starts the spin.
    Fixture f;
    MainWin* w = f.open();
    w->no->hide();
    w->kphoto->setBackdrop(QImage(280, 200, QImage::Format_RGB32));
    w->ktext->setText(QStringLiteral("ケーキ"));
    w->ktime.setMode(Timer::Multiple);
    w->kmax = -1;
    w->startBtn->click();
    QVERIFY(w->no->isVisible());
    QVERIFY(w->kphoto->backdrop().isNull());
    QCOMPARE(w->ktext->text(), QString());
    QCOMPARE(w->ktime.mode(), int(Timer::Off));
    QCOMPARE(w->kmax, w->klist->rowCount());
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->text(), kStop);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
}

QTEST_MAIN(TestDraw)
#include "test_draw.moc"
