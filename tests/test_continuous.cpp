#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "mainwin/mainwin.h"
#include "platform/text.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

const QString kOn = QStringLiteral("連続選択停止");
const QString kOff = QStringLiteral("連続選択開始");
const QString kStop = QStringLiteral("ストップ");
const QString kStart = QStringLiteral("スタート");

// Switches continuous draw on before the game and starts it: the first spin runs.
MainWin* openChained(Fixture& f, int interval) {
    MainWin* w = f.open();
    w->sousa[12] = interval;
    w->autoBox->click();
    w->startBtn->click();
    return w;
}

}  // namespace

class TestContinuous : public QObject {
    Q_OBJECT
private slots:
    void nextDrawFollowsThePause_data();
    void nextDrawFollowsThePause();
    void clickBeforeTheGameOnlyFlips();
    void toggleDuringTheGameStartsAndEndsTheChain();
    void switchedOffDuringAPauseGivesOneMoreDraw();
    void valueSetFromCodeRunsNoAction();
    void byHandEverySpinWaitsForItsStop();
    void startDuringAPauseIsStartedOverWhenTheTimerFires();
    void chainDrawsTheWholeGame();
    void switchedOnWhenAllAreDrawn();
    void switchedOffDuringAStopCountdownKeepsStartResting();
    void toggleWaitsWhileAPrizeHasTheBall_data();
    void toggleWaitsWhileAPrizeHasTheBall();
    void pauseEndingInANewGameStartsNothing();
};

void TestContinuous::nextDrawFollowsThePause_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("0: at once") << 0 << 0;
    QTest::newRow("1") << 1 << 500;
    QTest::newRow("5") << 5 << 2500;
}

void TestContinuous::nextDrawFollowsThePause() {
    // With continuous draw on, each settled number starts the next spin interval x 500 ms later;
    // an interval of 0 starts it as soon as the settle is done.
    QFETCH(int, interval);
    QFETCH(int, pauseMs);
    Fixture f;
    MainWin* w = openChained(f, interval);
    const Spin first = followSpin(f, w);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
    QCOMPARE(w->autoTimer.period(), pauseMs);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    if (pauseMs > 0) {
        f.advance(pauseMs - 1);
        QCOMPARE(w->sTimer.mode(), int(Timer::Off));
        QCOMPARE(w->startBtn->text(), kStart);
    }
    f.advance(pauseMs > 0 ? 1 : 0);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
    QCOMPARE(f.clock.now(), first.settledAt + pauseMs);
    QCOMPARE(w->startBtn->text(), kStop);
    QVERIFY(w->startBtn->isEnabled());
    QCOMPARE(w->autoTimer.mode(), int(Timer::Off));
}

void TestContinuous::clickBeforeTheGameOnlyFlips() {
    // Before the game a click only switches the toggle; the game's first draw then enters the
    // chain.
    Fixture f;
    MainWin* w = f.open();
    w->autoBox->click();
    QVERIFY(w->autoBox->isChecked());
    QCOMPARE(w->autoBox->text(), kOff);
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
    QVERIFY(w->startBtn->isEnabled());
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));

    w->startBtn->click();
    QCOMPARE(w->startBtn->text(), kStop);
    QVERIFY(w->startBtn->isEnabled());
    followSpin(f, w);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
}

void TestContinuous::toggleDuringTheGameStartsAndEndsTheChain() {
    // Switched on during the game the toggle starts a draw at once; switched off during that spin
    // it lets the spin end with no draw after it.
    Fixture f;
    MainWin* w = f.open();
    pressStart(f, w);
    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOn);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
    QCOMPARE(w->startBtn->text(), kStop);
    QVERIFY(w->startBtn->isEnabled());

    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOff);
    QVERIFY(w->startBtn->isEnabled());
    QVERIFY(followSpin(f, w).settledAt >= 0);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Off));
    f.advance(10000);
    QCOMPARE(w->clist->rowCount(), 2);
}

void TestContinuous::switchedOffDuringAPauseGivesOneMoreDraw() {
    // The pause already armed still starts exactly one more draw after the toggle is switched off.
    Fixture f;
    MainWin* w = openChained(f, 1);
    followSpin(f, w);
    f.advance(200);
    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOff);
    f.advance(300);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
    followSpin(f, w);
    f.advance(10000);
    QCOMPARE(w->clist->rowCount(), 2);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
}

void TestContinuous::valueSetFromCodeRunsNoAction() {
    // Putting the toggle up from code changes neither its caption nor the start button; the armed
    // pause still gives one more draw and none after it.
    Fixture f;
    MainWin* w = f.open();
    w->sousa[12] = 1;
    pressStart(f, w);
    w->autoBox->click();
    followSpin(f, w);
    w->autoBox->setChecked(false);
    QCOMPARE(w->autoBox->text(), kOn);
    QCOMPARE(w->startBtn->text(), kStart);
    QVERIFY(w->startBtn->isEnabled());
    f.advance(500);
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
    followSpin(f, w);
    f.advance(10000);
    QCOMPARE(w->clist->rowCount(), 3);
}

void TestContinuous::byHandEverySpinWaitsForItsStop() {
    // Stopped by hand, each chained spin still waits for its stop press, and slows down from its
    // first tick because the stop press is remembered.
    Fixture f;
    MainWin* w = f.open();
    w->sousa[1] = 1;
    w->sousa[12] = 1;
    w->autoBox->click();
    w->startBtn->click();
    for (int draw = 1; draw <= 3; ++draw) {
        const Spin waiting = followSpin(f, w, 3000);
        QCOMPARE(waiting.settledAt, qint64(-1));
        QCOMPARE(w->startBtn->text(), kStop);
        const int speedUp = draw == 1 ? 0 : 8;
        QCOMPARE(w->sTimer.period(), 50 + speedUp * int(waiting.candidates.size()));
        w->startBtn->click();
        QVERIFY(followSpin(f, w).settledAt >= 0);
        QCOMPARE(w->clist->rowCount(), draw);
        QVERIFY(w->renzokuf);
        f.advance(500);
    }
}

void TestContinuous::startDuringAPauseIsStartedOverWhenTheTimerFires() {
    // A spin started by hand during a pause is started over when the armed pause runs out.
    Fixture f;
    MainWin* w = f.open();
    w->sousa[2] = 30;
    w->sousa[12] = 5;
    w->autoBox->click();
    w->startBtn->click();
    const qint64 settled = followSpin(f, w).settledAt;
    f.advance(100);
    w->startBtn->click();
    QCOMPARE(w->startBtn->text(), kStop);
    f.advance(2400);
    QCOMPARE(f.clock.now(), settled + 2500);
    QCOMPARE(w->count, 30);
    QCOMPARE(w->sTimer.period(), 30);
    const Spin spin = followSpin(f, w);
    QCOMPARE(spin.settledAt, settled + 2500 + 4380);
    QCOMPARE(w->clist->rowCount(), 2);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
}

void TestContinuous::chainDrawsTheWholeGame() {
    // Left on, the chain draws every number by itself and ends with the finish message.
    Fixture f;
    MainWin* w = f.open();
    w->max = 5;
    w->sousa[2] = 3;
    w->sousa[12] = 1;
    w->autoBox->click();
    w->startBtn->click();
    f.advance(60000);
    QList<int> numbers;
    for (const QString& number : drawnNumbers(w)) numbers << text::val(number);
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("終了！！")});
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(w->autoTimer.mode(), int(Timer::Off));
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->text(), kStart);
    QVERIFY(w->startBtn->isEnabled());
}

void TestContinuous::switchedOnWhenAllAreDrawn() {
    // Switched on with every number drawn, the toggle shows the finish message and holds the start
    // button disabled until it is switched off.
    Fixture f;
    MainWin* w = f.open();
    w->max = 1;
    pressStart(f, w);
    w->autoBox->click();
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("終了！！")});
    QCOMPARE(w->autoBox->text(), kOn);
    QVERIFY(!w->startBtn->isEnabled());
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOff);
    QVERIFY(w->startBtn->isEnabled());
}

void TestContinuous::switchedOffDuringAStopCountdownKeepsStartResting() {
    // Switched off while a stop press is counted down, the toggle leaves the start button resting
    // until the number settles.
    Fixture f;
    MainWin* w = f.open();
    w->sousa[1] = 1;
    w->startBtn->click();
    w->autoBox->click();
    f.advance(200);
    w->startBtn->click();
    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOff);
    QCOMPARE(w->startBtn->text(), QStringLiteral("選択中！"));
    QVERIFY(!w->startBtn->isEnabled());
    followSpin(f, w);
    QVERIFY(w->startBtn->isEnabled());
    f.advance(10000);
    QCOMPARE(w->clist->rowCount(), 1);
}

void TestContinuous::toggleWaitsWhileAPrizeHasTheBall_data() {
    QTest::addColumn<bool>("prizeDraw");
    QTest::newRow("prize draw") << true;
    QTest::newRow("prize introduction") << false;
}

void TestContinuous::toggleWaitsWhileAPrizeHasTheBall() {
    // While a prize is drawn or introduced the toggle only switches; the next number draw started
    // with the start button enters the chain.
    QFETCH(bool, prizeDraw);
    Fixture f;
    MainWin* w = f.open();
    pressStart(f, w);
    if (prizeDraw) {
        w->findtimer.setMode(Timer::Multiple);
        w->startBtn->setEnabled(false);
    } else {
        w->no->hide();
    }
    w->autoBox->click();
    QCOMPARE(w->autoBox->text(), kOn);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->isEnabled(), !prizeDraw);
    QVERIFY(f.dialogs.messages.isEmpty());

    if (prizeDraw) {
        w->findtimer.setMode(Timer::Off);
        w->startBtn->setEnabled(true);
    }
    pressStart(f, w);
    QCOMPARE(w->clist->rowCount(), 2);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
}

void TestContinuous::pauseEndingInANewGameStartsNothing() {
    // A pause that runs out after a new game has been set up leaves that game waiting for its
    // start.
    Fixture f;
    MainWin* w = openChained(f, 1);
    followSpin(f, w);
    w->startBtn->setText(QStringLiteral("ゲーム開始"));
    w->autoBox->setChecked(false);
    f.advance(1000);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
}

QTEST_MAIN(TestContinuous)
#include "test_continuous.moc"
