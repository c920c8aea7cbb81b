/*
 * Checks how the entries of the item folder become prize rows in the main window. Each test fills
 * the folder through a Fixture before f.open(), then reads the outcome from the window's own
 * members. One test goes further: it draws prizes with scripted random numbers and a clock
 * advanced by hand, then has loadk() build the rows again.
 */
#include <QPushButton>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"

namespace {

void addPrize(Fixture& f, const QString& name) {
    f.makePicture("item/" + name, 280, 200, Qt::red);
}

// Column order is prize, quantity, file name; the expected lists in the tests rely on it.
QStringList row(MainWin* w, int r) {
    return {w->klist->cell(r, 0), w->klist->cell(r, 1), w->klist->cell(r, 2)};
}

// Runs one prize draw whose every step picks the given row.
void drawPrize(Fixture& f, MainWin* w, int pick) {
    // The random values are queued before the click, so that they are in place when the draw asks
    // for them.
    f.random.script({0, 0, 0});
    for (int step = 0; step < 12; ++step) f.random.script({pick});
    w->sentakuBtn->click();
    f.advance(3180);
}

// All three columns are QString, so Qt Test cannot notice swapped values; they must go in as file,
// prize, quantity, the order of the addColumn calls.
void newCase(const char* tag, const QString& file, const QString& prize, const QString& quantity) {
    QTest::newRow(tag) << file << prize << quantity;
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void nameGivesPrizeAndQuantity_data();
    void nameGivesPrizeAndQuantity();
    void rowsFollowTheFolderAndSkipHiddenEntries();
    void subfolderBecomesAPrize();
    void buttonStatesAfterLoading_data();
    void buttonStatesAfterLoading();
    void rebuildRestoresStock();
};

void TestCatalogue::nameGivesPrizeAndQuantity_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("prize");
    QTest::addColumn<QString>("quantity");
    newCase("rule", "ケーキ_3.jpg", "ケーキ", "3");
    newCase("any extension", "Gift_10.png", "Gift", "10");
    newCase("no extension", "旅行券_1", "旅行券", "1");
    // Only the part between the two underscores counts as quantity, and it stays text: "b" is kept
    // and the 2 is dropped.
    newCase("second underscore", "a_b_2.jpg", "a", "b");
    // The dot stands before the underscore, so the expected quantity is empty although a 2 follows
    // the underscore.
    newCase("dot in the name", "Dr.Fish_2.jpg", "Dr.Fish", "");
    newCase("no underscore", "景品.jpg", "景品.jpg", "");
    newCase("empty name", "_2.jpg", "", "2");
}

void TestCatalogue::nameGivesPrizeAndQuantity() {
    // The prize is the name before the first "_", the quantity what follows it before any ".".
    QFETCH(QString, file);
    QFETCH(QString, prize);
    QFETCH(QString, quantity);
    Fixture f;
    addPrize(f, file);
    MainWin* w = f.open();
    QCOMPARE(w->klist->rowCount(), 1);
    QCOMPARE(row(w, 0), (QStringList{prize, quantity, file}));
    QCOMPARE(w->kmax, 1);
}

void TestCatalogue::rowsFollowTheFolderAndSkipHiddenEntries() {
    // Entries are listed in name order; names beginning with "." are not prizes.
    Fixture f;
    // Created in reverse, so that creation order cannot pass for name order.
    addPrize(f, "b_1.jpg");
    addPrize(f, ".memo_2.jpg");
    addPrize(f, "a_2.jpg");
    f.write("item/.DS_Store", "x");
    MainWin* w = f.open();
    QCOMPARE(w->klist->rowCount(), 2);
    QCOMPARE(row(w, 0), (QStringList{"a", "2", "a_2.jpg"}));
    QCOMPARE(row(w, 1), (QStringList{"b", "1", "b_1.jpg"}));
    QCOMPARE(w->kmax, 2);
}

void TestCatalogue::subfolderBecomesAPrize() {
    // A visible subfolder whose name follows the rule is a prize like a file.
    Fixture f;
    f.makeFolder("item/花束_2");
    MainWin* w = f.open();
    QCOMPARE(w->klist->rowCount(), 1);
    QCOMPARE(row(w, 0), (QStringList{"花束", "2", "花束_2"}));
}

void TestCatalogue::buttonStatesAfterLoading_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("introduction");
    QTest::newRow("no folder") << QStringList{} << false << 0 << false;
    QTest::newRow("empty folder") << QStringList{} << true << 0 << false;
    // Hidden entries give no rows, yet they still enable the introduction, unlike an empty folder.
    QTest::newRow("only skipped entries")
        << QStringList{".a_1.jpg", ".b_2.jpg"} << true << 0 << true;
    QTest::newRow("prizes") << QStringList{"a_1.jpg", "b_2.jpg"} << true << 2 << true;
}

void TestCatalogue::buttonStatesAfterLoading() {
    // Any entry enables the introduction; the prize draw waits for the end of a draw.
    QFETCH(QStringList, entries);
    QFETCH(bool, folder);
    QFETCH(int, rows);
    QFETCH(bool, introduction);
    Fixture f;
    // Matters for the "empty folder" row, where no picture brings the folder into being.
    if (folder) f.makeFolder("item");
    for (const QString& entry : entries) addPrize(f, entry);
    MainWin* w = f.open();
    QCOMPARE(w->klist->rowCount(), rows);
    QCOMPARE(w->kmax, rows);
    QCOMPARE(w->shokaiBtn->isEnabled(), introduction);
    QVERIFY(!w->sentakuBtn->isEnabled());
    QVERIFY(w->kkakuBtn->isEnabled());
}

void TestCatalogue::rebuildRestoresStock() {
    // Rebuilding reads every quantity from the file names again, also for prizes drawn out.
    Fixture f;
    addPrize(f, "a_1.jpg");
    addPrize(f, "b_3.jpg");
    MainWin* w = f.open();
    // The prize button is disabled after loading, and click() on a disabled button does nothing,
    // so a number has to be drawn first.
    drawNumber(f, w);
    // Row 1 is b, whose stock goes from 3 to 2. The next draw takes the only a, so its row
    // disappears and kmax falls to 1.
    drawPrize(f, w, 1);
    QCOMPARE(w->klist->cell(1, 1), QString("2"));
    drawPrize(f, w, 0);
    QCOMPARE(w->klist->rowCount(), 1);
    QCOMPARE(w->kmax, 1);

    w->loadk();
    QCOMPARE(w->klist->rowCount(), 2);
    QCOMPARE(row(w, 0), (QStringList{"a", "1", "a_1.jpg"}));
    QCOMPARE(row(w, 1), (QStringList{"b", "3", "b_3.jpg"}));
    QCOMPARE(w->kmax, 2);
    QVERIFY(!w->sentakuBtn->isEnabled());
}

// Supplies main(); the moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp.
QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
