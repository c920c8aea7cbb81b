#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/app.h"
#include "mainwin/mainwin.h"
#include "packaging/homefolder.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "tests/support/fixture.h"

namespace {

QString sampleFolder() {
    return QFileInfo(QFINDTESTDATA("../sample/def.txt")).path();
}

// Lays the sample content into the fixture's application folder, as the build does.
void copySample(Fixture& f, const QStringList& folders, bool settings) {
    const QDir sample(sampleFolder());
    for (const QString& folder : folders) {
        f.makeFolder(folder);
        for (const QString& name : QDir(sample.filePath(folder)).entryList(QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(folder + '/' + name), f.path(folder + '/' + name)));
    }
    if (settings) QVERIFY(QFile::copy(sample.filePath("def.txt"), f.path("def.txt")));
}

}  // namespace

class TestSample : public QObject {
    Q_OBJECT
private slots:
    void prizesFollowTheNamingRule_data();
    void prizesFollowTheNamingRule();
    void settingsSwitchTheSamplesOn();
    void backdropsFitTheBoard_data();
    void backdropsFitTheBoard();
    void bannerFillsItsCanvas();
    void aNewFolderStartsWithTheSampleSounds();
};

void TestSample::prizesFollowTheNamingRule_data() {
    QTest::addColumn<QString>("file");
    for (const QString& name : QDir(sampleFolder() + "/item").entryList(QDir::Files))
        QTest::newRow(name.toUtf8()) << name;
}

void TestSample::prizesFollowTheNamingRule() {
    // Every sample prize is a 280 × 200 picture whose name gives a prize name and a stock of at
    // least 1.
    QFETCH(QString, file);
    Fixture f;
    copySample(f, {"item"}, false);
    MainWin* w = f.open();
    int row = -1;
    for (int r = 0; r < w->klist->rowCount(); ++r)
        if (w->klist->cell(r, 2) == file) row = r;
    QVERIFY(row >= 0);
    QVERIFY(!w->klist->cell(row, 0).isEmpty());
    QVERIFY(w->klist->cell(row, 1).toInt() >= 1);
    QCOMPARE(openPicture(f.path("item/" + file)).size(), QSize(280, 200));
}

void TestSample::settingsSwitchTheSamplesOn() {
    // The sample settings load all three sample sounds and a backdrop, and a draw plays the drum
    // roll.
    Fixture f;
    copySample(f, {"item", "sound", "images"}, true);
    MainWin* w = f.open();
    QCOMPARE(f.defLines().size(), 29);
    for (int slot = 0; slot < 3; ++slot)
        QVERIFY2(w->msound[slot] != nullptr, qPrintable(w->sName[slot]));
    QVERIFY(w->klist->rowCount() >= 6);
    QVERIFY(!w->result->backdrop().isNull());
    f.sound.log().clear();
    w->startBtn->click();
    f.advance(2000);
    QCOMPARE(f.sound.log(), QStringList{"play ドラムロール.wav"});
    QCOMPARE(w->clist->rowCount(), 1);
}

void TestSample::backdropsFitTheBoard_data() {
    QTest::addColumn<QString>("file");
    for (const QString& name : QDir(sampleFolder() + "/images").entryList(QDir::Files))
        QTest::newRow(name.toUtf8()) << name;
}

void TestSample::backdropsFitTheBoard() {
    // A sample backdrop is as wide as the board and covers its full height.
    QFETCH(QString, file);
    const QImage picture = openPicture(sampleFolder() + "/images/" + file);
    QCOMPARE(picture.width(), 335);
    QVERIFY(picture.height() >= 803);
}

void TestSample::bannerFillsItsCanvas() {
    // The built-in banner has the size of the canvas it is shown on.
    Fixture f;
    MainWin* w = f.open();
    QCOMPARE(kete().size(), w->ketu->size());
}

void TestSample::aNewFolderStartsWithTheSampleSounds() {
    // A folder given the samples, with no settings yet, starts with the drum roll for numbers and
    // the roulette for prizes chosen and on, and every other setting as a fresh start has it.
    QStringList fresh;
    {
        Fixture g;
        g.open();
        g.closeMainWin();
        fresh = g.defLines();
    }
    Fixture f;
    QVERIFY(packaging::layOut({f.path(""), sampleFolder()}));
    QVERIFY(QFile::exists(f.path("def.txt")));
    MainWin* w = f.open();
    QCOMPARE(w->sName[0], QString("ドラムロール.wav"));
    QCOMPARE(w->sName[1], QString("ルーレット.wav"));
    QVERIFY(w->msound[0] && w->msound[1]);
    QVERIFY(!w->msound[2]);
    f.sound.log().clear();
    w->startBtn->click();
    f.advance(2000);
    QCOMPARE(f.sound.log(), QStringList{"play ドラムロール.wav"});
    f.closeMainWin();
    QStringList expected = fresh;
    expected[4] = "ドラムロール.wav";
    expected[5] = "ルーレット.wav";
    expected[8 + 8] = "1";
    expected[8 + 9] = "1";
    QCOMPARE(f.defLines(), expected);
}

QTEST_MAIN(TestSample)
#include "test_sample.moc"
