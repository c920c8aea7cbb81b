#include <QPushButton>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"

namespace {

const QString kCr = QString(QChar(13));

// Three prizes in name order: a (red), b (green), c (blue).
void addPrizes(Fixture& f, int count) {
    const QStringList names{"a_3.jpg", "b_2.jpg", "c_1.jpg"};
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < count; ++i) f.makePicture("item/" + names[i], 280, 200, colours[i]);
}

void useMode(Fixture& f, int mode) {
    f.writeDef(defFile({{9, QString::number(mode)}}));
}

void drawPrize(Fixture& f, MainWin* w, int pick) {
    scriptPrizeDraw(f, pick);
    w->sentakuBtn->click();
    f.advance(3180);
}

void press(Fixture& f, MainWin* w) {
    w->shokaiBtn->click();
    f.advance(100);
}

QColor shownPicture(MainWin* w) {
    const QImage& picture = w->kphoto->backdrop();
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

void verifyEnded(MainWin* w) {
    QVERIFY(w->no->isVisible());
    QCOMPARE(w->ktext->text(), QString());
    QVERIFY(w->kphoto->backdrop().isNull());
    QCOMPARE(w->ktime.mode(), int(Timer::Off));
    QCOMPARE(w->kmax, w->klist->rowCount());
}

}  // namespace

class TestIntroduction : public QObject {
    Q_OBJECT
private slots:
    void pressTakesTheBall();
    void continuousModeShowsOnePrizeASecond();
    void onePerClickModeAdvancesOnEachPress();
    void showsTheStockAsTheDrawLeftIt();
    void emptyCatalogueEndsAtOnce();
    void startButtonEndsIt();
    void openingMessageStaysOff();
    void prizeDrawDuringItEnds_data();
    void prizeDrawDuringItEnds();
    void eachPrizeShowsWholeOrAsACard_data();
    void eachPrizeShowsWholeOrAsACard();
};

void TestIntroduction::eachPrizeShowsWholeOrAsACard_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");
    const QColor clear(0, 0, 0, 0), blue(Qt::blue);
    QTest::newRow("smaller, at the corner")
        << QSize(100, 50) << QList<QPoint>{{0, 0}, {99, 49}} << QList<QColor>{blue, blue};
    QTest::newRow("tall, scaled down and centred")
        << QSize(500, 1000) << QList<QPoint>{{40, 100}, {140, 0}, {140, 199}, {240, 100}}
        << QList<QColor>{clear, blue, blue, clear};
    QTest::newRow("no picture, a card with the name")
        << QSize() << QList<QPoint>{{140, 12}} << QList<QColor>{QColor(0xFA, 0xF7, 0xF0)};
}

void TestIntroduction::eachPrizeShowsWholeOrAsACard() {
    // The introduction shows a picture that fits as it is, a larger one whole, scaled down keeping
    // its proportions and centred, and a prize without a readable picture as a plain card.
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    Fixture f;
    if (size.isValid())
        f.makePicture("item/a_1.png", size.width(), size.height(), Qt::blue);
    else
        f.write("item/a_1.png", "not a picture");
    MainWin* w = f.open();
    press(f, w);
    const QImage& shown = w->kphoto->backdrop();
    for (int i = 0; i < points.size(); ++i) QCOMPARE(shown.pixelColor(points[i]), colours[i]);
}

void TestIntroduction::pressTakesTheBall() {
    // A press hides the number, stops the continuous number draw and recolours the ball.
    Fixture f;
    f.writeDef(defFile({{21, "5"}}));
    addPrizes(f, 1);
    MainWin* w = f.open();
    w->autoBox->click();
    drawNumber(f, w);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
    f.random.script({3, 16, 0});
    w->shokaiBtn->click();
    QVERIFY(w->no->isHidden());
    QVERIFY(w->ketu->isHidden());
    QCOMPARE(w->autoTimer.mode(), int(Timer::Off));
    QVERIFY(!w->autoBox->isChecked());
    QCOMPARE(w->back->fillColor(), QColor(30, 160, 0));
    for (QPushButton* button :
         {w->sentakuBtn, w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn, w->startBtn})
        QVERIFY(button->isEnabled());
}

void TestIntroduction::continuousModeShowsOnePrizeASecond() {
    // Prizes show at 0.1, 1.1 and 2.1 s with picture, name and count; the number is back at 3.1 s.
    Fixture f;
    useMode(f, 0);
    addPrizes(f, 3);
    MainWin* w = f.open();
    w->shokaiBtn->click();
    f.advance(99);
    QCOMPARE(w->ktext->text(), QString());
    f.advance(1);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    QCOMPARE(shownPicture(w), QColor(Qt::red));
    f.advance(999);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    f.advance(1);
    QCOMPARE(w->ktext->text(), "b" + kCr + "2 個");
    QCOMPARE(shownPicture(w), QColor(Qt::green));
    f.advance(1000);
    QCOMPARE(w->ktext->text(), "c" + kCr + "1 個");
    QCOMPARE(shownPicture(w), QColor(Qt::blue));
    f.advance(999);
    QVERIFY(w->no->isHidden());
    f.advance(1);
    verifyEnded(w);
}

void TestIntroduction::onePerClickModeAdvancesOnEachPress() {
    // Each press shows the next prize; the press after the last ends; the next starts over.
    Fixture f;
    useMode(f, 1);
    addPrizes(f, 2);
    MainWin* w = f.open();
    press(f, w);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    f.advance(5000);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    press(f, w);
    QCOMPARE(w->ktext->text(), "b" + kCr + "2 個");
    QCOMPARE(shownPicture(w), QColor(Qt::green));
    press(f, w);
    verifyEnded(w);
    press(f, w);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    QCOMPARE(shownPicture(w), QColor(Qt::red));
}

void TestIntroduction::showsTheStockAsTheDrawLeftIt() {
    // A prize drawn out is not shown, and a lowered count is shown lowered.
    Fixture f;
    useMode(f, 0);
    addPrizes(f, 3);
    MainWin* w = f.open();
    drawNumber(f, w);
    drawPrize(f, w, 2);
    drawPrize(f, w, 1);
    w->shokaiBtn->click();
    f.advance(100);
    QCOMPARE(w->ktext->text(), "a" + kCr + "3 個");
    f.advance(1000);
    QCOMPARE(w->ktext->text(), "b" + kCr + "1 個");
    f.advance(1000);
    verifyEnded(w);
}

void TestIntroduction::emptyCatalogueEndsAtOnce() {
    // Without prizes (only a hidden entry) the first step already brings the number back.
    Fixture f;
    f.makePicture("item/.a_1.jpg", 280, 200, Qt::red);
    MainWin* w = f.open();
    w->shokaiBtn->click();
    QVERIFY(w->no->isHidden());
    f.advance(100);
    verifyEnded(w);
}

void TestIntroduction::startButtonEndsIt() {
    // The start button ends an introduction on show, then starts the game's first spin.
    Fixture f;
    useMode(f, 0);
    addPrizes(f, 3);
    MainWin* w = f.open();
    press(f, w);
    w->startBtn->click();
    verifyEnded(w);
    QCOMPARE(w->startBtn->text(), QString("ストップ"));
    QCOMPARE(w->sTimer.mode(), int(Timer::Multiple));
}

void TestIntroduction::openingMessageStaysOff() {
    // An introduction before the game stops the opening message for good.
    Fixture f;
    useMode(f, 0);
    addPrizes(f, 1);
    MainWin* w = f.open();
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    w->shokaiBtn->click();
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    f.advance(1100);
    verifyEnded(w);
    QCOMPARE(w->opent.mode(), int(Timer::Off));
    QCOMPARE(w->startBtn->text(), QString("ゲーム開始"));
}

void TestIntroduction::prizeDrawDuringItEnds_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("wait");
    QTest::newRow("one per click, last prize shown") << 1 << 2 << 100;
    QTest::newRow("one per click, first prize shown") << 1 << 1 << 100;
    QTest::newRow("continuous, last prize shown") << 0 << 1 << 1100;
}

void TestIntroduction::prizeDrawDuringItEnds() {
    // A prize draw started during an introduction ends it and always settles.
    QFETCH(int, mode);
    QFETCH(int, presses);
    QFETCH(int, wait);
    Fixture f;
    useMode(f, mode);
    addPrizes(f, 2);
    MainWin* w = f.open();
    drawNumber(f, w);
    for (int i = 0; i < presses; ++i) w->shokaiBtn->click();
    f.advance(wait);
    QVERIFY(w->no->isHidden());
    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    QCOMPARE(w->ktime.mode(), int(Timer::Off));
    QVERIFY(w->no->isVisible());
    f.advance(3180);
    QCOMPARE(w->ktext->text(), "a" + kCr + "あと 2 個");
    QCOMPARE(w->sentakuBtn->text(), QString("景品選択"));
    for (QPushButton* button :
         {w->sentakuBtn, w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn, w->startBtn})
        QVERIFY(button->isEnabled());
    QCOMPARE(w->kmax, 2);
    press(f, w);
    QCOMPARE(w->ktext->text(), "a" + kCr + "2 個");
}

QTEST_MAIN(TestIntroduction)
#include "test_introduction.moc"
