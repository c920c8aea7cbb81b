#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include "audience/audience.h"
#include "cards/cards.h"
#include "cards/checkwindow.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

Q_DECLARE_METATYPE(cards::Card)

namespace {

// Card 1 of series K7QF, the card of the checking table.
const cards::Card kCard{{{8, 18, 41, 59, 74},
                         {7, 24, 39, 50, 66},
                         {2, 17, 0, 48, 73},
                         {13, 25, 38, 58, 63},
                         {10, 20, 43, 49, 72}}};

QByteArray key(const cards::Card& card) {
    QByteArray bytes;
    for (const auto& row : card)
        for (const int number : row) bytes += char(number);
    return bytes;
}

// Draws the numbers one spin each, as the operator would.
void drawNumbers(Fixture& f, MainWin* w, std::initializer_list<int> numbers) {
    w->sousa[2] = 3;
    for (const int number : numbers) {
        scriptDraw(f, number, 0, 0, 0);
        pressStart(f, w);
    }
}

// The pixels of the shown card in colour.
int pixelsOf(cards::CheckWindow* window, const QColor& colour) {
    const QImage shown = window->view()->grab().toImage();
    int found = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) found += shown.pixelColor(x, y) == colour;
    return found;
}

// Ctrl+K, the card number in the field, Enter.
cards::CheckWindow* checkCard(MainWin* w, const QString& typed) {
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    auto* window = w->findChild<cards::CheckWindow*>();
    if (!window) return nullptr;
    window->field()->setText(typed);
    QTest::keyClick(window->field(), Qt::Key_Return);
    return window;
}

const QColor kMarked(236, 96, 48);
const QColor kLit(255, 226, 90);

}  // namespace

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void dealing_data();
    void dealing();
    void everyCardOfASeriesIsSoundAndOwn_data();
    void everyCardOfASeriesIsSoundAndOwn();
    void checking_data();
    void checking();
    void seriesCodes_data();
    void seriesCodes();
    void seriesPageChangesTheCode();
    void checkWindowFollowsTheDraw();
    void audienceSeesTheCheckedCardUntilTheNextDraw();
    void checkWindowRefusesNoCards_data();
    void checkWindowRefusesNoCards();
};

void TestCards::dealing_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("number");
    QTest::addColumn<cards::Card>("card");
    QTest::newRow("K7QF 1") << "K7QF" << 1 << kCard;
    QTest::newRow("K7QF 37") << "K7QF" << 37
                             << cards::Card{{{3, 27, 44, 56, 66},
                                             {5, 24, 33, 59, 65},
                                             {1, 16, 0, 47, 68},
                                             {8, 23, 37, 51, 75},
                                             {6, 17, 35, 58, 64}}};
    QTest::newRow("K7QF 9999") << "K7QF" << 9999
                               << cards::Card{{{4, 21, 37, 46, 61},
                                               {15, 26, 45, 48, 66},
                                               {7, 25, 0, 59, 71},
                                               {8, 20, 38, 53, 63},
                                               {1, 22, 40, 58, 67}}};
    QTest::newRow("A1 1") << "A1" << 1
                          << cards::Card{{{13, 23, 42, 47, 74},
                                          {11, 20, 41, 54, 70},
                                          {12, 25, 0, 50, 75},
                                          {4, 17, 36, 49, 71},
                                          {9, 28, 38, 53, 67}}};
    QTest::newRow("A1 37") << "A1" << 37
                           << cards::Card{{{12, 30, 33, 47, 69},
                                           {13, 26, 40, 55, 61},
                                           {7, 24, 0, 58, 74},
                                           {6, 28, 44, 50, 75},
                                           {10, 22, 43, 46, 64}}};
    QTest::newRow("A1 9999") << "A1" << 9999
                             << cards::Card{{{13, 18, 35, 46, 75},
                                             {9, 25, 37, 47, 65},
                                             {14, 30, 0, 59, 63},
                                             {10, 26, 38, 56, 73},
                                             {7, 27, 32, 49, 66}}};
}

void TestCards::dealing() {
    // A card is dealt from its series and number alone, the same in every version of the program.
    QFETCH(QString, series);
    QFETCH(int, number);
    QFETCH(cards::Card, card);
    QCOMPARE(cards::deal(series, number), card);
}

void TestCards::everyCardOfASeriesIsSoundAndOwn_data() {
    QTest::addColumn<QString>("series");
    QTest::newRow("K7QF") << "K7QF";
    QTest::newRow("longest") << "ZZZZZZZZZZZZZZZZ";
}

void TestCards::everyCardOfASeriesIsSoundAndOwn() {
    // Every card of a series holds distinct numbers, each in its column's range around FREE, and
    // no two of its 9999 cards are equal.
    QFETCH(QString, series);
    QSet<QByteArray> seen;
    for (int number = 1; number <= cards::kMaxCards; ++number) {
        const cards::Card card = cards::deal(series, number);
        QSet<int> numbers;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column) {
                const int n = card[row][column];
                if (row == 2 && column == 2) {
                    QCOMPARE(n, 0);
                    continue;
                }
                QVERIFY2(n > column * 15 && n <= column * 15 + 15, qPrintable(QString::number(n)));
                numbers.insert(n);
            }
        QCOMPARE(numbers.size(), 24);
        seen.insert(key(card));
    }
    QCOMPARE(seen.size(), cards::kMaxCards);
}

void TestCards::checking_data() {
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("reach");
    QTest::addColumn<int>("bingoAfter");
    QTest::newRow("nothing drawn") << QList<int>{} << QList<int>{} << 0 << 0;
    QTest::newRow("others only") << QList<int>{1, 3, 4, 5, 6} << QList<int>{} << 0 << 0;
    QTest::newRow("top row") << QList<int>{5, 8, 18, 41, 59, 74} << QList<int>{0} << 0 << 6;
    QTest::newRow("row through FREE") << QList<int>{2, 17, 48, 73} << QList<int>{2} << 0 << 4;
    QTest::newRow("column B") << QList<int>{8, 7, 2, 13, 10} << QList<int>{5} << 0 << 5;
    QTest::newRow("column N through FREE") << QList<int>{41, 39, 38, 43} << QList<int>{7} << 0 << 4;
    QTest::newRow("column O") << QList<int>{74, 66, 73, 63, 72} << QList<int>{9} << 0 << 5;
    QTest::newRow("diagonal from top left")
        << QList<int>{8, 24, 58, 72} << QList<int>{10} << 0 << 4;
    QTest::newRow("diagonal from top right")
        << QList<int>{74, 50, 25, 10} << QList<int>{11} << 0 << 4;
    QTest::newRow("one reach") << QList<int>{41, 39, 38} << QList<int>{} << 1 << 0;
    QTest::newRow("two reaches") << QList<int>{8, 24, 58, 74, 50, 25} << QList<int>{} << 2 << 0;
    QTest::newRow("late claim") << QList<int>{41, 39, 38, 43, 1, 3, 4} << QList<int>{7} << 0 << 4;
    QTest::newRow("second line is not the first bingo")
        << QList<int>{41, 39, 38, 43, 8, 18, 59, 74} << QList<int>{0, 7} << 0 << 4;
    QTest::newRow("numbers beyond the card")
        << QList<int>{76, 0, -3, 9999, 41, 39, 38, 43} << QList<int>{7} << 0 << 8;
    QTest::newRow("everything") <<
        [] {
            QList<int> all;
            for (int n = 75; n >= 1; --n) all << n;
            return all;
        }() << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                << 0 << 13;
}

void TestCards::checking() {
    // A card has a bingo on every full row, column and diagonal (FREE is marked), a reach on every
    // line that needs one number more, and its bingo came with the draw that first filled a line.
    QFETCH(QList<int>, drawn);
    QFETCH(QList<int>, lines);
    QFETCH(int, reach);
    QFETCH(int, bingoAfter);
    const cards::Check check = cards::check(kCard, drawn);
    QCOMPARE(check.lines, lines);
    QCOMPARE(check.bingo(), !lines.isEmpty());
    QCOMPARE(check.reach, reach);
    QCOMPARE(check.bingoAfter, bingoAfter);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            QCOMPARE(check.marked[row][column],
                     kCard[row][column] == 0 || drawn.contains(kCard[row][column]));
}

void TestCards::seriesCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "K7QF"
                           << "K7QF";
    QTest::newRow("small letters and spaces") << "  k7qf\t"
                                              << "K7QF";
    QTest::newRow("one character") << "9"
                                   << "9";
    QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP"
                             << "ABCDEFGHIJKLMNOP";
    QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ"
                               << "";
    QTest::newRow("very long") << QString(100000, 'A') << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("inner space") << "K7 QF"
                                 << "";
    QTest::newRow("hyphen") << "K7-QF"
                            << "";
    QTest::newRow("path") << "../K7"
                          << "";
    QTest::newRow("kana") << "カード"
                          << "";
    QTest::newRow("sharp s") << "ß"
                             << "";
    QTest::newRow("full-width") << "ＫＱ"
                                << "";
    QTest::newRow("line break") << "K7\nQF"
                                << "";
    QTest::newRow("control") << QString("K7") + QChar(0) << "";
}

void TestCards::seriesCodes() {
    // A series code is one to 16 letters and digits, kept in capitals; anything else is refused and
    // leaves the code in use as it was.
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Fixture f;
    QCOMPARE(cards::seriesCode(typed), kept);
    cards::setSeries("OLD1");
    QCOMPARE(cards::setSeries(typed), !kept.isEmpty());
    QCOMPARE(cards::series(), kept.isEmpty() ? QString("OLD1") : kept);
    extras::store("cards/series", typed);
    QCOMPARE(cards::series(), kept);
}

void TestCards::seriesPageChangesTheCode() {
    // The 拡張設定 page shows the series code and changes it at once; a bad code is refused with a
    // word why.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    (&hubOf(w))->openSettings();
    QWidget* settings = (&hubOf(w))->settingsWindow();
    auto* tabs = settings->findChild<QTabWidget*>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    QVERIFY(titles.contains("カード"));
    auto* field = settings->findChild<QLineEdit*>("series");
    auto* note = settings->findChild<QLabel*>("seriesNote");
    QCOMPARE(field->text(), QString("K7QF"));
    field->setText("k9x");
    emit field->editingFinished();
    QCOMPARE(cards::series(), QString("K9X"));
    QCOMPARE(field->text(), QString("K9X"));
    field->setText("K9 X!");
    emit field->editingFinished();
    QCOMPARE(cards::series(), QString("K9X"));
    QCOMPARE(field->text(), QString("K9X"));
    QVERIFY(note->text().contains("英字と数字"));
}

void TestCards::checkWindowFollowsTheDraw() {
    // Ctrl+K and a card number show the card with the drawn numbers marked: nothing, then a
    // reach, then ビンゴ！ with its line lit and the draw it came with, kept as the game goes on,
    // until a new game starts.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    cards::CheckWindow* window = checkCard(w, "1");
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->shownCard(), 1);
    QCOMPARE(window->headline()->text(), QString());
    QCOMPARE(window->detail()->text(),
             QString("No. 0001（シリーズ K7QF）: まだビンゴもリーチもありません"));
    QCOMPARE(pixelsOf(window, kLit), 0);
    drawNumbers(f, w, {41, 39, 38});
    QCOMPARE(window->headline()->text(), QString("リーチ"));
    QVERIFY(window->detail()->text().endsWith("あと 1 個でそろう列が 1 本"));
    QVERIFY(pixelsOf(window, kMarked) > 0);
    drawNumbers(f, w, {43, 1});
    QCOMPARE(window->headline()->text(), QString("ビンゴ！"));
    QVERIFY(window->detail()->text().endsWith("縦 N ― 4 個目の抽選でビンゴ（いまは 5 個目まで）"));
    QVERIFY(pixelsOf(window, kLit) > 0);
    QCOMPARE(checkCard(w, "２"), window);
    QCOMPARE(window->shownCard(), 2);
    QCOMPARE(window->detail()->text().left(8), QString("No. 0002"));
    emit w->newGame();
    QCOMPARE(window->detail()->text(),
             QString("No. 0002（シリーズ K7QF）: まだビンゴもリーチもありません"));
}

void TestCards::audienceSeesTheCheckedCardUntilTheNextDraw() {
    // With the audience window open, a checked card shows there large, its bingo line lit, until
    // the next draw; with it closed, a check shows nothing there later.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    audience::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    drawNumbers(f, w, {41, 39, 38, 43});
    checkCard(w, "1");
    audience::toggle(gameOf(w));
    QCoreApplication::processEvents();
    const auto lit = [w] {
        const QImage shown = audience::openWindow(gameOf(w))->grab().toImage();
        int found = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) found += shown.pixelColor(x, y) == kLit;
        return found;
    };
    QCOMPARE(lit(), 0);
    checkCard(w, "1");
    const int litCells = lit();
    QVERIFY2(litCells > 2000, qPrintable(QString::number(litCells)));
    drawNumbers(f, w, {1});
    QCOMPARE(lit(), 0);
}

void TestCards::checkWindowRefusesNoCards_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::newRow("plain") << "37" << 37;
    QTest::newRow("spaces and zeros") << " 0037 " << 37;
    QTest::newRow("full-width") << "９９９９" << 9999;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("10000") << "10000" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("text") << "abc" << 0;
    QTest::newRow("fraction") << "3.5" << 0;
    QTest::newRow("huge") << "99999999999999999999" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCards::checkWindowRefusesNoCards() {
    // Only 1 to 9999 is a card: anything else is answered with a clear word and no card.
    QFETCH(QString, typed);
    QFETCH(int, shown);
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    cards::CheckWindow* window = checkCard(w, "5");
    QCOMPARE(window->shownCard(), 5);
    checkCard(w, typed);
    QCOMPARE(window->shownCard(), shown);
    if (shown == 0) {
        QCOMPARE(window->detail()->text(), QString("カード番号は 1 から 9999 までの数字です。"));
        QCOMPARE(pixelsOf(window, Qt::black), 0);
    }
}

QTEST_MAIN(TestCards)
#include "test_cards.moc"
