#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "extras/extrasettings.h"
#include "keys/keylist.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"

namespace {

enum class State {
    BeforeGame,
    BetweenDraws,
    Spin,
    StopMode,
    PrizeDraw,
    Introduction,
    Continuous,
    NumberCheck
};

// Everything a host could see of the game, and the clock.
QStringList outcome(Fixture& f, MainWin* w) {
    QStringList seen;
    // Each button gives its text, then + or - for enabled, then x if checked: a button reading A
    // that is enabled and checked becomes "A+x". A key that only greys or ticks a control
    // therefore still changes the snapshot.
    for (QPushButton* b :
         {w->startBtn, w->sentakuBtn, w->shokaiBtn, w->kakuBtn, w->autoBox, w->setBtn, w->kkakuBtn})
        seen << b->text() + (b->isEnabled() ? "+" : "-") + (b->isChecked() ? "x" : "");
    seen << w->no->text() << w->ktext->text() << QString::number(w->clist->rowCount());
    // The drawn result goes in as a hash of its raw pixel bytes, so a difference in the picture
    // shows up even when all texts and buttons agree.
    seen << QString::number(
        qHashBits(w->result->surface().constBits(), w->result->surface().sizeInBytes()));
    // With the clock in the snapshot, two runs match only if they advanced it equally; play()
    // ensures this by using the same steps around the action.
    seen << QString::number(f.clock.now());
    return seen;
}

MainWin* enter(Fixture& f, State state) {
    const bool stopMode = state == State::StopMode;
    const bool oneByOne = state == State::Introduction;
    f.writeDef(defFile({{9, oneByOne ? "1" : "0"}, {10, stopMode ? "1" : "0"}}));
    f.makePicture("item/ワイン_3.jpg", 280, 200, Qt::red);
    f.makePicture("item/ケーキ_2.jpg", 280, 200, Qt::blue);
    MainWin* w = f.open();
    keys::install(gameOf(w), hubOf(w));
    if (state == State::BeforeGame) return w;
    if (state == State::Spin || state == State::StopMode) {
        w->startBtn->click();
        f.advance(120);
        return w;
    }
    drawNumber(f, w);
    drawNumber(f, w);
    if (state == State::BetweenDraws) return w;
    if (state == State::PrizeDraw) w->sentakuBtn->click();
    if (state == State::Introduction) w->shokaiBtn->click();
    if (state == State::Continuous) w->autoBox->click();
    if (state == State::NumberCheck) w->kakuBtn->click();
    f.advance(300);
    return w;
}

// The control whose click a key has to equal. Enter, Page Down and the right arrow fall to the
// default, and so would the space bar, which callers must handle themselves.
QPushButton* buttonOf(MainWin* w, int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            return w->shokaiBtn;
        case Qt::Key_B:
        case Qt::Key_Period:
            return w->kakuBtn;
        case Qt::Key_C:
            return w->autoBox;
        default:
            return w->startBtn;
    }
}

// Runs one action in a game of its own, so nothing carries over between the runs a test compares.
// The snapshot is taken 500 after the action, to let its effects unfold, and while the fixture
// still exists.
QStringList play(State state, const std::function<void(MainWin*)>& act) {
    Fixture f;
    MainWin* w = enter(f, state);
    act(w);
    f.advance(500);
    return outcome(f, w);
}

// One press followed by presses flagged as auto-repeat, with no release in between or at the end.
void pressAndRepeat(QWidget* target, int key, int repeats) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &again);
    }
}

void sendKey(QWidget* target, QEvent::Type type, int key, ulong time) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QString(" ") : QString());
    // The timestamp is set by hand because the unmarked-repeat tests depend on the exact time
    // between a release and the next press.
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
}

// A key held as an X server under load may send it, its repeats unmarked: each a release and a
// press with the same timestamp, the next a moment later.
void holdUnmarked(QWidget* target, int key, int repeats) {
    // With two repeats the events are press 5000, release and press 5033, release and press 5066,
    // release 5099. The last release has no press at its own time, which ends the hold.
    ulong time = 5000;
    sendKey(target, QEvent::KeyPress, key, time);
    for (int i = 0; i < repeats; ++i) {
        time += 33;
        sendKey(target, QEvent::KeyRelease, key, time);
        sendKey(target, QEvent::KeyPress, key, time);
    }
    sendKey(target, QEvent::KeyRelease, key, time + 33);
}

// A key held for a while on the game's clock, its repeats every 33 ms marked as such or not.
void holdFor(Fixture& f, QWidget* target, int key, int ms, bool marked) {
    ulong time = 5000;
    sendKey(target, QEvent::KeyPress, key, time);
    for (int held = 33; held <= ms; held += 33) {
        f.advance(33);
        time += 33;
        if (marked) {
            QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier,
                            key == Qt::Key_Space ? QString(" ") : QString(), true);
            again.setTimestamp(time);
            QApplication::sendEvent(target, &again);
            continue;
        }
        sendKey(target, QEvent::KeyRelease, key, time);
        sendKey(target, QEvent::KeyPress, key, time);
    }
    sendKey(target, QEvent::KeyRelease, key, time + 33);
}

// Pressed and let go, and pressed again.
void tapTwice(QWidget* target, int key) {
    // Press 5000, release 5090, press 5400, release 5490: the second press comes 310 after the
    // release, so it must count as a new one.
    for (ulong time : {5000, 5400}) {
        sendKey(target, QEvent::KeyPress, key, time);
        sendKey(target, QEvent::KeyRelease, key, time + 90);
    }
}

}  // namespace

// Lets the test data columns and QFETCH carry a State. The macro specialises a Qt template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(State)

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void keyActsAsAClick_data();
    void keyActsAsAClick();
    void heldKeyActsOnce();
    void heldKeyActsOnceWithoutRepeatMarks_data();
    void heldKeyActsOnceWithoutRepeatMarks();
    void heldKeyActsOnceAcrossTheEndOfItsAction_data();
    void heldKeyActsOnceAcrossTheEndOfItsAction();
    void settingsWindowKeepsItsTyping();
    void keyListShowsUntilAnyKey();
    void heldKeyListKeyKeepsTheList();
    void shiftWithALetterIsNoKey_data();
    void shiftWithALetterIsNoKey();
    void switchedOffKeysDoNothing();
};

// Crosses seven states with eight keys into 56 rows. The 21 pairs in idle expect no effect, the
// other 35 expect one.
void TestKeys::keyActsAsAClick_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("acts");
    const QList<std::pair<const char*, State>> states = {
        {"before the game", State::BeforeGame}, {"spin", State::Spin},
        {"stop mode", State::StopMode},         {"prize draw", State::PrizeDraw},
        {"introduction", State::Introduction},  {"continuous", State::Continuous},
        {"number check", State::NumberCheck}};
    const QList<std::pair<const char*, int>> keys = {
        {"Enter", Qt::Key_Return},  {"Page Down", Qt::Key_PageDown},
        {"right", Qt::Key_Right},   {"Page Up", Qt::Key_PageUp},
        {"left", Qt::Key_Left},     {"B", Qt::Key_B},
        {"period", Qt::Key_Period}, {"C", Qt::Key_C}};
    // Where the control is not there to press, the key does nothing at all.
    const QSet<QString> idle = {"before the game/B",
                                "before the game/period",
                                "spin/Page Up",
                                "spin/left",
                                "spin/B",
                                "spin/period",
                                "stop mode/Page Up",
                                "stop mode/left",
                                "stop mode/B",
                                "stop mode/period",
                                "prize draw/Enter",
                                "prize draw/Page Down",
                                "prize draw/right",
                                "prize draw/Page Up",
                                "prize draw/left",
                                "prize draw/B",
                                "prize draw/period",
                                "continuous/Page Up",
                                "continuous/left",
                                "continuous/B",
                                "continuous/period"};
    for (const auto& [stateName, state] : states)
        for (const auto& [keyName, key] : keys) {
            // The row name doubles as the lookup key, so idle entries must match these spellings
            // exactly. "spin/B" is found and gives acts = false; "spin/C" is not and gives true,
            // as would a misspelt entry.
            const QString tag = QString("%1/%2").arg(stateName, keyName);
            QTest::newRow(qPrintable(tag)) << state << key << !idle.contains(tag);
        }
}

void TestKeys::keyActsAsAClick() {
    // A key leaves the game exactly as a click on its control would, and does nothing where the
    // control cannot be pressed.
    QFETCH(State, state);
    QFETCH(int, key);
    QFETCH(bool, acts);
    const QStringList byKey = play(state, [key](MainWin* w) { QTest::keyClick(w, Qt::Key(key)); });
    const QStringList byClick = play(state, [key](MainWin* w) {
        QPushButton* button = buttonOf(w, key);
        // click() ignores a disabled button but still fires on a hidden one, so visibility has to
        // be checked here for the click run to stand for what a host could really press.
        if (button->isEnabled() && button->isVisibleTo(w)) button->click();
    });
    const QStringList untouched = play(state, [](MainWin*) {});
    QCOMPARE(byKey, byClick);
    // Equality with the click run alone would also hold if neither did anything. Comparing with
    // the untouched run shows whether the key had an effect, in both directions.
    QCOMPARE(byKey != untouched, acts);
}

void TestKeys::heldKeyActsOnce() {
    // The repeats of a held key are swallowed: one press, one action.
    const QStringList held =
        play(State::BeforeGame, [](MainWin* w) { pressAndRepeat(w, Qt::Key_PageDown, 20); });
    const QStringList once = play(State::BeforeGame, [](MainWin* w) { w->startBtn->click(); });
    QCOMPARE(held, once);
}

// The states are chosen so that the control responds; none of these pairs is among the idle ones
// of keyActsAsAClick_data().
void TestKeys::heldKeyActsOnceWithoutRepeatMarks_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("key");
    QTest::newRow("Page Down") << State::BeforeGame << int(Qt::Key_PageDown);
    QTest::newRow("right") << State::BeforeGame << int(Qt::Key_Right);
    QTest::newRow("C") << State::BeforeGame << int(Qt::Key_C);
    QTest::newRow("B") << State::Introduction << int(Qt::Key_B);
    QTest::newRow("Page Up") << State::Introduction << int(Qt::Key_PageUp);
    QTest::newRow("space") << State::NumberCheck << int(Qt::Key_Space);
}

void TestKeys::heldKeyActsOnceWithoutRepeatMarks() {
    // A press of a key at the very time of its own last release is a repeat, marked so or not:
    // a held key acts once, and a key let go and pressed again acts twice.
    QFETCH(State, state);
    QFETCH(int, key);
    const auto click = [key](MainWin* w) {
        // buttonOf() would answer the start button for the space bar, so its control is named
        // here.
        if (key == Qt::Key_Space)
            w->sentakuBtn->click();
        else
            buttonOf(w, key)->click();
    };
    const QStringList once = play(state, click);
    // 121 repeats and the first press make 122 presses, an even number. If each one acted, a
    // control that toggles would end where it began and differ from one click; an even number of
    // repeats would hide that.
    QCOMPARE(play(state, [key](MainWin* w) { holdUnmarked(w, key, 121); }), once);
    const QStringList twice = play(state, [click](MainWin* w) {
        click(w);
        click(w);
    });
    QCOMPARE(play(state, [key](MainWin* w) { tapTwice(w, key); }), twice);
}

void TestKeys::heldKeyActsOnceAcrossTheEndOfItsAction_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("marked");
    const QList<std::tuple<const char*, State, int, int>> holds = {
        {"space over a prize draw", State::BetweenDraws, Qt::Key_Space, 4000},
        {"Page Down over a spin", State::BetweenDraws, Qt::Key_PageDown, 2500},
        {"Enter over a spin", State::BetweenDraws, Qt::Key_Return, 2500},
        {"right over a spin", State::BetweenDraws, Qt::Key_Right, 2500},
        {"Page Up over an introduction", State::BetweenDraws, Qt::Key_PageUp, 8000},
        {"left over an introduction", State::BetweenDraws, Qt::Key_Left, 8000},
        {"C over a continuous draw", State::BetweenDraws, Qt::Key_C, 4000},
        {"B over the number check", State::BetweenDraws, Qt::Key_B, 2000},
    };
    for (const auto& [name, state, key, ms] : holds)
        for (bool marked : {true, false})
            QTest::newRow(qPrintable(QString("%1, %2").arg(name, marked ? "marked" : "unmarked")))
                << state << key << ms << marked;
}

void TestKeys::heldKeyActsOnceAcrossTheEndOfItsAction() {
    // A key held past the end of what it started does not start it again: it acts once until it
    // is let go, however long its action takes.
    QFETCH(State, state);
    QFETCH(int, key);
    QFETCH(int, heldMs);
    QFETCH(bool, marked);
    QStringList once;
    {
        Fixture f;
        MainWin* w = enter(f, state);
        if (key == Qt::Key_Space)
            w->sentakuBtn->click();
        else
            buttonOf(w, key)->click();
        f.advance(heldMs / 33 * 33);
        once = outcome(f, w);
    }
    Fixture f;
    MainWin* w = enter(f, state);
    holdFor(f, w, key, heldMs, marked);
    QCOMPARE(outcome(f, w), once);
}

void TestKeys::settingsWindowKeepsItsTyping() {
    // In the settings window the keys type; the game does not move.
    Fixture f;
    MainWin* w = enter(f, State::BeforeGame);
    // Taken before the settings window opens, so opening it must not alter the snapshot either.
    const QStringList before = outcome(f, w);
    w->setBtn->click();
    DefWin* settings = defWin();
    settings->cmax->setFocus();
    settings->cmax->clear();
    for (int key : {Qt::Key_C, Qt::Key_B, Qt::Key_Period, Qt::Key_PageDown, Qt::Key_Return})
        QTest::keyClick(settings->cmax, Qt::Key(key), Qt::NoModifier);
    QTest::keyClicks(settings->cmax, "cb.");
    // The loop types "cb." because Page Down and Enter add no text, and keyClicks() adds the
    // second "cb.".
    QCOMPARE(settings->cmax->text(), QString("cb.cb."));
    QCOMPARE(outcome(f, w), before);
}

void TestKeys::keyListShowsUntilAnyKey() {
    // F1 and ? lay the key list over the game; the next key only takes it away.
    for (int key : {Qt::Key_F1, Qt::Key_Question}) {
        Fixture f;
        MainWin* w = enter(f, State::BeforeGame);
        const QStringList before = outcome(f, w);
        QTest::keyClick(w, Qt::Key(key));
        auto* list = w->findChild<KeyList*>();
        QVERIFY(list && list->isVisible());
        // The list is a child of the main window, so equal rectangles mean it covers the whole of
        // it.
        QCOMPARE(list->geometry(), w->rect());
        // Before the game Page Down would press start, so an unchanged snapshot afterwards shows
        // that the list used the key up.
        QTest::keyClick(w, Qt::Key_PageDown);
        QVERIFY(!list->isVisible());
        QCOMPARE(outcome(f, w), before);
    }
}

void TestKeys::heldKeyListKeyKeepsTheList() {
    // F1 held down, its repeats marked or not, shows the list and leaves it shown.
    for (bool marked : {true, false}) {
        Fixture f;
        MainWin* w = enter(f, State::BeforeGame);
        // Since the next key takes the list away, a repeat mistaken for a new press would hide it.
        // The unmarked hold also ends in a release, which must leave the list shown as well.
        if (marked)
            pressAndRepeat(w, Qt::Key_F1, 20);
        else
            holdUnmarked(w, Qt::Key_F1, 20);
        auto* list = w->findChild<KeyList*>();
        QVERIFY(list && list->isVisible());
    }
}

// Both letters act in these states without Shift, so a lack of effect can only come from the
// modifier.
void TestKeys::shiftWithALetterIsNoKey_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("key");
    QTest::newRow("Shift+B") << State::Introduction << int(Qt::Key_B);
    QTest::newRow("Shift+C") << State::BeforeGame << int(Qt::Key_C);
}

void TestKeys::shiftWithALetterIsNoKey() {
    // A letter with Shift does nothing of the key map; ? typed with Shift still shows the list.
    QFETCH(State, state);
    QFETCH(int, key);
    const QStringList shifted =
        play(state, [key](MainWin* w) { QTest::keyClick(w, Qt::Key(key), Qt::ShiftModifier); });
    QCOMPARE(shifted, play(state, [](MainWin*) {}));
    Fixture f;
    MainWin* w = enter(f, State::BeforeGame);
    QTest::keyClick(w, Qt::Key_Question, Qt::ShiftModifier);
    auto* list = w->findChild<KeyList*>();
    QVERIFY(list && list->isVisible());
}

void TestKeys::switchedOffKeysDoNothing() {
    // With キー操作 off, Page Down is no start button; the space bar still draws a prize.
    const QStringList off = play(State::BeforeGame, [](MainWin* w) {
        // Stored after enter() has installed the keys, so the switch has to work on a game already
        // open.
        extras::store("keys/on", false);
        QTest::keyClick(w, Qt::Key_PageDown);
    });
    QCOMPARE(off, play(State::BeforeGame, [](MainWin*) {}));
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
