#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"

namespace {

const QString kCr = QString(QChar(13));
const QColor kClear(0, 0, 0, 0);
// The fill of the plain card of a prize without a readable picture.
const QColor kCard(0xFA, 0xF7, 0xF0);

void addPrize(Fixture& f, const QString& name, const QColor& colour = Qt::red) {
    f.makePicture("item/" + name, 280, 200, colour);
}

QList<qint64> stepTimes(Fixture& f, MainWin* w) {
    QList<qint64> times;
    const qint64 start = f.clock.now();
    while (w->findtimer.mode() != Timer::Off && f.clock.step(1000)) times << f.clock.now() - start;
    return times;
}

void newCase(const char* tag, const QString& file, const QString& message, const QString& left) {
    QTest::newRow(tag) << file << message << left;
}

}  // namespace

class TestPrizeDraw : public QObject {
    Q_OBJECT
private slots:
    void stepsSlowDownAndSettle();
    void startHandsTheBallToTheDraw();
    void ballColourStepsByTen();
    void stockCountsDown_data();
    void stockCountsDown();
    void lastPieceEmptiesTheCatalogue();
    void pictureIsPaintedOnTheArea();
    void faceCoversThePreviousPrize_data();
    void faceCoversThePreviousPrize();
    void fileThatIsNoPictureStillDraws();
    void spaceBarOnlyWhileTheButtonIsEnabled();
    void spaceBarDrawsNothingWithThePrizesOff_data();
    void spaceBarDrawsNothingWithThePrizesOff();
    void janAtTheEnd();
    void prizeSoundAtTheStart_data();
    void prizeSoundAtTheStart();
    void emptiedCatalogueEndsTheDraw();
};

void TestPrizeDraw::stepsSlowDownAndSettle() {
    // Twelve steps come 100, 130, ... 430 ms apart, 3180 ms in all; every draw starts at 100.
    Fixture f;
    addPrize(f, "a_5.jpg");
    addPrize(f, "b_5.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    const QList<qint64> expected{100, 230, 390, 580, 800, 1050, 1330, 1640, 1980, 2350, 2750, 3180};
    for (int draw = 0; draw < 2; ++draw) {
        w->sentakuBtn->click();
        QCOMPARE(stepTimes(f, w), expected);
        QCOMPARE(w->sentakuBtn->text(), QString("景品選択"));
        QCOMPARE(w->cmax, 0);
    }
}

void TestPrizeDraw::startHandsTheBallToTheDraw() {
    // A draw empties the number, disables every button and stops the continuous number draw.
    Fixture f;
    f.writeDef(defFile({{21, "5"}}));
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    w->autoBox->click();
    drawNumber(f, w);
    QCOMPARE(w->autoTimer.mode(), int(Timer::Single));
    w->sentakuBtn->click();
    QCOMPARE(w->no->text(), QString());
    QVERIFY(w->ketu->isHidden());
    QCOMPARE(w->sentakuBtn->text(), QString("選択中！"));
    for (QPushButton* button :
         {w->sentakuBtn, w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn, w->startBtn})
        QVERIFY(!button->isEnabled());
    QCOMPARE(w->autoTimer.mode(), int(Timer::Off));
    QVERIFY(w->autoBox->isChecked());
    f.advance(3180);
    for (QPushButton* button :
         {w->sentakuBtn, w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn, w->startBtn})
        QVERIFY(button->isEnabled());
    QVERIFY(w->ketu->isVisible());
    QCOMPARE(w->no->text(), QString());
    QCOMPARE(w->clist->rowCount(), 1);
}

void TestPrizeDraw::ballColourStepsByTen() {
    // The ball takes red, green and blue of ten times a number from 0 to 16.
    Fixture f;
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    f.random.calls.clear();
    f.random.script({16, 7, 0});
    w->sentakuBtn->click();
    QCOMPARE(w->back->fillColor(), QColor(160, 70, 0));
    QCOMPARE(f.random.calls, (QStringList{"0..16=16", "0..16=7", "0..16=0"}));
}

void TestPrizeDraw::stockCountsDown_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left");
    newCase("three", "ケーキ_3.jpg", "あと 2 個", "2");
    newCase("ten", "ケーキ_10.jpg", "あと 9 個", "9");
    newCase("one", "ケーキ_1.jpg", "終了！", "");
    // A quantity that is no whole number of pieces counts as one piece.
    newCase("empty", "ケーキ_.jpg", "終了！", "");
    newCase("words", "ケーキ_many.jpg", "終了！", "");
    newCase("zero", "ケーキ_0.jpg", "終了！", "");
    newCase("negative", "ケーキ_-2.jpg", "終了！", "");
}

void TestPrizeDraw::stockCountsDown() {
    // The settled prize loses one piece; its last piece takes the row away.
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, left);
    Fixture f;
    addPrize(f, file);
    addPrize(f, "花束_4.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    scriptPrizeDraw(f, 0);
    w->sentakuBtn->click();
    f.advance(3180);
    QCOMPARE(w->ktext->text(), "ケーキ" + kCr + message);
    if (left.isEmpty()) {
        QCOMPARE(w->klist->rowCount(), 1);
        QCOMPARE(w->klist->cell(0, 0), QString("花束"));
        QCOMPARE(w->kmax, 1);
    } else {
        QCOMPARE(w->klist->rowCount(), 2);
        QCOMPARE(w->klist->cell(0, 1), left);
        QCOMPARE(w->kmax, 2);
    }
}

void TestPrizeDraw::lastPieceEmptiesTheCatalogue() {
    // After the last piece of the last prize a draw only says that there are no prizes, on an
    // empty picture area.
    Fixture f;
    addPrize(f, "a_1.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    w->sentakuBtn->click();
    f.advance(3180);
    QCOMPARE(w->klist->rowCount(), 0);
    QCOMPARE(w->kmax, 0);
    QCOMPARE(w->kphoto->surface().pixelColor(10, 10), QColor(Qt::red));
    w->sentakuBtn->click();
    QCOMPARE(w->ktext->text(), QString("景品がありません！"));
    QCOMPARE(w->kphoto->surface().pixelColor(10, 10), kClear);
    QVERIFY(w->kphoto->backdrop().isNull());
    QVERIFY(w->ketu->isHidden());
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->sentakuBtn->text(), QString("景品選択"));
    QVERIFY(w->sentakuBtn->isEnabled());
    QVERIFY(w->startBtn->isEnabled());
}

void TestPrizeDraw::pictureIsPaintedOnTheArea() {
    // Each step paints the picked prize's picture at its own size; the area keeps no backdrop.
    Fixture f;
    addPrize(f, "a_5.jpg", Qt::red);
    f.makePicture("item/b_5.jpg", 100, 50, Qt::blue);
    MainWin* w = f.open();
    drawNumber(f, w);
    f.random.script({0, 0, 0, 0, 1});
    w->sentakuBtn->click();
    f.advance(100);
    QCOMPARE(w->ktext->text(), QString("a"));
    QCOMPARE(w->kphoto->surface().pixelColor(279, 199), QColor(Qt::red));
    f.advance(130);
    QCOMPARE(w->ktext->text(), QString("b"));
    QCOMPARE(w->kphoto->surface().pixelColor(99, 49), QColor(Qt::blue));
    QCOMPARE(w->kphoto->surface().pixelColor(100, 50), QColor(Qt::red));
    QVERIFY(w->kphoto->backdrop().isNull());
}

void TestPrizeDraw::faceCoversThePreviousPrize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");
    const QColor red(Qt::red), blue(Qt::blue);
    QTest::newRow("no picture: a card")
        << "b_5.txt" << QSize() << QList<QPoint>{{140, 12}} << QList<QColor>{kCard};
    QTest::newRow("larger: scaled down to fit")
        << "b_5.png" << QSize(2800, 2000) << QList<QPoint>{{0, 0}, {279, 199}}
        << QList<QColor>{blue, blue};
    QTest::newRow("wide: centred on a clear area")
        << "b_5.png" << QSize(1400, 500) << QList<QPoint>{{140, 20}, {0, 100}, {140, 179}}
        << QList<QColor>{kClear, blue, kClear};
    QTest::newRow("smaller: at the corner over the last, as it is")
        << "b_5.png" << QSize(100, 50) << QList<QPoint>{{99, 49}, {140, 100}}
        << QList<QColor>{blue, red};
}

void TestPrizeDraw::faceCoversThePreviousPrize() {
    // A step shows the picked prize and nothing of the one before: a picture larger than the area
    // whole, scaled down keeping its proportions and centred, a prize without a readable picture
    // as a plain card with its name; a picture that fits is painted as it is.
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    Fixture f;
    addPrize(f, "a_5.png", Qt::red);
    if (size.isValid())
        f.makePicture("item/" + file, size.width(), size.height(), Qt::blue);
    else
        f.write("item/" + file, "not a picture");
    MainWin* w = f.open();
    drawNumber(f, w);
    f.random.script({0, 0, 0, 0, 1});
    w->sentakuBtn->click();
    f.advance(230);
    QCOMPARE(w->ktext->text(), QString("b"));
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(w->kphoto->surface().pixelColor(points[i]), colours[i]);
}

void TestPrizeDraw::fileThatIsNoPictureStillDraws() {
    // A prize file that is no picture shows a plain card with its name, and the draw ends.
    Fixture f;
    f.write("item/メモ_2.txt", "not a picture");
    MainWin* w = f.open();
    drawNumber(f, w);
    w->sentakuBtn->click();
    f.advance(100);
    QCOMPARE(w->ktext->text(), QString("メモ"));
    QCOMPARE(w->kphoto->surface().pixelColor(140, 12), kCard);
    f.advance(3080);
    QCOMPARE(w->ktext->text(), "メモ" + kCr + "あと 1 個");
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
}

void TestPrizeDraw::spaceBarOnlyWhileTheButtonIsEnabled() {
    // The space bar starts a draw only while the prize button is enabled.
    Fixture f;
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    QTest::keyClick(w, Qt::Key_Space);
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->ktext->text(), QString());
    drawNumber(f, w);
    QTest::keyClick(w, Qt::Key_Space);
    QCOMPARE(w->findtimer.mode(), int(Timer::Multiple));
    f.advance(1000);
    const int calls = f.random.calls.size();
    QTest::keyClick(w, Qt::Key_Space);
    QCOMPARE(f.random.calls.size(), calls);
    f.advance(2180);
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->klist->cell(0, 1), QString("4"));
}

void TestPrizeDraw::spaceBarDrawsNothingWithThePrizesOff_data() {
    QTest::addColumn<bool>("fromTheFile");
    QTest::newRow("off in def.txt") << true;
    QTest::newRow("off in the settings window, not yet applied") << false;
}

void TestPrizeDraw::spaceBarDrawsNothingWithThePrizesOff() {
    // With 景品機能を使用しない the prize button is hidden and the space bar draws no prize either,
    // though a finished number draw has enabled the button.
    QFETCH(bool, fromTheFile);
    Fixture f;
    addPrize(f, "a_5.jpg");
    if (fromTheFile) f.writeDef(defFile({{9, "2"}}));
    MainWin* w = f.open();
    if (!fromTheFile) {
        w->setBtn->click();
        defWin()->sousa[0]->setCurrentIndex(2);
    }
    drawNumber(f, w);
    QVERIFY(w->sentakuBtn->isEnabled() && w->sentakuBtn->isHidden());
    QTest::keyClick(w, Qt::Key_Space);
    f.advance(3200);
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->klist->cell(0, 1), QString("5"));
    QVERIFY(!f.sound.log().contains("play jan.wav"));
}

void TestPrizeDraw::janAtTheEnd() {
    // The built-in sound plays when the prize is decided, and not before.
    Fixture f;
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    w->sentakuBtn->click();
    f.advance(3179);
    QVERIFY(!f.sound.log().contains("play jan.wav"));
    f.advance(1);
    QCOMPARE(f.sound.log().count("play jan.wav"), 1);
}

void TestPrizeDraw::prizeSoundAtTheStart_data() {
    QTest::addColumn<QString>("switchedOn");
    QTest::addColumn<bool>("played");
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
}

void TestPrizeDraw::prizeSoundAtTheStart() {
    // The prize sound plays once as the draw starts when its switch is on.
    QFETCH(QString, switchedOn);
    QFETCH(bool, played);
    Fixture f;
    f.makeWav("sound/fanfare.wav");
    f.writeDef(defFile({{6, "fanfare.wav"}, {18, switchedOn}}));
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    w->sentakuBtn->click();
    QCOMPARE(f.sound.log().count("play fanfare.wav"), played ? 1 : 0);
}

void TestPrizeDraw::emptiedCatalogueEndsTheDraw() {
    // A draw whose catalogue is rebuilt empty meanwhile ends at its next step with no prize.
    Fixture f;
    addPrize(f, "a_5.jpg");
    MainWin* w = f.open();
    drawNumber(f, w);
    w->sentakuBtn->click();
    f.advance(500);
    QVERIFY(QFile::remove(f.path("item/a_5.jpg")));
    w->loadk();
    f.advance(1000);
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->ktext->text(), QString("景品がありません！"));
    QCOMPARE(w->sentakuBtn->text(), QString("景品選択"));
    QVERIFY(w->sentakuBtn->isEnabled());
    QVERIFY(w->startBtn->isEnabled());
    QVERIFY(!f.sound.log().contains("play jan.wav"));
}

QTEST_MAIN(TestPrizeDraw)
#include "test_prizedraw.moc"
