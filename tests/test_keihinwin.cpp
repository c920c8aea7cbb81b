#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "prizes/keihinwin.h"
#include "tests/support/fixture.h"

namespace {

const QColor kClear(0, 0, 0, 0);
// The fill of the plain card of a prize without a readable picture.
const QColor kCard(0xFA, 0xF7, 0xF0);

// A cake with 3 left (red) and a bouquet with 1 left (blue), in that order.
MainWin* openWithTwoPrizes(Fixture& f) {
    f.makePicture("item/ケーキ_3.jpg", 280, 200, Qt::red);
    f.makePicture("item/花束_1.jpg", 280, 200, Qt::blue);
    return f.open();
}

QStringList row(KeihinWin* k, int r) {
    return {k->itemlist->cell(r, 0), k->itemlist->cell(r, 1), k->itemlist->cell(r, 2)};
}

Qt::Alignment alignment(KeihinWin* k, int r, int c) {
    const QAbstractItemModel* model = k->itemlist->model();
    return model->data(model->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
}

QColor shown(KeihinWin* k, int x, int y) {
    return k->itemimg->surface().pixelColor(x, y);
}

}  // namespace

class TestKeihinWin : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls();
    void listsTheStockAndShowsTheFirstPrize();
    void selectingDrawsThatPrize();
    void clickOnARowShowsItsPicture();
    void pictureFillsTheArea_data();
    void pictureFillsTheArea();
    void pictureThatNoLongerOpensShowsACard();
    void emptyListSelectsNothing();
    void showsTheListAsItWasWhenOpened();
    void closesWithTheGame();
};

void TestKeihinWin::windowAndControls() {
    // The window is a small modeless window titled 景品確認 with the prize picture rule.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    QVERIFY(k->isVisible());
    QCOMPARE(k->windowTitle(), QString("景品確認"));
    QCOMPARE(k->size(), QSize(349, 273));
    QVERIFY(!k->isModal());
    QCOMPARE(k->itemlist->geometry(), QRect(137, 14, 197, 236));
    QCOMPARE(k->itemimg->geometry(), QRect(9, 14, 116, 80));
    QCOMPARE(k->moji->geometry(), QRect(9, 101, 116, 61));
    QCOMPARE(k->moji->text(), QString("＊景品画像は、ファイル名＝景品名_個数.jpg、"
                                      "サイズ＝280×200　とし、「item」フォルダーへ。"));
    QVERIFY(k->moji->wordWrap());
    QCOMPARE(k->PushButton2->text(), QString("閉じる"));
    const QAbstractItemModel* model = k->itemlist->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("品名"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("数"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("ファイル名"));
    QCOMPARE(k->itemlist->columnWidth(1), 30);
    QVERIFY(k->itemlist->isColumnHidden(2));

    QPointer<KeihinWin> closed = k;
    k->PushButton2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(w->isVisible());
}

void TestKeihinWin::listsTheStockAndShowsTheFirstPrize() {
    // Every prize in stock is a row with its count centred; the first is selected and shown.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    QCOMPARE(k->itemlist->rowCount(), 2);
    QCOMPARE(row(k, 0), (QStringList{"ケーキ", "3", "ケーキ_3.jpg"}));
    QCOMPARE(row(k, 1), (QStringList{"花束", "1", "花束_1.jpg"}));
    QCOMPARE(alignment(k, 0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(alignment(k, 1, 1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(alignment(k, 0, 0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(k->itemlist->listIndex(), 0);
    QCOMPARE(shown(k, 0, 0), QColor(Qt::red));
    QCOMPARE(shown(k, 115, 79), QColor(Qt::red));
}

void TestKeihinWin::selectingDrawsThatPrize() {
    // Selecting a row draws its picture over the last; the button selects the first row again.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    k->itemlist->setListIndex(1);
    QCOMPARE(shown(k, 58, 40), QColor(Qt::blue));
    w->kkakuBtn->click();
    QCOMPARE(keihinWin(), k);
    QCOMPARE(k->itemlist->listIndex(), 0);
    QCOMPARE(shown(k, 58, 40), QColor(Qt::red));
}

void TestKeihinWin::clickOnARowShowsItsPicture() {
    // A click on a row selects it and shows its prize's picture, as the arrow keys do.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    QCOMPARE(shown(k, 58, 40), QColor(Qt::red));
    const QRect second = k->itemlist->visualRect(k->itemlist->model()->index(1, 0));
    QTest::mouseClick(k->itemlist->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(k->itemlist->listIndex(), 1);
    QCOMPARE(shown(k, 58, 40), QColor(Qt::blue));
}

void TestKeihinWin::pictureFillsTheArea_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");
    const QColor green(Qt::green), blue(Qt::blue);
    const QList<QPoint> corners{{0, 0}, {115, 0}, {0, 79}, {115, 79}};
    QTest::newRow("rule's size") << QSize(280, 200) << corners
                                 << QList<QColor>{green, green, green, green};
    QTest::newRow("smaller") << QSize(140, 100) << corners
                             << QList<QColor>{green, green, green, green};
    QTest::newRow("larger, whole and reduced")
        << QSize(560, 400) << corners << QList<QColor>{green, blue, blue, blue};
    QTest::newRow("wide, centred on a clear area")
        << QSize(1120, 200) << QList<QPoint>{{58, 5}, {10, 40}, {58, 40}, {58, 75}}
        << QList<QColor>{kClear, green, blue, kClear};
}

void TestKeihinWin::pictureFillsTheArea() {
    // The prize's 280 × 200 picture area, reduced, fills the canvas: a picture of that size or
    // smaller as it is, stretched; a larger one whole, scaled down keeping its proportions and
    // centred, with nothing of the prize shown before beside it.
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    Fixture f;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < std::min(size.height(), 200); ++y)
        for (int x = 0; x < std::min(size.width(), 280); ++x)
            picture.setPixelColor(x, y, Qt::green);
    f.makePicture("item/a_1.png", 280, 200, Qt::red);
    QVERIFY(picture.save(f.path("item/b_1.png")));
    MainWin* w = f.open();
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    k->itemlist->setListIndex(1);
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(shown(k, points[i].x(), points[i].y()), colours[i]);
}

void TestKeihinWin::pictureThatNoLongerOpensShowsACard() {
    // A prize file gone since the list was filled shows a plain card with the prize's name, never
    // the picture of the prize shown before.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    QVERIFY(QFile::remove(f.path("item/花束_1.jpg")));
    k->itemlist->setListIndex(1);
    QCOMPARE(k->itemlist->listIndex(), 1);
    QCOMPARE(shown(k, 8, 6), kCard);
    int red = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 116; ++x) red += shown(k, x, y) == QColor(Qt::red);
    QCOMPARE(red, 0);
}

void TestKeihinWin::emptyListSelectsNothing() {
    // Without prizes the list stays empty, nothing is selected and the picture area stays clear.
    Fixture f;
    f.makeFolder("item");
    MainWin* w = f.open();
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    QCOMPARE(k->itemlist->rowCount(), 0);
    QCOMPARE(k->itemlist->listIndex(), -1);
    QCOMPARE(shown(k, 58, 40).alpha(), 0);
}

void TestKeihinWin::showsTheListAsItWasWhenOpened() {
    // The open window keeps its copy; the next window shows what the prize draws left.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->startBtn->click();
    f.advance(2000);
    w->kkakuBtn->click();
    KeihinWin* k = keihinWin();
    f.random.script({0, 0, 0});
    for (int step = 0; step < 12; ++step) f.random.script({1});
    w->sentakuBtn->click();
    f.advance(3180);
    QCOMPARE(w->klist->rowCount(), 1);
    QCOMPARE(k->itemlist->rowCount(), 2);

    k->PushButton2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->kkakuBtn->click();
    QCOMPARE(keihinWin()->itemlist->rowCount(), 1);
    QCOMPARE(row(keihinWin(), 0), (QStringList{"ケーキ", "3", "ケーキ_3.jpg"}));
}

void TestKeihinWin::closesWithTheGame() {
    // Closing the main window also closes the confirmation window, so the program can end.
    Fixture f;
    MainWin* w = openWithTwoPrizes(f);
    w->kkakuBtn->click();
    QPointer<KeihinWin> k = keihinWin();
    f.closeMainWin();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(k.isNull());
}

QTEST_MAIN(TestKeihinWin)
#include "test_keihinwin.moc"
