#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include "audience/audience.h"
#include "cards/card.h"
#include "cards/checkwindow.h"
#include "cards/columns.h"
#include "cards/commandline.h"
#include "cards/confirmations.h"
#include "cards/install.h"
#include "cards/series.h"
#include "cards/verdict.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "guests/card.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

// Declares the type to Qt's meta-object system so that it can travel through a QVariant, which is
// how addColumn, newRow and QFETCH pass table values.
Q_DECLARE_METATYPE(cards::Card)
Q_DECLARE_METATYPE(cards::Pattern)

namespace {

// Card 1 of series K7QF, the card of the checking table.
const cards::Card kCard{{{8, 18, 41, 59, 74},
                         {7, 24, 39, 50, 66},
                         {2, 17, 0, 48, 73},
                         {13, 25, 38, 58, 63},
                         {10, 20, 43, 49, 72}}};

// The cards dealt once and kept, shared with the online page's own check of its deal.
QJsonObject golden() {
    QFile file(QStringLiteral(":/golden/cards.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// Packs a card into 25 bytes in row order, so that cards can be put in a QSet. Numbers up to 75
// fit in one byte each, and two keys are equal only when the same number stands in every cell; the
// same numbers in another layout make another key.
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
        // The number has to be scripted before the start is pressed, because the spin that follows
        // is the one that draws it.
        scriptDraw(f, number, 0, 0, 0);
        pressStart(f, w);
    }
}

// The pixels of the shown card in colour.
int pixelsOf(cards::CheckWindow* window, const QColor& colour) {
    // Grabs the view as it would be painted and compares colours exactly. Blended edge pixels are
    // not counted, so callers ask whether a colour is absent or present and don't expect an exact
    // count.
    const QImage shown = window->view()->grab().toImage();
    int found = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) found += shown.pixelColor(x, y) == colour;
    return found;
}

// Ctrl+K, the card number in the field, Enter.
cards::CheckWindow* checkCard(MainWin* w, const QString& typed) {
    // Goes through the main window's shortcut, so the window under test is the one an operator
    // would get. It is looked up as a child of the main window, and a null result means that the
    // shortcut opened none.
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    auto* window = w->findChild<cards::CheckWindow*>();
    if (!window) return nullptr;
    // Replaces whatever an earlier check left in the field, so the helper can be called again on
    // an open window.
    window->field()->setText(typed);
    QTest::keyClick(window->field(), Qt::Key_Return);
    return window;
}

// These must match the painted colours to the last unit, as pixelsOf and the audience count
// compare for equality. A changed shade in the drawing code has to be changed here too.
const QColor kMarked(236, 96, 48);
const QColor kLit(255, 226, 90);

}  // namespace

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void dealing_data();
    void dealing();
    void columnsOfSeventyFive_data();
    void columnsOfSeventyFive();
    void everyCardOfASeriesIsSoundAndOwn_data();
    void everyCardOfASeriesIsSoundAndOwn();
    void checking_data();
    void checking();
    void seriesCodes_data();
    void seriesCodes();
    void seriesPageChangesTheSeriesOnlyWhenAsked();
    void patternsOfPlay_data();
    void patternsOfPlay();
    void patternFollowedEverywhere();
    void checksAnswerOnlyForIssuedCards_data();
    void checksAnswerOnlyForIssuedCards();
    void checkWindowShowsAPrintedCardOnceItCounts();
    void checkWindowFollowsTheDraw();
    void audienceSeesTheCheckedCardUntilTheNextDraw();
    void checkWindowRefusesNoCards_data();
    void checkWindowRefusesNoCards();
};

void TestCards::dealing_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("number");
    QTest::addColumn<cards::Card>("card");
    const QJsonArray dealt = golden().value("cards").toArray();
    QVERIFY(!dealt.isEmpty());
    for (const QJsonValue& row : dealt) {
        const QString series = row["series"].toString();
        const int number = row["number"].toInt();
        cards::Card card{};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) card[r][c] = row["cells"][r][c].toInt(-1);
        QTest::addRow("%s %d", qPrintable(series), number) << series << number << card;
    }
}

void TestCards::dealing() {
    // A card is dealt from its series and number alone, the same in every version of the program.
    QFETCH(QString, series);
    QFETCH(int, number);
    QFETCH(cards::Card, card);
    // The expected cards are literals, so any change in how a series and number become a card
    // fails here, even if the new cards were just as well formed. Cards already on paper depend on
    // this staying fixed.
    QCOMPARE(cards::deal(series, number), card);
}

void TestCards::columnsOfSeventyFive_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QJsonArray columns = golden().value("columns").toArray();
    QCOMPARE(columns.size(), cards::kColumns);
    for (int column = 0; column < columns.size(); ++column) {
        const QJsonValue row = columns[column];
        QTest::addRow("%s", qPrintable(row["letter"].toString()))
            << column << row["letter"].toString() << row["first"].toInt() << row["last"].toInt();
    }
}

void TestCards::columnsOfSeventyFive() {
    // A column of 75 numbers holds 15 in a row under its letter of BINGO, as the pages head it.
    QFETCH(int, column);
    QFETCH(QString, letter);
    QFETCH(int, first);
    QFETCH(int, last);
    QCOMPARE(QString(QChar(cards::letterOf(column))), letter);
    QCOMPARE(cards::firstOf(column), first);
    QCOMPARE(first + cards::kPerColumn - 1, last);
    QCOMPARE(cards::columnOf(first), column);
    QCOMPARE(cards::columnOf(last), column);
}

void TestCards::everyCardOfASeriesIsSoundAndOwn_data() {
    QTest::addColumn<QString>("series");
    QTest::newRow("K7QF") << "K7QF";
    // Sixteen characters is the longest code that seriesCodes accepts.
    QTest::newRow("longest") << "ZZZZZZZZZZZZZZZZ";
}

void TestCards::everyCardOfASeriesIsSoundAndOwn() {
    // Every card of a series holds distinct numbers, each in its column's range around FREE, and
    // no two of its 9999 cards are equal.
    QFETCH(QString, series);
    QSet<QByteArray> seen;
    for (int number = 1; number <= cards::kMaxCards; ++number) {
        // Numbering starts at 1 and includes kMaxCards itself; 0 is not a card.
        const cards::Card card = cards::deal(series, number);
        QSet<int> numbers;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column) {
                const int n = card[row][column];
                if (row == 2 && column == 2) {
                    // The centre holds 0, which is outside any column's range, so it is checked
                    // apart and kept out of the set of numbers.
                    QCOMPARE(n, 0);
                    continue;
                }
                // Column 0 holds 1 to 15, column 2 holds 31 to 45 and column 4 holds 61 to 75. For
                // column 2 the test reads n > 30 and n <= 45.
                QVERIFY2(n > column * 15 && n <= column * 15 + 15, qPrintable(QString::number(n)));
                numbers.insert(n);
            }
        // A repeated number would be swallowed by the set and leave fewer than the 24 cells around
        // FREE.
        QCOMPARE(numbers.size(), 24);
        seen.insert(key(card));
    }
    // An equal card would add no new key, so a full count proves all the cards of the series
    // different.
    QCOMPARE(seen.size(), cards::kMaxCards);
}

// Lines are numbered 0 to 4 for the rows from the top, 5 to 9 for the columns B to O, 10 for the
// diagonal from top left and 11 for the one from top right. bingoAfter counts draws from 1, with 0
// for no bingo.
void TestCards::checking_data() {
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("reach");
    QTest::addColumn<int>("bingoAfter");
    QTest::newRow("nothing drawn") << QList<int>{} << QList<int>{} << 0 << 0;
    QTest::newRow("others only") << QList<int>{1, 3, 4, 5, 6} << QList<int>{} << 0 << 0;
    // The 5 is not on the card but still counts as a draw, so the row's fifth number, 74, comes
    // with draw 6.
    QTest::newRow("top row") << QList<int>{5, 8, 18, 41, 59, 74} << QList<int>{0} << 0 << 6;
    QTest::newRow("row through FREE") << QList<int>{2, 17, 48, 73} << QList<int>{2} << 0 << 4;
    QTest::newRow("column B") << QList<int>{8, 7, 2, 13, 10} << QList<int>{5} << 0 << 5;
    QTest::newRow("column N through FREE") << QList<int>{41, 39, 38, 43} << QList<int>{7} << 0 << 4;
    QTest::newRow("column O") << QList<int>{74, 66, 73, 63, 72} << QList<int>{9} << 0 << 5;
    QTest::newRow("diagonal from top left")
        << QList<int>{8, 24, 58, 72} << QList<int>{10} << 0 << 4;
    QTest::newRow("diagonal from top right")
        << QList<int>{74, 50, 25, 10} << QList<int>{11} << 0 << 4;
    // Column N holds 41, 39, FREE, 38 and 43, so after three draws just 43 is missing.
    QTest::newRow("one reach") << QList<int>{41, 39, 38} << QList<int>{} << 1 << 0;
    // The diagonal 8, 24, FREE, 58 waits for 72, and the diagonal 74, 50, FREE, 25 waits for 10.
    QTest::newRow("two reaches") << QList<int>{8, 24, 58, 74, 50, 25} << QList<int>{} << 2 << 0;
    QTest::newRow("late claim") << QList<int>{41, 39, 38, 43, 1, 3, 4} << QList<int>{7} << 0 << 4;
    // Column N fills with draw 4. The top row, which shares 41 with it, fills with draw 8; both
    // lines are listed, in index order and not in the order they were filled, while bingoAfter
    // stays at 4.
    QTest::newRow("second line is not the first bingo")
        << QList<int>{41, 39, 38, 43, 8, 18, 59, 74} << QList<int>{0, 7} << 0 << 4;
    // Values that cannot be on a card mark nothing, and the drawn 0 does not disturb FREE, but
    // each still takes a place in the order: 43 is the eighth entry, so the bingo comes after 8.
    QTest::newRow("numbers beyond the card")
        << QList<int>{76, 0, -3, 9999, 41, 39, 38, 43} << QList<int>{7} << 0 << 8;
    QTest::newRow("everything") <<
        [] {
            QList<int> all;
            // Drawing downwards from 75, column O (74, 66, 73, 63, 72) is the first line to fill,
            // with 63, and 75 - 63 + 1 = 13. With all lines full there is no reach left.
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
    // No pattern is passed, so a single full line is enough here; the other patterns are covered
    // by patternsOfPlay.
    const cards::Check check = cards::check(kCard, drawn);
    QCOMPARE(check.lines, lines);
    QCOMPARE(check.bingo(), !lines.isEmpty());
    QCOMPARE(check.reach, reach);
    QCOMPARE(check.bingoAfter, bingoAfter);
    // Marks are compared cell by cell, so a drawn number is seen marked even when it belongs to no
    // full line, and no undrawn one is.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            QCOMPARE(check.marked[row][column],
                     kCard[row][column] == 0 || drawn.contains(kCard[row][column]));
}

// An empty kept value means that the code is refused.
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
    // A very long code must be refused like one of seventeen characters, not cut down to sixteen.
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
    // The capital of this letter is SS, two plain letters, so a check made only after turning to
    // capitals could let it in. The row expects the code as typed to be judged.
    QTest::newRow("sharp s") << "ß"
                             << "";
    // Full-width letters are refused here, although the card number field accepts full-width
    // digits.
    QTest::newRow("full-width") << "ＫＱ"
                                << "";
    QTest::newRow("line break") << "K7\nQF"
                                << "";
    // The null character is appended separately because inside a literal it would end the string
    // when converted to a QString.
    QTest::newRow("control") << QString("K7") + QChar(0) << "";
}

void TestCards::seriesCodes() {
    // A series code is one to 16 letters and digits, kept in capitals; anything else is refused and
    // leaves the code in use as it was.
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Fixture f;
    QCOMPARE(cards::seriesCode(typed), kept);
    // A known code is in use first, so a refusal can be told from a code that was stored as empty.
    cards::setSeries("OLD1");
    QCOMPARE(cards::setSeries(typed), !kept.isEmpty());
    QCOMPARE(cards::series(), kept.isEmpty() ? QString("OLD1") : kept);
    // Writes the raw text straight into the settings, past setSeries, as a hand-edited file might
    // hold it. series() must therefore apply the same rule when reading, and a bad stored value
    // reads as no series, not as OLD1.
    extras::store("cards/series", typed);
    QCOMPARE(cards::series(), kept);
}

void TestCards::seriesPageChangesTheSeriesOnlyWhenAsked() {
    // 拡張設定 → カード shows the series in use and how many were printed; a new series, or one
    // typed with the count printed elsewhere, is taken only after the question says yes, and a
    // bad code is refused with a word why.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::adoptSeries("K7QF", 120);
    hubOf(w).openSettings();
    QWidget* settings = hubOf(w).settingsWindow();
    auto* tabs = settings->findChild<QTabWidget*>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    QVERIFY(titles.contains("カード"));
    auto* inUse = settings->findChild<QLabel*>("seriesInUse");
    auto* note = settings->findChild<QLabel*>("seriesNote");
    auto* fresh = settings->findChild<QPushButton*>("newSeries");
    QCOMPARE(inUse->text(), QString("使っているシリーズ：K7QF\n"
                                    "印刷したカード 120 枚、スマートフォンに配ったカード 0 枚"));
    QCOMPARE(fresh->text(), QString("新しいシリーズにする..."));

    f.dialogs.answers = {1};
    fresh->click();
    QCOMPARE(
        f.dialogs.questions.last(),
        QString(
            "新しいシリーズにしますか？\nシリーズ K7QF で印刷したカードは確認できなくなります。"));
    QCOMPARE(cards::series(), QString("K7QF"));
    f.dialogs.answers = {0};
    fresh->click();
    const QString made = cards::series();
    QVERIFY(made != "K7QF" && made.size() == 4);
    QCOMPARE(cards::printedCount(made), 0);
    QCOMPARE(
        inUse->text(),
        QString("使っているシリーズ：%1\n印刷したカード 0 枚、スマートフォンに配ったカード 0 枚")
            .arg(made));

    auto* code = settings->findChild<QLineEdit*>("series");
    auto* count = settings->findChild<QSpinBox*>("printedCount");
    auto* adopt = settings->findChild<QPushButton*>("adoptSeries");
    code->setText("K9 X!");
    adopt->click();
    QVERIFY(note->text().contains("英字と数字"));
    code->setText(" k9x ");
    count->setValue(40);
    f.dialogs.answers = {1};
    adopt->click();
    QVERIFY(f.dialogs.questions.last().startsWith(
        "シリーズを K9X（印刷したカード 40 枚）にしますか？"));
    QCOMPARE(cards::series(), made);
    f.dialogs.answers = {0};
    adopt->click();
    QCOMPARE(cards::series(), QString("K9X"));
    QCOMPARE(cards::printedCount("K9X"), 40);
    QCOMPARE(cards::printedCount("K7QF"), 120);
    QCOMPARE(
        inUse->text(),
        QString(
            "使っているシリーズ：K9X\n印刷したカード 40 枚、スマートフォンに配ったカード 0 枚"));
}

void TestCards::patternsOfPlay_data() {
    QTest::addColumn<cards::Pattern>("pattern");
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QList<int>>("wanted");
    QTest::addColumn<int>("bingoAfter");
    using P = cards::Pattern;
    const QList<int> columnN{41, 39, 38, 43};
    const QList<int> diagonals{8, 24, 58, 72, 74, 50, 25};
    QList<int> everyNumber;
    for (const auto& row : kCard)
        for (const int number : row)
            if (number != 0) everyNumber << number;
    QTest::newRow("one line: nothing") << P::OneLine << QList<int>{8, 24} << ""
                                       << "まだビンゴもリーチもありません" << QList<int>{} << 0;
    QTest::newRow("one line: reach") << P::OneLine << QList<int>{41, 39, 38} << "リーチ"
                                     << "あと 1 個でビンゴ（43 が出れば）" << QList<int>{43} << 0;
    QTest::newRow("one line: bingo")
        << P::OneLine << columnN << "ビンゴ！"
        << "縦 N ― 4 番目の抽選でビンゴ（いまは 4 個抽選済み）" << QList<int>{} << 4;
    QTest::newRow("two lines: one is not enough")
        << P::TwoLines << columnN << ""
        << "まだビンゴもリーチもありません" << QList<int>{} << 0;
    QTest::newRow("two lines: reach") << P::TwoLines << columnN + QList<int>{2, 17, 48} << "リーチ"
                                      << "あと 1 個でビンゴ（73 が出れば）" << QList<int>{73} << 0;
    QTest::newRow("two lines: bingo")
        << P::TwoLines << columnN + QList<int>{2, 17, 48, 73, 1} << "ビンゴ！"
        << "横 3・縦 N ― 8 番目の抽選でビンゴ（いまは 9 個抽選済み）" << QList<int>{} << 8;
    QTest::newRow("two lines: one number, two lines")
        << P::TwoLines << QList<int>{41, 39, 38, 2, 17, 48, 73, 43} << "ビンゴ！"
        << "横 3・縦 N ― 8 番目の抽選でビンゴ（いまは 8 個抽選済み）" << QList<int>{} << 8;
    QTest::newRow("corners: nothing") << P::Corners << columnN + QList<int>{8, 74} << ""
                                      << "まだビンゴもリーチもありません" << QList<int>{} << 0;
    QTest::newRow("corners: reach") << P::Corners << QList<int>{8, 74, 10} << "リーチ"
                                    << "あと 1 個でビンゴ（72 が出れば）" << QList<int>{72} << 0;
    QTest::newRow("corners: bingo")
        << P::Corners << QList<int>{5, 8, 74, 10, 72, 6} << "ビンゴ！"
        << "四隅 ― 5 番目の抽選でビンゴ（いまは 6 個抽選済み）" << QList<int>{} << 5;
    QTest::newRow("x: one diagonal is not enough")
        << P::Cross << QList<int>{8, 24, 58, 72} << ""
        << "まだビンゴもリーチもありません" << QList<int>{} << 0;
    QTest::newRow("x: reach") << P::Cross << diagonals << "リーチ"
                              << "あと 1 個でビンゴ（10 が出れば）" << QList<int>{10} << 0;
    QTest::newRow("x: bingo") << P::Cross << diagonals + QList<int>{10} << "ビンゴ！"
                              << "斜め ＼・斜め ／ ― 8 番目の抽選でビンゴ（いまは 8 個抽選済み）"
                              << QList<int>{} << 8;
    QTest::newRow("whole: every line is not enough")
        << P::Whole << everyNumber.mid(0, 22) << ""
        << "まだビンゴもリーチもありません" << QList<int>{} << 0;
    QTest::newRow("whole: reach") << P::Whole << everyNumber.mid(1) << "リーチ"
                                  << "あと 1 個でビンゴ（8 が出れば）" << QList<int>{8} << 0;
    QTest::newRow("whole: bingo") << P::Whole << everyNumber + QList<int>{1, 3} << "ビンゴ！"
                                  << "全部 ― 24 番目の抽選でビンゴ（いまは 26 個抽選済み）"
                                  << QList<int>{} << 24;
}

void TestCards::patternsOfPlay() {
    // Under each pattern a card has its bingo when the whole of one of its shapes is drawn (FREE
    // marked), a reach when one number is missing from one, and the bingo came with the draw that
    // filled the first; only the filled shape's cells are lit.
    QFETCH(cards::Pattern, pattern);
    QFETCH(QList<int>, drawn);
    QFETCH(QString, headline);
    QFETCH(QString, detail);
    QFETCH(QList<int>, wanted);
    QFETCH(int, bingoAfter);
    const cards::Check check = cards::check(kCard, drawn, pattern);
    // The check keeps the draw the bingo came with, while the number drawn so far is passed
    // separately for the closing part of the text.
    const cards::Verdict verdict = cards::verdictOf(check, drawn.size());
    QCOMPARE(verdict.headline, headline);
    QCOMPARE(verdict.detail, detail);
    QCOMPARE(check.wanted, wanted);
    QCOMPARE(check.bingoAfter, bingoAfter);
    int lit = 0;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            lit += check.won[row][column];
            // A lit cell must also be marked, so no shape is lit through an undrawn number.
            QVERIFY(!check.won[row][column] || check.marked[row][column]);
        }
    // Cells are lit exactly when there is a bingo; a mere reach lights none.
    QCOMPARE(lit > 0, bingoAfter > 0);
    if (pattern == cards::Pattern::Corners && bingoAfter > 0) QCOMPARE(lit, 4);
}

void TestCards::patternFollowedEverywhere() {
    // The pattern chosen in 拡張設定 → カード → ビンゴの形 is the one the check window, the
    // command line and the phones' card follow.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    drawNumbers(f, w, {8, 74, 10, 72});
    cards::CheckWindow* window = checkCard(w, "1");
    QCOMPARE(window->headline()->text(), QString());
    QCOMPARE(window->shape()->text(), QString("ビンゴの形：1 列（たて・よこ・ななめ）"));
    hubOf(w).openSettings();
    auto* choice = hubOf(w).settingsWindow()->findChild<QComboBox*>("pattern");
    QCOMPARE(choice->currentText(), QString("1 列（たて・よこ・ななめ）"));
    QStringList names;
    for (int i = 0; i < choice->count(); ++i) names << choice->itemText(i);
    QCOMPARE(names, (QStringList{"1 列（たて・よこ・ななめ）", "2 列", "四隅", "X（ななめ 2 本）",
                                 "全部（カード全面）"}));
    choice->setCurrentIndex(2);
    emit choice->activated(2);
    QCOMPARE(cards::pattern(), cards::Pattern::Corners);
    QCOMPARE(window->shape()->text(), QString("ビンゴの形：四隅"));
    QCOMPARE(window->headline()->text(), QString("ビンゴ！"));
    QVERIFY(
        window->detail()->text().endsWith("四隅 ― 4 番目の抽選でビンゴ（いまは 4 個抽選済み）"));
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(cards::cardJob({"--check-card", "1", "--drawn", "8,74,10,72"}, outStream, errStream),
             0);
    QVERIFY(out.endsWith("ビンゴ！ 四隅 ― 4 番目の抽選でビンゴ（いまは 4 個抽選済み）\n"));
    const QJsonObject phone = QJsonDocument::fromJson(guests::cardJson("K7QF", 1)).object();
    QCOMPARE(phone["pattern"].toString(), QString("corners"));
    QCOMPARE(phone["lines"].toArray(),
             (QJsonArray{QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 4}, QJsonArray{4, 0},
                                    QJsonArray{4, 4}}}));
}

void TestCards::checksAnswerOnlyForIssuedCards_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unrecorded");  // the series given was never printed in this folder
    const QString counted = "[cards]\nseries=K7QF\nprinted\\K7QF=100\nprinted\\AB12=20\n";
    const QString fresh = "[cards]\nseries=K7QF\nprinted\\K7QF=0\n";
    const QString old = "[cards]\nseries=K7QF\n";
    const QString none = "";
    const QString inUse = "No. %1  シリーズ K7QF（使っているシリーズ）";
    const QString refused = "このカードは印刷されていません（シリーズ %1 で印刷したのは %2 枚）";
    QTest::newRow("the first printed") << counted << 1 << "" << 0 << inUse.arg("0001") << false;
    QTest::newRow("the last printed") << counted << 100 << "" << 0 << inUse.arg("0100") << false;
    QTest::newRow("one past the print")
        << counted << 101 << "" << 1 << refused.arg("K7QF").arg(100) << false;
    QTest::newRow("far past the print")
        << counted << 9999 << "" << 1 << refused.arg("K7QF").arg(100) << false;
    QTest::newRow("series in use named")
        << counted << 101 << "K7QF" << 1 << refused.arg("K7QF").arg(100) << false;
    QTest::newRow("another series printed")
        << counted << 20 << "ab12" << 0 << "No. 0020  シリーズ AB12" << false;
    QTest::newRow("past another series")
        << counted << 21 << "AB12" << 1 << refused.arg("AB12").arg(20) << false;
    QTest::newRow("a series with no record")
        << counted << 500 << "ZZ9" << 0 << "No. 0500  シリーズ ZZ9" << true;
    QTest::newRow("new series, none printed")
        << fresh << 1 << "" << 1 << refused.arg("K7QF").arg(0) << false;
    QTest::newRow("printed before counts were kept")
        << old << 9999 << "" << 0 << inUse.arg("9999") << false;
    QTest::newRow("the series in use, printed before counts were kept, named")
        << old << 9999 << "K7QF" << 0 << "No. 9999  シリーズ K7QF" << false;
    QTest::newRow("no series in use")
        << none << 1 << "" << 2
        << "使っているシリーズがありません。--series でシリーズ番号を指定してください。" << false;
    QTest::newRow("no series in use, one named")
        << none << 7 << "K7QF" << 0 << "No. 0007  シリーズ K7QF" << true;
}

void TestCards::checksAnswerOnlyForIssuedCards() {
    // A card is checked only when it was printed in its series (all 9999 of a series printed
    // before counts were kept): --check-card, the check window and the phones' card answer
    // 「このカードは印刷されていません」 for any other; without --series the series in use is
    // checked and named, and with none in use the command line says so; a series named that this
    // folder never printed is checked all the same, with one line saying so.
    QFETCH(QString, ini);
    QFETCH(int, card);
    QFETCH(QString, given);
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(bool, unrecorded);
    Fixture f;
    f.write("korimbo.ini", ini.toUtf8());
    QStringList arguments{"--check-card", QString::number(card), "--drawn", "41,39,38,43"};
    if (!given.isEmpty()) arguments << "--series" << given;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(cards::cardJob(arguments, outStream, errStream), status);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    if (status == 2) {
        QVERIFY2(err.contains(answer), qPrintable(err));
        QCOMPARE(err.count('\n'), 1);
        return;
    }
    QCOMPARE(lines.value(status == 0 ? 0 : 1), answer);
    const QString warning = QStringLiteral("シリーズ %1 の印刷は、このフォルダの記録にありません");
    QCOMPARE(lines.contains(warning.arg(cards::seriesCode(given))), unrecorded);
    QCOMPARE(lines.size(), (status == 0 ? 8 : 2) + int(unrecorded));
    const QString series = given.isEmpty() ? cards::series() : cards::seriesCode(given);
    const QJsonObject phone = QJsonDocument::fromJson(guests::cardJson(series, card)).object();
    QCOMPARE(phone["reason"].toString(), status == 0 ? QString() : QString("not-issued"));
    QCOMPARE(phone.contains("cells"), status == 0);
    if (!given.isEmpty()) return;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::CheckWindow* window = checkCard(w, QString::number(card));
    QCOMPARE(window->shownCard(), status == 0 ? card : 0);
    QCOMPARE(window->headline()->text(), status == 0 ? QString() : cards::notIssued());
}

void TestCards::checkWindowShowsAPrintedCardOnceItCounts() {
    // A card refused as not printed shows in the check window as soon as a print, or a series
    // typed in 拡張設定, makes it one, and only then may go on the audience screen; a confirmed
    // bingo is withdrawn when a number taken back ends it.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::adoptSeries("K7QF", 0);
    drawNumbers(f, w, {41, 39, 38, 43});
    QSignalSpy confirmed(&cards::confirmations(), &cards::Confirmations::confirmed);
    QSignalSpy withdrawn(&cards::confirmations(), &cards::Confirmations::withdrawn);
    cards::CheckWindow* window = checkCard(w, "1");
    QCOMPARE(window->headline()->text(), cards::notIssued());
    QCOMPARE(window->detail()->text(),
             QString("No. 0001（シリーズ K7QF）：シリーズ K7QF で印刷したのは 0 枚です。"));
    QCOMPARE(pixelsOf(window, Qt::black), 0);
    QCOMPARE(confirmed.size(), 0);
    QPushButton* onScreen = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "観客用画面に出す") onScreen = button;
    QVERIFY(onScreen && !onScreen->isEnabled());
    cards::adoptSeries("K7QF", 8);
    QCOMPARE(window->shownCard(), 1);
    QVERIFY(onScreen->isEnabled());
    QCOMPARE(window->headline()->text(), QString("ビンゴ！"));
    checkCard(w, "1");
    QCOMPARE(confirmed.size(), 1);
    QCOMPARE(confirmed[0][0].toString(), QString("No. 0001（シリーズ K7QF）"));
    gameOf(w).takeBackLast();
    QCOMPARE(window->headline()->text(), QString("リーチ"));
    QCOMPARE(withdrawn.size(), 1);
    QCOMPARE(withdrawn[0][0].toString(), QString("No. 0001（シリーズ K7QF）"));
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
             QString("No. 0001（シリーズ K7QF）：まだビンゴもリーチもありません"));
    QCOMPARE(pixelsOf(window, kLit), 0);
    drawNumbers(f, w, {41, 39, 38});
    QCOMPARE(window->headline()->text(), QString("リーチ"));
    QVERIFY(window->detail()->text().endsWith("あと 1 個でビンゴ（43 が出れば）"));
    QVERIFY(pixelsOf(window, kMarked) > 0);
    drawNumbers(f, w, {43, 1});
    QCOMPARE(window->headline()->text(), QString("ビンゴ！"));
    QVERIFY(
        window->detail()->text().endsWith("縦 N ― 4 番目の抽選でビンゴ（いまは 5 個抽選済み）"));
    QVERIFY(pixelsOf(window, kLit) > 0);
    QCOMPARE(checkCard(w, "２"), window);
    QCOMPARE(window->shownCard(), 2);
    QCOMPARE(window->detail()->text().left(8), QString("No. 0002"));
    emit w->newGame();
    QCOMPARE(window->detail()->text(),
             QString("No. 0002（シリーズ K7QF）：まだビンゴもリーチもありません"));
}

void TestCards::audienceSeesTheCheckedCardUntilTheNextDraw() {
    // A checked card goes on the audience screen only with 「観客用画面に出す」, which opens the
    // screen if it is closed; it shows there large with its bingo line lit and a large ビンゴ！
    // until 「画面から消す」 or the next draw. Enter in the number field only checks.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    audience::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    drawNumbers(f, w, {41, 39, 38, 43});
    // Looks the screen up anew at each call and gives -1 when it is closed. A result of 0
    // therefore means that the screen is open but shows none of the colour.
    const auto count = [w](const QColor& colour) {
        QWidget* screen = audience::openWindow(gameOf(w));
        if (!screen) return -1;
        // Lets pending layout and paint events run first, so the grab shows the state after the
        // last click or draw.
        QCoreApplication::processEvents();
        const QImage shown = screen->grab().toImage();
        int found = 0;
        // Samples every second pixel both ways, about a quarter of them, so 2000 hits stand for
        // some 8000 pixels on the screen.
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) found += shown.pixelColor(x, y) == colour;
        return found;
    };
    cards::CheckWindow* window = checkCard(w, "1");
    QTest::keyClick(window->field(), Qt::Key_Return);
    QVERIFY(!audience::openWindow(gameOf(w)));
    // Finds a button by its label, so a changed label has to be changed here as well.
    const auto button = [window](const QString& text) {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == text) return button;
        return static_cast<QPushButton*>(nullptr);
    };
    button("観客用画面に出す")->click();
    QVERIFY(audience::openWindow(gameOf(w)));
    const int litCells = count(kLit);
    QVERIFY2(litCells > 2000, qPrintable(QString::number(litCells)));
    QVERIFY(count(QColor(0xc8, 0x14, 0x28)) > 800);
    button("画面から消す")->click();
    // Being 0 and not -1, the count also shows that the button takes away the card but leaves the
    // screen open.
    QCOMPARE(count(kLit), 0);
    button("観客用画面に出す")->click();
    QVERIFY(count(kLit) > 2000);
    // 1 is not on the card, so its bingo still stands; the card leaves the screen because of the
    // draw itself.
    drawNumbers(f, w, {1});
    QCOMPARE(count(kLit), 0);
}

// A shown value of 0 means that no card may be on show.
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
    // Too large for any integer type, so a failed conversion must end in the refusal and not in
    // some wrapped number.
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
    // No printed count is given with the series, and cards of a series without a count can be
    // checked up to 9999, which the accepted rows need.
    cards::setSeries("K7QF");
    // A valid card is shown first, so a refused entry has to clear it. On an empty window the same
    // result would prove nothing.
    cards::CheckWindow* window = checkCard(w, "5");
    QCOMPARE(window->shownCard(), 5);
    checkCard(w, typed);
    QCOMPARE(window->shownCard(), shown);
    if (shown == 0) {
        QCOMPARE(window->detail()->text(), QString("カード番号は 1 から 9999 までの数字です。"));
        QCOMPARE(pixelsOf(window, Qt::black), 0);
    }
}

// Supplies a main function with the application object that widgets need. The class is declared in
// a source file, so its moc output has to be included below.
QTEST_MAIN(TestCards)
#include "test_cards.moc"
