#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include "cards/card.h"
#include "cards/commandline.h"
#include "cards/install.h"
#include "cards/printing.h"
#include "cards/series.h"
#include "cards/sheet.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

// The single space matters: the message comes back from the PDF as two words, and expectedWords
// splits it at the same place.
const QString kMessage = QStringLiteral("Lets BINGO たのしいビンゴ");

// What a reader of the PDF finds, word by word, for one card.
QStringList expectedWords(const QString& series, int number) {
    // The number is padded to four digits, so card 7 is expected as "0007". The words stand in the
    // order the PDF must give them, because the lists are compared item by item.
    QStringList words{"No.", QString::number(number).rightJustified(4, '0'), "シリーズ", series};
    // The band's letters are expected as five separate words, not as one "BINGO".
    words << "B"
          << "I"
          << "N"
          << "G"
          << "O";
    // The card is dealt again from series and number alone, so the comparison holds only while the
    // same pair gives the same card.
    const cards::Card card = cards::deal(series, number);
    // Numbers are expected row by row, left to right. A 0 in the dealt card is the free cell,
    // which is printed as FREE.
    for (const auto& row : card)
        for (const int n : row) words << (n == 0 ? QString("FREE") : QString::number(n));
    return words + kMessage.split(' ');
}

// What a poppler tool printed; nothing when it failed.
std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A tool that isn't installed, hangs past 60 seconds, crashes or exits with an error gives the
    // same empty result. A crash needs its own test because the exit code means nothing then.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfWords(const QString& path) {
    // With -raw the text comes in the order it was drawn rather than in a rebuilt page layout, and
    // "-" sends it to standard output. Splitting on runs of white space makes line and page breaks
    // irrelevant. A failed tool gives an empty list, which cannot equal the words of a card.
    return run("pdftotext", {"-raw", path, "-"})
        .value_or(QString())
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

int pdfPages(const QString& path) {
    const QString info = run("pdfinfo", {path}).value_or(QString());
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    // -1 stands for a failed tool or a missing page line, so it can't be taken for a real page
    // count.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The folder's file names: a failed or cancelled print must leave nothing there, not even a
// temporary file.
QStringList namesIn(const QString& folder) {
    // Hidden is needed to catch temporary files whose names start with a dot. Folders are left
    // out, and the names come sorted, so callers can compare with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Matches only the start of the text, because the print entry may have a reason added after its
// name. Gives null when no entry matches, and callers use the result unchecked.
QAction* entry(MainWin* w, const QString& start) {
    for (QAction* action : (&hubOf(w))->menu()->actions())
        if (action->text().startsWith(start)) return action;
    return nullptr;
}

// Asks for count cards into path through ゲーム → カードを印刷....
void askToPrint(Fixture& f, MainWin* w, std::optional<int> count, const QString& path) {
    // Both answers must be in place before the trigger, as the prompts come up during it. No count
    // stands for a cancelled number prompt, an empty path for a cancelled file prompt.
    f.dialogs.nextNumber = count;
    f.dialogs.nextSaveFile = path;
    entry(w, "カードを印刷")->trigger();
}

// What is at path, as lstat tells it: its kind, its links and its bytes, to see that nothing of
// it changed.
QString whatIsAt(const QString& path) {
    struct stat found {};
    // lstat describes a link itself instead of what it points to, so a link replaced by a regular
    // file shows up as a change of mode.
    if (::lstat(QFile::encodeName(path).constData(), &found) != 0) return "nothing";
    QFile file(path);
    // Only a regular file is opened. The kind is tested first because opening a pipe for reading
    // can block until something writes to it.
    const QByteArray bytes =
        S_ISREG(found.st_mode) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The mode is in octal, with the file kind in its upper digits: a plain file with rights 0644
    // reads "mode 100644". The bytes go in last, so a "%" in them isn't taken for a placeholder.
    return QString("mode %1 links %2 bytes %3")
        .arg(found.st_mode, 0, 8)
        .arg(found.st_nlink)
        .arg(QString::fromUtf8(bytes));
}

// Puts a thing of the given kind at the fixture's "target.pdf", with the file "outside.pdf"
// beside it for the links.
void makeTarget(Fixture& f, const QString& kind) {
    // A failed QVERIFY in here marks the test as failed but returns only from this helper, not
    // from the test that called it.
    const QByteArray target = QFile::encodeName(f.path("target.pdf"));
    f.write("outside.pdf", "the host's own file");
    if (kind == "fifo") QVERIFY(::mkfifo(target.constData(), 0600) == 0);
    if (kind == "symlink") QVERIFY(QFile::link(f.path("outside.pdf"), f.path("target.pdf")));
    // nowhere.pdf is never created, so the link exists while its target does not. A print that
    // followed the link would create that file.
    if (kind == "dangling symlink")
        QVERIFY(QFile::link(f.path("nowhere.pdf"), f.path("target.pdf")));
    // The system's link call is used because QFile::link makes symbolic links on Unix. Afterwards
    // both names have a link count of 2.
    if (kind == "hard link")
        QVERIFY(::link(QFile::encodeName(f.path("outside.pdf")).constData(), target.constData()) ==
                0);
    if (kind == "folder") f.makeFolder("target.pdf");
    // The null device's twin; without the right to make one, the null device itself.
    if (kind == "device" && ::mknod(target.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QVERIFY(QFile::link("/dev/null", f.path("target.pdf")));
}

}  // namespace

class TestCardSheets : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs functions by name: the one ending in _data fills a table, and its partner then
    // runs once per row.
    void pdfHoldsTheDealtCards_data();
    void pdfHoldsTheDealtCards();
    void pageLooksLikeFourCards();
    void printingFromTheMenu();
    void longPrintShowsProgressAndTheGameGoesOn();
    void cancelledPrintLeavesNothing();
    void refusedPrints_data();
    void refusedPrints();
    void otherHighestNumberSaysWhy();
    void commandLine_data();
    void commandLine();
    void printsOnlyToAFileOfItsOwn_data();
    void printsOnlyToAFileOfItsOwn();
    void printsAreRecorded_data();
    void printsAreRecorded();
};

void TestCardSheets::pdfHoldsTheDealtCards_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("count");
    // Four cards fit a page and a started page counts whole: 1 card needs 1 page, 9 cards need 3
    // and 12 cards also need 3.
    QTest::addColumn<int>("pages");
    QTest::newRow("one card") << "K7QF" << 1 << 1;
    QTest::newRow("a page and a bit") << "ABCDEFGHJKMNPQRT" << 9 << 3;
    QTest::newRow("full pages") << "XQ" << 12 << 3;
}

void TestCardSheets::pdfHoldsTheDealtCards() {
    // The PDF holds, as text, every card the dealer gives, four to an A4 page, each with its
    // number, series and the opening message.
    QFETCH(QString, series);
    QFETCH(int, count);
    QFETCH(int, pages);
    Fixture f;
    const QString path = f.path("cards.pdf");
    // writeSheets returns the error text, so an empty string means the file was written.
    QCOMPARE(cards::writeSheets(path, series, kMessage, count), QString());
    QStringList expected;
    // Card numbers start at 1 and run up to count without a gap.
    for (int number = 1; number <= count; ++number) expected += expectedWords(series, number);
    // Comparing the whole lists also catches extra words, a missing card and cards in the wrong
    // order.
    QCOMPARE(pdfWords(path), expected);
    QCOMPARE(pdfPages(path), pages);
    // 595 by 842 points is A4 upright, at 72 points to the inch.
    QVERIFY(run("pdfinfo", {path}).value_or(QString()).contains("595 x 842 pts (A4)"));
}

void TestCardSheets::pageLooksLikeFourCards() {
    // A rendered page shows four cards, each under its dark B I N G O band, with white paper
    // along the cut lines between them.
    Fixture f;
    const QString path = f.path("cards.pdf");
    QCOMPARE(cards::writeSheets(path, "K7QF", kMessage, 4), QString());
    // With -singlefile the tool adds only ".png" to the given name and no page number, so the
    // image is page.png.
    QVERIFY(run("pdftoppm", {"-r", "40", "-png", "-singlefile", path, f.path("page")}));
    const QImage page(f.path("page.png"));
    // At 40 dots per inch, 595 / 72 * 40 is about 330.6 and 842 / 72 * 40 about 467.8, which round
    // up to 331 by 468.
    QCOMPARE(page.size(), QSize(331, 468));
    // Takes places as fractions of the page, so the probes don't depend on its pixel size. Dark
    // means a grey value below 80 out of 255.
    const auto dark = [&](double x, double y) {
        return qGray(page.pixel(int(x * page.width()), int(y * page.height()))) < 80;
    };
    // Each pair is the top left corner of one quarter of the page, where one card lies.
    for (const double left : {0.0, 0.5})
        for (const double top : {0.0, 0.5}) {
            // The first two probes hit the band near its left end and halfway across the card; the
            // third lies above it and must not be dark. For the top left card they fall on pixels
            // (23, 49), (82, 49) and (82, 9).
            QVERIFY(dark(left + 0.07, top + 0.105));
            QVERIFY(dark(left + 0.25, top + 0.105));
            QVERIFY(!dark(left + 0.25, top + 0.02));
        }
    // Walks down column 168, just right of the middle, testing every fourth row for near white.
    // Rows near the top and bottom edges and within 20 of the middle row 234 are exempt, which
    // leaves rows 32 to 212 and 256 to 436.
    for (int y = 0; y < page.height(); y += 4)
        QVERIFY(qGray(page.pixel(page.width() / 2 + 3, y)) > 200 || y < 30 || y > 438 ||
                qAbs(y - page.height() / 2) < 20);
}

void TestCardSheets::printingFromTheMenu() {
    // ゲーム → カードを印刷... asks how many and where, makes the series code at the first print,
    // writes the PDF on the clock with the opening message, records how many, and says where it
    // went.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    // The opening message is set on the window before printing, and the words read back below must
    // end with it for each card.
    w->terop = kMessage;
    QCOMPARE(cards::series(), QString());
    // The path has no ending on purpose: the file is looked for below as cards.pdf, so the print
    // has to add ".pdf".
    askToPrint(f, w, 6, f.path("cards"));
    QCOMPARE(f.dialogs.prompts.size(), 2);
    QVERIFY(f.dialogs.prompts[0].contains("1〜9999"));
    QVERIFY(f.dialogs.prompts[1].endsWith(".pdf"));
    // Nothing is on disk yet, because the writing waits for the clock to advance.
    QVERIFY(!QFile::exists(f.path("cards.pdf")));
    f.advance(10);
    const QString series = cards::series();
    QCOMPARE(series.size(), 4);
    QCOMPARE(pdfWords(f.path("cards.pdf")),
             expectedWords(series, 1) + expectedWords(series, 2) + expectedWords(series, 3) +
                 expectedWords(series, 4) + expectedWords(series, 5) + expectedWords(series, 6));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].contains("カード 6 枚"));
    QVERIFY(f.dialogs.messages[0].contains(series));
    QCOMPARE(cards::printedCount(series), 6);
    // A second print starts again at card 1 of the same series. The recorded count stays 6, the
    // larger of 6 and 1, because those six cards may still be in players' hands.
    askToPrint(f, w, 1, f.path("again.pdf"));
    f.advance(10);
    QCOMPARE(cards::series(), series);
    QCOMPARE(cards::printedCount(series), 6);
    QCOMPARE(pdfWords(f.path("again.pdf")), expectedWords(series, 1));
    // With nowhere to record it, a print is not made.
    QVERIFY(QFile::remove(f.path("korimbo.ini")) && QDir(f.path("")).mkdir("korimbo.ini"));
    // korimbo.ini is now a folder, so the record can't be written, and the PDF must not appear
    // either.
    askToPrint(f, w, 2, f.path("unrecorded.pdf"));
    f.advance(10);
    QVERIFY(f.dialogs.messages.last().contains("記録できないため、\n印刷を取り消しました"));
    QVERIFY(!QFile::exists(f.path("unrecorded.pdf")));
}

void TestCardSheets::longPrintShowsProgressAndTheGameGoesOn() {
    // A print of hundreds of cards shows its progress and is written a page at a time, while the
    // game draws its numbers; a second print waits for the first.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    askToPrint(f, w, 800, f.path("many.pdf"));
    // The job is looked up by its game; null means that no print is running there.
    cards::PrintJob* job = cards::PrintJob::running(&gameOf(w));
    QVERIFY(job);
    QVERIFY(job->progress()->isVisible());
    w->sousa[2] = 3;
    // Sets up the draw so that 17 comes out; it is started while the print still has pages to
    // write.
    scriptDraw(f, 17, 1, 2, 3);
    w->startBtn->click();
    f.advance(150);
    QCOMPARE(drawnNumbers(w), QStringList{"17"});
    // Strictly between 0 and 800 shows that the draw ended in the middle of the print, not before
    // or after it.
    QVERIFY(job->progress()->value() > 0);
    QVERIFY(job->progress()->value() < 800);
    // The second request is turned down at once, without the clock moving, and its message is the
    // only one so far.
    askToPrint(f, w, 5, f.path("meanwhile.pdf"));
    QCOMPARE(f.dialogs.messages, QStringList{"カードを印刷しているところです。"});
    f.advance(1000);
    // Asks for the running job again instead of using the earlier pointer, which may not outlive
    // the print.
    QVERIFY(!cards::PrintJob::running(&gameOf(w)));
    // 800 cards at four to a page make 200 pages.
    QCOMPARE(pdfPages(f.path("many.pdf")), 200);
    // The exact list shows that meanwhile.pdf was never made and that no temporary file is left.
    QCOMPARE(namesIn(f.path("")), (QStringList{"korimbo.ini", "many.pdf"}));
}

void TestCardSheets::cancelledPrintLeavesNothing() {
    // Cancelling a print halfway, or closing the window under it, leaves no file behind.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    askToPrint(f, w, 800, f.path("many.pdf"));
    // Advances only a little, so that the print is under way but not done when it is cancelled.
    f.advance(30);
    // The progress dialog's one push button is its cancel button.
    cards::PrintJob::running(&gameOf(w))->progress()->findChild<QPushButton*>()->click();
    QVERIFY(!cards::PrintJob::running(&gameOf(w)));
    // The job is already gone; running the clock on shows that no leftover step writes the file
    // later.
    f.advance(1000);
    QCOMPARE(namesIn(f.path("")), QStringList{"korimbo.ini"});
    QVERIFY(f.dialogs.messages.last().contains("取り消しました"));
    askToPrint(f, w, 800, f.path("many.pdf"));
    f.advance(30);
    f.closeMainWin();
    // The filter matches ".pdf" anywhere in a name, so a temporary name such as many.pdf.x would
    // be caught too.
    QCOMPARE(namesIn(f.path("")).filter(".pdf"), QStringList());
}

void TestCardSheets::refusedPrints_data() {
    QTest::addColumn<std::optional<int>>("count");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString fine = "cards.pdf";
    // The empty optional is spelled with its full type because the value must match the column's
    // type exactly.
    QTest::newRow("cancelled count") << std::optional<int>() << fine << "";
    QTest::newRow("cancelled path") << std::optional<int>(5) << ""
                                    << "";
    QTest::newRow("none") << std::optional<int>(0) << fine << "1 から 9999 まで";
    QTest::newRow("too many") << std::optional<int>(10000) << fine << "1 から 9999 まで";
    QTest::newRow("negative") << std::optional<int>(-1) << fine << "1 から 9999 まで";
    QTest::newRow("huge") << std::optional<int>(INT_MAX) << fine << "1 から 9999 まで";
    // def.txt is a regular file, so no path can lead through it, whatever rights the test runs
    // with.
    QTest::newRow("folder is a file") << std::optional<int>(5) << "def.txt/cards.pdf"
                                      << "書き込めません";
    QTest::newRow("no such folder") << std::optional<int>(5) << "nowhere/cards.pdf"
                                    << "書き込めません";
}

void TestCardSheets::refusedPrints() {
    // A count outside 1 to 9999 or a place that cannot be written is refused with a clear word
    // and leaves nothing behind; a cancelled prompt does nothing at all.
    QFETCH(std::optional<int>, count);
    QFETCH(QString, path);
    QFETCH(QString, message);
    Fixture f;
    // Puts def.txt in the folder, which the "folder is a file" row needs and the final listing
    // expects.
    f.writeDef(defFile());
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    cards::setSeries("K7QF");
    // An empty path is passed on as it is, since f.path would turn it into the fixture's folder
    // instead of a cancelled prompt.
    askToPrint(f, w, count, path.isEmpty() ? QString() : f.path(path));
    f.advance(100);
    // An empty message needs its own branch: contains is true for an empty string, so it would not
    // show that nothing was said.
    if (message.isEmpty())
        QCOMPARE(f.dialogs.messages, QStringList());
    else
        QVERIFY2(f.dialogs.messages.value(0).contains(message),
                 qPrintable(f.dialogs.messages.join('|')));
    QCOMPARE(namesIn(f.path("")), (QStringList{"def.txt", "korimbo.ini"}));
    QVERIFY(!cards::PrintJob::running(&gameOf(w)));
}

void TestCardSheets::otherHighestNumberSaysWhy() {
    // With a highest number other than 75 the entries say why in one line, and neither prints
    // nor opens a check.
    Fixture f;
    MainWin* w = f.open();
    cards::install(gameOf(w), hubOf(w));
    w->max = 90;
    // Emitting the signal by hand stands in for opening the menu, the moment at which the entries
    // take up the new highest number.
    emit(&hubOf(w))->menu()->aboutToShow();
    // The same action is checked again after the number goes back to 75, so its text must be
    // changed in place and not by making a new entry.
    QAction* print = entry(w, "カードを印刷");
    QCOMPARE(print->text(),
             QString("カードを印刷...（カードは出現最大数 75 のゲーム用です。いまは 90 です）"));
    QVERIFY(!print->isEnabled());
    QCOMPARE(entry(w, "カードを確認")->shortcut(), QKeySequence("Ctrl+K"));
    // The shortcut reaches the check without opening the menu, so the refusal has to come from the
    // action as well as from the greyed entry.
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(f.dialogs.messages,
             QStringList{"カードは出現最大数 75 のゲーム用です。いまは 90 です。"});
    w->max = 75;
    emit(&hubOf(w))->menu()->aboutToShow();
    QCOMPARE(print->text(), QString("カードを印刷..."));
    QVERIFY(print->isEnabled());
}

void TestCardSheets::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString usage = "使い方";
    QTest::newRow("print") << QStringList{"--print-cards", "3", "@/c.pdf", "--series", "k7qf"} << 0
                           << "カード 3 枚（シリーズ K7QF）"
                           << "";
    QTest::newRow("check bingo") << QStringList{"--check-card", "1",       "--series",
                                                "K7QF",         "--drawn", "41,39,38,43,8,1"}
                                 << 0
                                 << "No. 0001  シリーズ K7QF\n"
                                    "シリーズ K7QF の印刷は、このフォルダの記録にありません\n"
                                    "     B      I      N      G      O\n"
                                    "    [8]     18   [41]     59     74\n"
                                    "      7     24   [39]     50     66\n"
                                    "      2     17 [FREE]     48     73\n"
                                    "     13     25   [38]     58     63\n"
                                    "     10     20   [43]     49     72\n"
                                    "ビンゴ！ 縦 N ― 4 番目の抽選でビンゴ（いまは 6 個抽選済み）\n"
                                 << "";
    QTest::newRow("print in a folder")
        << QStringList{"--folder", "@", "--print-cards", "3", "@/c.pdf", "--folder=@"} << 0
        << "カード 3 枚"
        << "";
    QTest::newRow("check reach") << QStringList{"--check-card", "0001",     "--drawn",
                                                "41,39,38",     "--series", "K7QF"}
                                 << 0 << "リーチ あと 1 個でビンゴ（43 が出れば）"
                                 << "";
    QTest::newRow("check nothing drawn")
        << QStringList{"--check-card", "1", "--series", "K7QF", "--drawn", ""} << 0
        << "まだビンゴもリーチもありません"
        << "";
    QTest::newRow("check a pattern given")
        << QStringList{"--check-card", "1",          "--series",  "K7QF",
                       "--drawn",      "8,74,10,72", "--pattern", "corners"}
        << 0 << "ビンゴ！ 四隅 ― 4 番目の抽選でビンゴ（いまは 4 個抽選済み）"
        << "";
    QTest::newRow("check a pattern unknown")
        << QStringList{"--check-card", "1", "--series", "K7QF", "--drawn", "8", "--pattern", "L"}
        << 2 << ""
        << "ビンゴの形は line, two-lines, corners, x, whole のどれかです：L";
    QTest::newRow("no arguments") << QStringList{"--print-cards"} << 2 << "" << usage;
    QTest::newRow("count 0") << QStringList{"--print-cards", "0", "@/c.pdf"} << 2 << ""
                             << "枚数";
    QTest::newRow("count 10000") << QStringList{"--print-cards", "10000", "@/c.pdf"} << 2 << ""
                                 << "枚数";
    QTest::newRow("count text") << QStringList{"--print-cards", "many", "@/c.pdf"} << 2 << ""
                                << "枚数";
    QTest::newRow("bad series") << QStringList{"--print-cards", "2", "@/c.pdf", "--series", "K-7"}
                                << 2 << ""
                                << "シリーズ番号";
    QTest::newRow("long series") << QStringList{"--print-cards", "2", "@/c.pdf", "--series",
                                                QString(5000, 'A')}
                                 << 2 << ""
                                 << "シリーズ番号";
    QTest::newRow("unknown option")
        << QStringList{"--print-cards", "2", "@/c.pdf", "--colour", "x"} << 2 << ""
        << "知らない引数";
    QTest::newRow("missing value")
        << QStringList{"--print-cards", "2", "@/c.pdf", "--series"} << 2 << ""
        << "値がありません";
    QTest::newRow("unwritable") << QStringList{"--print-cards", "2", "@/def.txt/c.pdf"} << 1 << ""
                                << "書き込めません";
    QTest::newRow("card -1") << QStringList{"--check-card", "-1",      "--series",
                                            "K7QF",         "--drawn", "1"}
                             << 2 << ""
                             << "カード番号";
    QTest::newRow("card huge") << QStringList{"--check-card", "99999999999999999999",
                                              "--series",     "K7QF",
                                              "--drawn",      "1"}
                               << 2 << ""
                               << "カード番号";
    QTest::newRow("check without series")
        << QStringList{"--check-card", "5", "--drawn", "1"} << 2 << ""
        << "--series";
    QTest::newRow("check without drawn")
        << QStringList{"--check-card", "5", "--series", "K7QF"} << 2 << ""
        << "--drawn";
    QTest::newRow("drawn 76") << QStringList{"--check-card", "5",       "--series",
                                             "K7QF",         "--drawn", "12,76"}
                              << 2 << ""
                              << "1 から 75";
    QTest::newRow("drawn text") << QStringList{"--check-card", "5",       "--series",
                                               "K7QF",         "--drawn", "12,x"}
                                << 2 << ""
                                << "1 から 75";
    QTest::newRow("drawn twice") << QStringList{"--check-card", "5",       "--series",
                                                "K7QF",         "--drawn", "12,5,12"}
                                 << 2 << ""
                                 << "二度";
}

void TestCardSheets::commandLine() {
    // The command line prints cards or checks one without a window: 0 when done, 1 when the file
    // cannot be written, 2 with one line on stderr for bad arguments.
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Fixture f;
    f.writeDef(defFile());
    // Replaces "@" inside longer arguments too, as in "@/c.pdf" and "--folder=@".
    for (QString& argument : arguments) argument.replace("@", f.dir.path());
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    QCOMPARE(cards::cardJob(arguments, outStream, errStream), status);
    QVERIFY2(outText.contains(out), qPrintable(outText));
    // An empty err demands a silent stderr. That has to be compared outright, as each string
    // contains the empty one.
    if (err.isEmpty()) {
        QCOMPARE(errText, QString());
    } else {
        QVERIFY2(errText.contains(err), qPrintable(errText));
        QCOMPARE(errText.count('\n'), 1);
    }
    // The file must exist exactly when a print succeeded: a refused print leaves none, and neither
    // does a card check that succeeds.
    QCOMPARE(QFile::exists(f.path("c.pdf")), status == 0 && arguments.contains("--print-cards"));
    // One name with ".pdf" when c.pdf exists and none otherwise, so a temporary file beside it
    // fails the test.
    QCOMPARE(namesIn(f.path("")).filter(".pdf").size(), int(QFile::exists(f.path("c.pdf"))));
}

void TestCardSheets::printsOnlyToAFileOfItsOwn_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromTheMenu");
    QTest::addColumn<QString>("why");
    for (const QString kind :
         {"fifo", "symlink", "dangling symlink", "hard link", "folder", "device"}) {
        const QString why = kind == "hard link" ? "ハードリンクでほかの名前も持つファイルのため"
                                                : "通常のファイルではないため";
        QTest::addRow("%s, command line", qPrintable(kind)) << kind << false << why;
        QTest::addRow("%s, menu", qPrintable(kind)) << kind << true << why;
    }
}

void TestCardSheets::printsOnlyToAFileOfItsOwn() {
    // Cards go to a new name or a regular file with no other name; a pipe, a device, a folder, a
    // link or a hard-linked file is refused in one line that says which it is, and left exactly
    // as it was.
    QFETCH(QString, kind);
    QFETCH(bool, fromTheMenu);
    QFETCH(QString, why);
    Fixture f;
    makeTarget(f, kind);
    const QString before = whatIsAt(f.path("target.pdf"));
    const QString outside = whatIsAt(f.path("outside.pdf"));
    QString said;
    if (fromTheMenu) {
        MainWin* w = f.open();
        cards::install(gameOf(w), hubOf(w));
        cards::setSeries("K7QF");
        askToPrint(f, w, 2, f.path("target.pdf"));
        f.advance(100);
        QVERIFY(!cards::PrintJob::running(&gameOf(w)));
        said = f.dialogs.messages.join('|');
    } else {
        QString outText;
        QTextStream outStream(&outText);
        QTextStream errStream(&said);
        QCOMPARE(cards::cardJob({"--print-cards", "2", f.path("target.pdf")}, outStream, errStream),
                 1);
        QCOMPARE(outText, QString());
        QCOMPARE(said.count('\n'), 1);
    }
    QVERIFY2(said.contains("は" + why + "書き込めません"), qPrintable(said));
    QCOMPARE(whatIsAt(f.path("target.pdf")), before);
    QCOMPARE(whatIsAt(f.path("outside.pdf")), outside);
    QCOMPARE(namesIn(f.path("")).filter(QRegularExpression("^target\\.pdf\\.")), QStringList());
}

void TestCardSheets::printsAreRecorded_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // "made" in this column and the next stands for a newly made series code, which can't be known
    // beforehand.
    QTest::addColumn<QString>("inUse");
    // A list of code=count pairs parted by spaces, where "none" means that the series has no
    // recorded count.
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The doubled backslash is a single one in the file, where it parts the key's group from the
    // series code.
    const QByteArray counted = "[cards]\nseries=K7QF\nprinted\\K7QF=20\n";
    const QByteArray old = "[cards]\nseries=K7QF\n";
    const QStringList print{"--print-cards", "8", "@/c.pdf"};
    const QStringList printAB12 = print + QStringList{"--series", "ab12"};
    const QStringList unwritable{"--print-cards", "30", "@/def.txt/c.pdf"};
    const QString written = "カード 8 枚";
    QTest::newRow("the first print makes the series in use") << QByteArray() << print << 0 << "made"
                                                             << "made=8" << written << "";
    QTest::newRow("a smaller print keeps the larger count") << counted << print << 0 << "K7QF"
                                                            << "K7QF=20" << written << "";
    QTest::newRow("a larger print raises it")
        << counted << QStringList{"--print-cards", "30", "@/c.pdf"} << 0 << "K7QF"
        << "K7QF=30"
        << "カード 30 枚"
        << "";
    // A series in use without a count must stay without one. Recording 8 would wrongly suggest
    // that earlier cards above number 8 were never printed.
    QTest::newRow("a series printed before counts stays whole") << old << print << 0 << "K7QF"
                                                                << "K7QF=none" << written << "";
    QTest::newRow("the first series named becomes the series in use")
        << QByteArray() << printAB12 << 0 << "AB12"
        << "AB12=8" << written << "";
    // The expected text starts with "シリーズ", which also tells the test to expect two lines of
    // output instead of one.
    QTest::newRow("another series is recorded and the one in use stays")
        << counted << printAB12 << 0 << "K7QF"
        << "K7QF=20 AB12=8"
        << "シリーズ AB12 の印刷を記録しました。使っているシリーズは K7QF のままです。"
        << "";
    QTest::newRow("a print that fails is not recorded") << counted << unwritable << 1 << "K7QF"
                                                        << "K7QF=20"
                                                        << ""
                                                        << "書き込めません";
    QTest::newRow("a first print that fails makes no series")
        << QByteArray() << unwritable << 1 << ""
        << ""
        << ""
        << "書き込めません";
    // "unwritable" is a mark for the test, not the file's content: a folder is put in the place of
    // korimbo.ini.
    QTest::newRow("a print that cannot be recorded is not made")
        << QByteArray("unwritable") << print << 1 << ""
        << ""
        << ""
        << "記録できないため";
    // A named series is already known to the user, so the cards are still printed with status 0
    // and the missing record is only reported on stderr.
    QTest::newRow("unless its series is named") << QByteArray("unwritable") << printAB12 << 0 << ""
                                                << "" << written << "記録できませんでした";
}

void TestCardSheets::printsAreRecorded() {
    // Every print records its series and count in korimbo.ini (the largest print of a series is
    // kept), and the first series printed becomes the series in use; a print of another series
    // says that the one in use stays. A print that fails is not recorded, and one that cannot be
    // recorded is not made unless its series was named.
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, inUse);
    QFETCH(QString, counts);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Fixture f;
    f.writeDef(defFile());
    // A folder in the place of the file makes it as unwritable as a read-only folder would.
    if (ini == "unwritable")
        QVERIFY(QDir(f.path("")).mkdir("korimbo.ini"));
    else if (!ini.isEmpty())
        f.write("korimbo.ini", ini);
    for (QString& argument : arguments) argument.replace("@", f.dir.path());
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    QCOMPARE(cards::cardJob(arguments, outStream, errStream), status);
    QVERIFY2(outText.contains(out), qPrintable(outText));
    // No output has no line ends, a plain print has one, and a print of a series other than the
    // one in use has two, 1 + 1.
    QCOMPARE(outText.count('\n'), outText.isEmpty() ? 0 : 1 + int(out.startsWith("シリーズ")));
    QVERIFY2(errText.contains(err), qPrintable(errText));
    QCOMPARE(errText.count('\n'), err.isEmpty() ? 0 : 1);
    QCOMPARE(QFile::exists(f.path("c.pdf")), status == 0);
    // Read only after the job, since the job may have made or chosen the series.
    const QString series = cards::series();
    // A made code differs from run to run, so only its length of four is checked.
    if (inUse == "made")
        QCOMPARE(series.size(), 4);
    else
        QCOMPARE(series, inUse);
    // Each pair is a copy that can be edited: "made=8" becomes the real code followed by "=8"
    // before it is compared. An empty column gives no pairs and so no checks.
    for (QString count : counts.split(' ', Qt::SkipEmptyParts)) {
        count.replace("made", series);
        const QString code = count.section('=', 0, 0);
        // Asking printCounted first keeps a series without a record apart from one whose count is
        // a number.
        const QString found =
            cards::printCounted(code) ? QString::number(cards::printedCount(code)) : "none";
        QCOMPARE(code + "=" + found, count);
    }
}

// Supplies main, which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file; without it the class's
// meta-object code would be missing when linking.
QTEST_MAIN(TestCardSheets)
#include "test_cardsheets.moc"
