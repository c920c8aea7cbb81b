#include <QPushButton>
#include <QSet>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

const QString kBingo = QStringLiteral("BINGO");

struct Step {
    QStringList texts;
    QList<int> sizes;
};

// Lets the opening message take n steps of half a second, noting what the ball shows after each.
Step steps(Fixture& f, MainWin* w, int n) {
    Step shown;
    for (int i = 0; i < n; ++i) {
        f.advance(500);
        shown.texts << w->no->text();
        shown.sizes << w->no->textSize();
    }
    return shown;
}

}  // namespace

class TestOpening : public QObject {
    Q_OBJECT
private slots:
    void messagePlaysCharacterByCharacter_data();
    void messagePlaysCharacterByCharacter();
    void shortenedMessageShowsEmptyThenBingo();
    void colourChangesAtEveryStep();
    void messageFollowsTheGame();
};

void TestOpening::messagePlaysCharacterByCharacter_data() {
    QTest::addColumn<QString>("terop");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("countAfter");
    const QList<int> letters(10, 240);
    QTest::newRow("Lets BINGO") << QStringLiteral("Lets BINGO")
                                << QStringList{kBingo, "L", "e", "t", "s", " ",
                                               "B",    "I", "N", "G", "O", kBingo}
                                << QList<int>{120} + letters + QList<int>{120} << 1;
    QTest::newRow("double-byte") << QStringLiteral("おめでとう")
                                 << QStringList{kBingo, "お", "め", "で", "と", "う", kBingo}
                                 << QList<int>{120, 240, 240, 240, 240, 240, 120} << 1;
    QTest::newRow("beyond the basic plane")
        << QStringLiteral("🎉ok") << QStringList{kBingo, "🎉", "o", "k", kBingo}
        << QList<int>{120, 240, 240, 240, 120} << 1;
    QTest::newRow("empty") << QString() << QStringList{kBingo, kBingo, kBingo}
                           << QList<int>{120, 120, 120} << 0;
}

void TestOpening::messagePlaysCharacterByCharacter() {
    // Every half second the ball shows "BINGO" at size 120, then the message's characters one by
    // one at size 240, then "BINGO" again.
    QFETCH(QString, terop);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, sizes);
    QFETCH(int, countAfter);
    Fixture f;
    MainWin* w = f.open();
    w->terop = terop;
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(w->opent.period(), 500);
    const Step shown = steps(f, w, int(texts.size()));
    QCOMPARE(shown.texts, texts);
    QCOMPARE(shown.sizes, sizes);
    QCOMPARE(w->count, countAfter);
}

void TestOpening::shortenedMessageShowsEmptyThenBingo() {
    // A message cut short while the position lies past its new end shows an empty ball once, then
    // starts again with "BINGO".
    Fixture f;
    MainWin* w = f.open();
    steps(f, w, 8);
    QCOMPARE(w->no->text(), QStringLiteral("I"));
    w->terop = QStringLiteral("Lets");
    QCOMPARE(steps(f, w, 3).texts, (QStringList{QString(), kBingo, "L"}));
}

void TestOpening::colourChangesAtEveryStep() {
    // Each step paints the ball red, green, blue from three draws of 0 to 16, times 14.
    Fixture f;
    MainWin* w = f.open();
    f.random.script({16, 0, 5});
    steps(f, w, 1);
    QCOMPARE(w->back->fillColor(), QColor(224, 0, 70));
    f.random.calls.clear();
    for (int i = 0; i < 40; ++i) {
        steps(f, w, 1);
        const QColor ball = w->back->fillColor();
        for (int component : {ball.red(), ball.green(), ball.blue()}) {
            QCOMPARE(component % 14, 0);
            QVERIFY(component <= 224);
        }
    }
    QCOMPARE(f.random.calls.size(), 3 * 40);
    for (const QString& call : f.random.calls) QVERIFY(call.startsWith("0..16="));
}

void TestOpening::messageFollowsTheGame() {
    // The message runs from the window's creation, stops when the game starts, comes back once
    // the finish message has been dismissed, and gives way to any later spin.
    Fixture f;
    f.dialogs.autoDismiss = false;
    MainWin* w = f.open();
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    w->max = 1;
    w->startBtn->click();
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    followSpin(f, w);
    const QString settled = w->no->text();
    f.advance(3000);
    QCOMPARE(w->no->text(), settled);

    w->startBtn->click();
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("終了！！")});
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    f.dialogs.dismiss();
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(steps(f, w, 2).texts, (QStringList{kBingo, "L"}));

    w->max = 2;
    w->startBtn->click();
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    const Spin spin = followSpin(f, w);
    QCOMPARE(QSet<QString>(spin.candidates.begin(), spin.candidates.end()), QSet<QString>{"2"});
    QCOMPARE(drawnNumbers(w), (QStringList{"1", "2"}));
}

QTEST_MAIN(TestOpening)
#include "test_opening.moc"
