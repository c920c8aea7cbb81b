#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <numeric>

#include "cards/checkwindow.h"
#include "cards/install.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "journal/gamefile.h"
#include "journal/historywindow.h"
#include "journal/previous.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"
#include "tests/support/journal.h"
#include "tests/support/prizes.h"
#include "tests/support/spin.h"

namespace {

const QString kTakeBack = QStringLiteral("最後の番号を取り消す");
const QString kGoBack = QStringLiteral("直前のゲームに戻す");

// The board as a repaint draws it (a settle draws the discs over the ones already there).
QImage repainted(MainWin* w) {
    w->result->refresh();
    return w->result->surface().copy();
}

// The number check on a cleared board.
QImage numberCheck(MainWin* w) {
    w->cls();
    w->kakuBtn->click();
    const QImage check = w->result->surface().copy();
    w->result->refresh();
    return check;
}

// What the operator sees of a game: the history with its colours, the marks, the stock, the
// ball and the board.
struct Seen {
    std::vector<QStringList> history;
    std::vector<int> marks;
    std::vector<QStringList> stock;
    QString ball;
    QColor ballColour;
    QString caption;
    QImage board;

    explicit Seen(MainWin* w)
        : history(w->clist->rows()),
          stock(w->klist->rows()),
          ball(w->no->text()),
          ballColour(w->back->fillColor()),
          caption(w->startBtn->text()),
          board(repainted(w)) {
        for (int i = 0; i < w->max; ++i)
            if (w->p[i]) marks.push_back(i + 1);
    }
    bool operator==(const Seen&) const = default;
};

// 設定(初期化) pressed in the settings window, as the operator opens it.
void resetGame(MainWin* w) {
    w->setBtn->click();
    defWin()->PushButton1_Action();
}

// A game with two prizes on the shelf and a stop count of 3.
void prepareGame(Fixture& f, int max = 75) {
    f.writeDef(defFile({{1, QString::number(max)}, {11, "3"}}));
    f.makePicture("item/ビール_3.jpg", 280, 200, Qt::yellow);
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
}

void drawPrize(Fixture& f, MainWin* w, int row) {
    scriptPrizeDraw(f, row);
    w->sentakuBtn->click();
    f.advance(4000);
}

// Five numbers and both pieces of ワイン, the last of which empties its row.
void playFiveAndTwo(Fixture& f, MainWin* w) {
    for (int draw = 0; draw < 5; ++draw) pressStart(f, w);
    drawPrize(f, w, 1);
    drawPrize(f, w, 1);
}

QByteArray gameFile(int max, std::initializer_list<int> numbers, const QByteArray& more = {}) {
    QByteArray file = "Korimbo ゲーム記録\n最大 " + QByteArray::number(max) + "\n";
    for (int number : numbers)
        file += "番号 " + QByteArray::number(number) + " 14 28 42 2026-12-18T19:00:00\n";
    return file + more;
}

// Rows of a CSV file read by the rules of RFC 4180: fields in double quotes may hold commas,
// line breaks and doubled quotes; rows end with CRLF.
std::vector<QStringList> parseCsv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.push_back(row << field);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty()) rows.push_back(row << field);
    return rows;
}

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void resumeGivesBackTheGame_data();
    void resumeGivesBackTheGame();
    void newGameKeepsTheOldOneAside();
    void hostileGameFile_data();
    void hostileGameFile();
    void takeBackEnabled_data();
    void takeBackEnabled();
    void takenBackNumberCanComeAgain();
    void previousGameComesBack();
    void autosaveSwitch();
    void historyAt9999();
    void recordReadsBackInACsvParser();
    void wallClockSetForwardAndBack();
    void oldGameIsNeverLost_data();
    void oldGameIsNeverLost();
    void newestKeptGameIsOffered_data();
    void newestKeptGameIsOffered();
    void gameNumbersOnlyGrow_data();
    void gameNumbersOnlyGrow();
    void recordIsNeverWrittenThroughAHardLink();
    void failureMessagesLeaveTheGameWorking_data();
    void failureMessagesLeaveTheGameWorking();
    void recordSaysWhichCardWonInWhichGame_data();
    void recordSaysWhichCardWonInWhichGame();
};

void TestJournal::resumeGivesBackTheGame_data() {
    QTest::addColumn<bool>("crash");
    QTest::newRow("crash") << true;
    QTest::newRow("quit") << false;
}

void TestJournal::resumeGivesBackTheGame() {
    // After a crash or a quit, 続ける gives back the discs, the marks, the stock, the ball and the
    // last prize won, and the next press draws a number not among them.
    QFETCH(bool, crash);
    Fixture f;
    prepareGame(f);
    MainWin* w = openWithJournal(f);
    playFiveAndTwo(f, w);
    QCOMPARE(w->klist->rowCount(), 1);
    pressStart(f, w);
    const Seen before(w);
    const std::optional<game::Won> prize = gameOf(w).lastPrize();
    QVERIFY(prize);
    if (crash) {
        w = crashAndRestart(f, w);
    } else {
        f.closeMainWin();
        w = openWithJournal(f);
    }
    QCOMPARE(f.dialogs.questions, QStringList{"前回のゲーム（6個抽選済み）を続けますか？"});
    QCOMPARE(Seen(w), before);
    const std::optional<game::Won> back = gameOf(w).lastPrize();
    QVERIFY(back);
    QCOMPARE(back->name, prize->name);
    QCOMPARE(back->left, prize->left);
    QCOMPARE(w->startBtn->text(), QString("スタート"));
    QVERIFY(w->sentakuBtn->isEnabled());
    const QStringList five = drawnNumbers(w);
    pressStart(f, w);
    QCOMPARE(w->clist->rowCount(), 7);
    QVERIFY(!five.contains(w->clist->cell(6, 0)));
}

void TestJournal::newGameKeepsTheOldOneAside() {
    // 新しいゲーム starts as without a journal; the game declined waits in game-previous.txt.
    Fixture f;
    prepareGame(f);
    MainWin* w = openWithJournal(f);
    playFiveAndTwo(f, w);
    f.dialogs.answers = {1};
    w = crashAndRestart(f, w);
    QCOMPARE(w->startBtn->text(), QString("ゲーム開始"));
    QCOMPARE(w->clist->rowCount(), 0);
    QCOMPARE(w->klist->rowCount(), 2);
    QVERIFY(!QFile::exists(f.path("game.txt")));
    QCOMPARE(journal::loadGame(f.path("game-previous.txt"), 75).game.draws.size(), size_t(5));
    QVERIFY(gameEntry(w, kGoBack)->isEnabled());
    w = crashAndRestart(f, w);
    QCOMPARE(f.dialogs.questions.size(), 1);
}

void TestJournal::hostileGameFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("resumed");
    QTest::addColumn<QString>("dropped");
    QByteArray binary(4096, 0);
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 7919) % 256);
    QByteArray manyLines = "最大 9999\n";
    for (int i = 0; i < 20000; ++i)
        manyLines += "番号 " + QByteArray::number(i % 5000 + 1) + " 0 0 0 -\n";
    QTest::newRow("empty") << QByteArray() << 0 << "";
    QTest::newRow("binary") << binary << 0 << "";
    QTest::newRow("whole") << gameFile(75, {3, 1, 4}) << 3 << "";
    QTest::newRow("truncated") << gameFile(75, {3, 1, 4, 15}).chopped(28) << 3 << "読めない行 1 行";
    QTest::newRow("above max") << gameFile(75, {3, 80, 4, 9999}) << 2
                               << "出現最大数（75）を超える番号 2 個";
    QTest::newRow("repeated") << gameFile(75, {3, 3, 4, 3}) << 2 << "重複した番号 2 個";
    QTest::newRow("20,000 lines") << manyLines << 5000 << "重複した番号 15000 個";
    QTest::newRow("prize not in item/")
        << gameFile(75, {3}, "残り 0 ないもの_1.jpg\n残り 1 ワイン_2.jpg\n") << 1
        << "item フォルダにない景品 1 件（ないもの_1.jpg）";
    QTest::newRow("no max") << QByteArray("番号 5 0 0 0\n番号 6 0 0 0\n") << 2
                            << "出現最大数が読めないため、いまの設定（75）を使いました";
    QTest::newRow("finished") << gameFile(75, {3, 1}, "終了\n") << 0 << "";
    QTest::newRow("all drawn") << gameFile(2, {2, 1}) << 0 << "";
}

void TestJournal::hostileGameFile() {
    // A damaged game.txt gives back what is sound, says what it left out, and the game plays on.
    QFETCH(QByteArray, file);
    QFETCH(int, resumed);
    QFETCH(QString, dropped);
    Fixture f;
    prepareGame(f);
    f.write("game.txt", file);
    MainWin* w = openWithJournal(f);
    QCOMPARE(f.dialogs.questions.size(), resumed > 0 ? 1 : 0);
    QCOMPARE(w->clist->rowCount(), resumed);
    QCOMPARE(f.dialogs.messages.size(), dropped.isEmpty() ? 0 : 1);
    if (!dropped.isEmpty())
        QVERIFY2(f.dialogs.messages[0].contains(dropped), qPrintable(f.dialogs.messages[0]));
    const QStringList before = drawnNumbers(w);
    if (resumed == 0) w->startBtn->click();
    pressStart(f, w);
    QCOMPARE(w->clist->rowCount(), resumed + 1);
    QVERIFY(!before.contains(w->clist->cell(resumed, 0)));
    QCOMPARE(journal::loadGame(f.path("game.txt"), 0).game.draws.size(), size_t(resumed + 1));
}

void TestJournal::takeBackEnabled_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("before the game") << "before" << false;
    QTest::newRow("a number drawn") << "drawn" << true;
    QTest::newRow("spinning") << "spin" << false;
    QTest::newRow("stop pressed") << "stopping" << false;
    QTest::newRow("prize draw") << "prize" << false;
    QTest::newRow("prize won") << "won" << true;
    QTest::newRow("introduction") << "introduction" << false;
    QTest::newRow("continuous draw") << "continuous" << false;
    QTest::newRow("continuous draw ended") << "continuous ended" << true;
    QTest::newRow("after a reset") << "reset" << false;
    QTest::newRow("all numbers out") << "finished" << true;
}

void TestJournal::takeBackEnabled() {
    // 最後の番号を取り消す is there when a number is drawn and nothing runs on the ball.
    QFETCH(QString, state);
    QFETCH(bool, enabled);
    Fixture f;
    prepareGame(f, 3);
    MainWin* w = openWithJournal(f);
    if (state != "before") pressStart(f, w);
    if (state == "spin") w->startBtn->click();
    if (state == "stopping") {
        f.writeDef(defFile({{1, "3"}, {9, "1"}}));
        w->sousa[1] = 1;
        w->startBtn->click();
        w->startBtn->click();
    }
    if (state == "prize") w->sentakuBtn->click();
    if (state == "won") drawPrize(f, w, 0);
    if (state == "introduction") w->shokaiBtn->click();
    if (state == "continuous" || state == "continuous ended") w->autoBox->click();
    if (state == "continuous ended") {
        f.advance(10000);
        w->autoBox->click();
    }
    if (state == "reset") resetGame(w);
    if (state == "finished") {
        pressStart(f, w);
        pressStart(f, w);
        w->startBtn->click();
    }
    openGameMenu(w);
    QAction* takeBack = gameEntry(w, kTakeBack);
    QCOMPARE(takeBack->isEnabled(), enabled);
    QCOMPARE(takeBack->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    const int rows = w->clist->rowCount();
    takeBack->trigger();
    QCOMPARE(f.dialogs.questions.size(), enabled ? 1 : 0);
    QCOMPARE(w->clist->rowCount(), enabled ? rows - 1 : rows);
}

void TestJournal::takenBackNumberCanComeAgain() {
    // The number taken back leaves the board, the marks and game.txt, the ball shows the one
    // before it, the number check shows the rest, and the number can be drawn again.
    Fixture f;
    prepareGame(f);
    MainWin* w = openWithJournal(f);
    scriptDraw(f, 10, 1, 2, 3);
    pressStart(f, w);
    scriptDraw(f, 20, 4, 5, 6);
    pressStart(f, w);
    const Seen two(w);
    const QImage twoChecked = numberCheck(w);
    scriptDraw(f, 30, 7, 8, 9);
    pressStart(f, w);
    drawPrize(f, w, 0);
    QSignalSpy takenBack(w, &MainWin::numberTakenBack);
    gameEntry(w, kTakeBack)->trigger();
    QCOMPARE(f.dialogs.questions, QStringList{"30 を取り消しますか？"});
    QCOMPARE(takenBack.size(), 1);
    QCOMPARE(Seen(w).history, two.history);
    QCOMPARE(Seen(w).marks, two.marks);
    QCOMPARE(Seen(w).board, two.board);
    QCOMPARE(w->no->text(), QString("20"));
    QCOMPARE(w->back->fillColor(), QColor(56, 70, 84));
    QVERIFY(w->ketu->isHidden());
    QCOMPARE(w->klist->cell(0, 1), QString("2"));  // the prize stays won
    QCOMPARE(journal::loadGame(f.path("game.txt"), 0).game.draws.size(), size_t(2));
    QCOMPARE(numberCheck(w), twoChecked);
    f.dialogs.answers = {1};
    gameEntry(w, kTakeBack)->trigger();
    QCOMPARE(w->clist->rowCount(), 2);
    scriptDraw(f, 30, 7, 8, 9);
    pressStart(f, w);
    QCOMPARE(drawnNumbers(w), (QStringList{"10", "20", "30"}));
}

void TestJournal::previousGameComesBack() {
    // 直前のゲームに戻す after a reset gives back the game of 20 numbers and 3 prizes exactly.
    Fixture f;
    prepareGame(f);
    MainWin* w = openWithJournal(f);
    QVERIFY(!gameEntry(w, kGoBack)->isEnabled());
    for (int draw = 0; draw < 20; ++draw) pressStart(f, w);
    for (int prize : {0, 1, 0}) drawPrize(f, w, prize);
    pressStart(f, w);
    const Seen game(w);
    resetGame(w);
    QCOMPARE(w->clist->rowCount(), 0);
    QCOMPARE(w->klist->rowCount(), 2);
    QAction* goBack = gameEntry(w, kGoBack);
    QVERIFY(goBack->isEnabled());
    goBack->trigger();
    QCOMPARE(f.dialogs.questions, QStringList{"直前のゲーム（21 個抽選済み）に戻しますか？"});
    QCOMPARE(Seen(w), game);
    pressStart(f, w);
    QCOMPARE(w->clist->rowCount(), 22);
    // The game it replaced becomes the previous one in its turn.
    goBack->trigger();
    QVERIFY(f.dialogs.questions.last().contains("いまのゲーム（22 個抽選済み）"));
    QCOMPARE(Seen(w), game);
}

void TestJournal::autosaveSwitch() {
    // With 「ゲームを自動保存する」 off nothing is written and nothing offered; switched on, the
    // game is saved at once.
    Fixture f;
    prepareGame(f);
    extras::store("journal/autosave", false);
    MainWin* w = openWithJournal(f);
    pressStart(f, w);
    pressStart(f, w);
    QVERIFY(!QFile::exists(f.path("game.txt")));
    extras::store("journal/autosave", true);
    QCOMPARE(journal::loadGame(f.path("game.txt"), 0).game.draws.size(), size_t(2));
    extras::store("journal/autosave", false);
    QVERIFY(!QFile::exists(f.path("game.txt")));
    w = crashAndRestart(f, w);
    QVERIFY(f.dialogs.questions.isEmpty());
}

void TestJournal::historyAt9999() {
    // With all 9999 numbers drawn the history lists them in order, sorts by number, finds any
    // number's place and follows an undo.
    Fixture f;
    prepareGame(f, 9999);
    QByteArray file = "最大 9999\n";
    std::vector<int> order(9999);
    for (int i = 0; i < 9999; ++i) order[i] = (i * 7919) % 9999 + 1;
    for (int i = 0; i < 9998; ++i)
        file += "番号 " + QByteArray::number(order[i]) + " 14 28 42 2026-12-18T19:00:00\n";
    f.write("game.txt", file);
    MainWin* w = openWithJournal(f);
    gameEntry(w, "抽選履歴")->trigger();
    auto* history = w->findChild<journal::HistoryWindow*>();
    QVERIFY(history);
    pressStart(f, w);
    const int last = w->clist->cell(9998, 0).toInt();
    QCOMPARE(last, order[9998]);
    QAbstractItemModel* rows = history->table->model();
    QCOMPARE(rows->rowCount(), 9999);
    QCOMPARE(rows->index(0, 1).data().toInt(), order[0]);
    QCOMPARE(rows->index(9998, 1).data().toInt(), last);
    QCOMPARE(rows->index(9998, 0).data().toInt(), 9999);
    const int at = int(std::find(order.begin(), order.end(), 7210) - order.begin()) + 1;
    history->search->setText("7210");
    QCOMPARE(history->answer->text(), QStringLiteral("7210 は抽選済み（%1 番目）").arg(at));
    QCOMPARE(history->table->currentIndex().row(), at - 1);
    history->byNumber->click();
    for (int row : {0, 4321, 9998}) QCOMPARE(rows->index(row, 1).data().toInt(), row + 1);
    QCOMPARE(history->table->selectionModel()->selectedRows().value(0).row(), 7209);
    history->search->setText(QString::number(last));
    gameEntry(w, kTakeBack)->trigger();
    QCOMPARE(rows->rowCount(), 9998);
    QCOMPARE(history->answer->text(), QStringLiteral("%1 はまだ").arg(last));
    history->search->setText("10000");
    QCOMPARE(history->answer->text(), QString("10000 はこのゲームにありません（1〜9999）"));
}

void TestJournal::wallClockSetForwardAndBack() {
    // The wall clock set an hour forward and back mid-game: record.csv and game.txt show the
    // time of day as it was at each prize and number, while spins keep their length.
    Fixture f;
    f.writeDef(defFile({{11, "3"}}));
    f.makePicture("item/ワイン_3.jpg", 280, 200, Qt::red);
    MainWin* w = openWithJournal(f);
    const QDateTime start = f.clock.wallTime();
    QList<qint64> spins, setAt;
    for (const qint64 set : {0, 3600000, -3600000}) {
        f.clock.setWall(set);
        setAt << set + (setAt.isEmpty() ? 0 : setAt.last());
        const qint64 pressed = f.clock.now();
        spins << pressStart(f, w).settledAt - pressed;
        drawPrize(f, w, 0);
    }
    QCOMPARE(spins[1], spins[0]);
    QCOMPARE(spins[2], spins[0]);
    QFile record(f.path("record.csv"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(record.readAll().mid(3)));
    QCOMPARE(rows.size(), size_t(4));
    QFile game(f.path("game.txt"));
    QVERIFY(game.open(QIODevice::ReadOnly));
    const QStringList numbers =
        QString::fromUtf8(game.readAll()).split('\n').filter(QRegularExpression("^番号 "));
    QCOMPARE(numbers.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QDateTime won = QDateTime::fromString(rows[size_t(i) + 1][0], "yyyy-MM-dd HH:mm:ss");
        const QDateTime drawn = QDateTime::fromString(numbers[i].section(' ', 5), Qt::ISODate);
        const qint64 wallAhead = setAt[i] / 1000;
        QVERIFY2(std::abs(start.secsTo(won) - wallAhead) <= 30, qPrintable(rows[size_t(i) + 1][0]));
        QVERIFY2(std::abs(start.secsTo(drawn) - wallAhead) <= 30, qPrintable(numbers[i]));
    }
}

void TestJournal::recordReadsBackInACsvParser() {
    // record.csv starts with a BOM and its header, ends rows with CRLF, writes the time as
    // spreadsheets read a date, and every prize name, with its commas, quotes and line breaks,
    // comes back as one field; a new game adds to it under its own number.
    if (QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("Windows' file names hold no quotes or line breaks, so no prize is named so there");
    Fixture f;
    f.writeDef(defFile({{11, "3"}}));
    const QStringList names{"赤ワイン,白ワイン", "\"特賞\" ペア券", "二行の\n景品"};
    for (const QString& name : names) f.makePicture("item/" + name + "_1.png", 28, 20, Qt::blue);
    MainWin* w = openWithJournal(f);
    pressStart(f, w);
    for (int prize = 0; prize < 3; ++prize) drawPrize(f, w, 0);
    resetGame(w);
    w->startBtn->click();
    f.advance(60000);
    drawPrize(f, w, 0);
    QFile file(f.path("record.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows.size(), size_t(5));
    QCOMPARE(rows[0], (QStringList{"時刻", "景品", "残り", "抽選済み", "カード", "ゲーム"}));
    QStringList won;
    for (size_t i = 1; i < rows.size(); ++i) {
        QCOMPARE(rows[i].size(), 6);
        QVERIFY(QDateTime::fromString(rows[i][0], "yyyy-MM-dd HH:mm:ss").isValid());
        QCOMPARE(rows[i][4], QString());
        QCOMPARE(rows[i][5], QString(i < 4 ? "1" : "2"));
        won << rows[i][1];
    }
    QStringList expected = names;
    expected.sort();
    QCOMPARE(won.mid(0, 3), expected);
    QCOMPARE(rows[1][2], QString("0"));
    QCOMPARE(rows[1][3], QString("1"));
    QUrl opened;
    journal::setOpener([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    gameEntry(w, "当選記録を開く")->trigger();
    journal::setOpener({});
    QCOMPARE(opened, QUrl::fromLocalFile(f.path("record.csv")));
}

void TestJournal::oldGameIsNeverLost_data() {
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("secondTaken");
    QTest::addColumn<QString>("kept");
    QTest::newRow("設定(初期化)") << false << false << "game-previous-2.txt";
    QTest::newRow("設定(初期化), the second name taken") << false << true << "game-previous-3.txt";
    QTest::newRow("新しいゲーム at start") << true << false << "game-previous-2.txt";
}

void TestJournal::oldGameIsNeverLost() {
    // With a folder where game-previous.txt goes, the game a new one replaces goes to the first
    // free game-previous-N.txt, the host is told, nothing kept before is written over, and
    // 直前のゲームに戻す brings it back, after a restart too.
    QFETCH(bool, atStart);
    QFETCH(bool, secondTaken);
    QFETCH(QString, kept);
    Fixture f;
    prepareGame(f);
    f.makeFolder("game-previous.txt");
    if (secondTaken) f.write("game-previous-2.txt", "the host's own");
    MainWin* w = openWithJournal(f);
    for (int draw = 0; draw < 5; ++draw) pressStart(f, w);
    const Seen game(w);
    if (atStart) {
        f.dialogs.answers = {1};
        w = crashAndRestart(f, w);
    } else {
        resetGame(w);
    }
    QCOMPARE(journal::loadGame(f.path(kept), 75).game.draws.size(), size_t(5));
    QVERIFY2(f.dialogs.messages.join('|').contains(kept), qPrintable(f.dialogs.messages.join('|')));
    QVERIFY(QFileInfo(f.path("game-previous.txt")).isDir());
    if (secondTaken) {
        QFile own(f.path("game-previous-2.txt"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("the host's own"));
    }
    w = crashAndRestart(f, w);
    openGameMenu(w);
    QAction* goBack = gameEntry(w, kGoBack);
    QVERIFY(goBack->isEnabled());
    goBack->trigger();
    QCOMPARE(f.dialogs.questions.last(), QString("直前のゲーム（5 個抽選済み）に戻しますか？"));
    QCOMPARE(Seen(w), game);
}

void TestJournal::newestKeptGameIsOffered_data() {
    // Each kept file as "name game-number minutes-ago draws": game number 0 for a file from
    // before games had numbers, -1 for a file of the host's own.
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("offered");
    QTest::newRow("the wall clock set back between two games")
        << QStringList{"game-previous-2.txt 5 0 3", "game-previous-3.txt 6 60 4"}
        << "game-previous-3.txt";
    QTest::newRow("the wall clock set back, the later game in the lower name")
        << QStringList{"game-previous.txt 9 90 2", "game-previous-2.txt 8 0 3"}
        << "game-previous.txt";
    QTest::newRow("a numbered game after files from before numbers")
        << QStringList{"game-previous-2.txt 0 0 3", "game-previous-3.txt 1 30 4"}
        << "game-previous-3.txt";
    QTest::newRow("files from before numbers, by their time")
        << QStringList{"game-previous-2.txt 0 30 3", "game-previous-3.txt 0 60 4",
                       "game-previous-4.txt 0 10 5"}
        << "game-previous-4.txt";
    QTest::newRow("kept in the same moment, the higher name")
        << QStringList{"game-previous-2.txt 0 5 3", "game-previous-3.txt 0 5 4"}
        << "game-previous-3.txt";
    QTest::newRow("a file of the host's own beside a game")
        << QStringList{"game-previous-2.txt 4 60 3", "game-previous-3.txt -1 0 0"}
        << "game-previous-2.txt";
}

void TestJournal::newestKeptGameIsOffered() {
    // Of the games kept beside each other, 直前のゲームに戻す offers the one kept last, which a
    // file's time tells only while the wall clock never went back.
    QFETCH(QStringList, kept);
    QFETCH(QString, offered);
    Fixture f;
    prepareGame(f);
    int draws = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& game : kept) {
        const QStringList field = game.split(' ');
        const int number = field[1].toInt();
        QByteArray file = "the host's own";
        if (number >= 0) {
            std::vector<int> numbers(size_t(field[3].toInt()));
            std::iota(numbers.begin(), numbers.end(), 1);
            file = "Korimbo ゲーム記録\n最大 75\n";
            if (number > 0) file += "ゲーム " + QByteArray::number(number) + "\n";
            for (int drawn : numbers) file += "番号 " + QByteArray::number(drawn) + " 1 2 3 -\n";
        }
        f.write(field[0], file);
        QFile written(f.path(field[0]));
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(now.addSecs(-60 * field[2].toInt()),
                                    QFileDevice::FileModificationTime));
        if (field[0] == offered) draws = field[3].toInt();
    }
    QCOMPARE(QFileInfo(journal::latestPrevious()).fileName(), offered);
    MainWin* w = openWithJournal(f);
    openGameMenu(w);
    gameEntry(w, kGoBack)->trigger();
    QCOMPARE(f.dialogs.questions.last(),
             QString("直前のゲーム（%1 個抽選済み）に戻しますか？").arg(draws));
}

void TestJournal::gameNumbersOnlyGrow_data() {
    QTest::addColumn<QByteArray>("game");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("number");
    QTest::newRow("a kept game, korimbo.ini lost")
        << QByteArray() << gameFile(75, {3, 9}, "ゲーム 7\n") << 0 << 8;
    QTest::newRow("the game at start set aside, korimbo.ini lost")
        << gameFile(75, {3, 9}, "ゲーム 7\n") << QByteArray() << 1 << 8;
    QTest::newRow("a game from before numbers played on")
        << gameFile(75, {3, 9}) << gameFile(75, {4}, "ゲーム 4\n") << 0 << 5;
}

void TestJournal::gameNumbersOnlyGrow() {
    // A game is numbered after every game kept in the folder, so the newest kept game is the
    // one with the highest number.
    QFETCH(QByteArray, game);
    QFETCH(QByteArray, previous);
    QFETCH(int, answer);
    QFETCH(int, number);
    Fixture f;
    prepareGame(f);
    if (!game.isEmpty()) f.write("game.txt", game);
    if (!previous.isEmpty()) f.write("game-previous.txt", previous);
    f.dialogs.answers = {answer};
    MainWin* w = openWithJournal(f);
    if (gameOf(w).drawn().empty()) pressStart(f, w);
    QCOMPARE(journal::loadGame(f.path("game.txt"), 75).game.number, number);
}

void TestJournal::recordIsNeverWrittenThroughAHardLink() {
    // A record.csv with a second name is neither appended to nor opened: the win is told as not
    // written, and the other name's file stays as it was.
    Fixture f;
    prepareGame(f);
    f.write("elsewhere.csv", "the host's own\r\n");
    std::error_code linked;
    std::filesystem::create_hard_link(f.path("elsewhere.csv").toStdU16String(),
                                      f.path("record.csv").toStdU16String(), linked);
    QVERIFY(!linked);
    MainWin* w = openWithJournal(f);
    pressStart(f, w);
    drawPrize(f, w, 0);
    QVERIFY2(f.dialogs.messages.join('|').contains("当選を record.csv に書き込めませんでした"),
             qPrintable(f.dialogs.messages.join('|')));
    bool opened = false;
    journal::setOpener([&opened](const QUrl&) { return opened = true; });
    gameEntry(w, "当選記録を開く")->trigger();
    journal::setOpener({});
    QVERIFY(!opened);
    QVERIFY(f.dialogs.messages.last().contains("開けませんでした"));
    QFile other(f.path("elsewhere.csv"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("the host's own\r\n"));
}

void TestJournal::failureMessagesLeaveTheGameWorking_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("said");
    QTest::newRow("game.txt") << "game.txt"
                              << "game.txt に保存できませんでした";
    QTest::newRow("record.csv") << "record.csv"
                                << "record.csv に書き込めませんでした";
    QTest::newRow("当選記録を開く") << "opener"
                                    << "ファイルの場所：\n";
    QTest::newRow("def.txt") << "def.txt"
                             << "設定を保存できませんでした";
}

void TestJournal::failureMessagesLeaveTheGameWorking() {
    // A save that fails, or a record.csv that does not open, is told in a box that blocks no
    // window and takes the keyboard from none: the game goes on under it.
    QFETCH(QString, failing);
    QFETCH(QString, said);
    Fixture f;
    prepareGame(f);
    QtDialogs real;
    services().dialogs = &real;
    MainWin* w = openWithJournal(f);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (failing == "opener") {
        journal::setOpener([](const QUrl&) { return false; });
        gameEntry(w, "当選記録を開く")->trigger();
        journal::setOpener({});
    } else {
        QFile::remove(f.path(failing));
        f.makeFolder(failing);
        pressStart(f, w);
        drawPrize(f, w, 0);
        if (failing == "def.txt") resetGame(w);
    }
    QMessageBox* box = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* message = qobject_cast<QMessageBox*>(shown); message && message->isVisible())
            box = message;
    QVERIFY(box);
    QVERIFY2(box->text().contains(said), qPrintable(box->text()));
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QApplication::activeWindow(), w);
    const int drawn = w->clist->rowCount();
    pressStart(f, w);
    QCOMPARE(w->clist->rowCount(), drawn + 1);
    box->close();
}

void TestJournal::recordSaysWhichCardWonInWhichGame_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("header");
    const QStringList six{"時刻", "景品", "残り", "抽選済み", "カード", "ゲーム"};
    QTest::newRow("a new record") << QByteArray() << six;
    QTest::newRow("a record of four columns")
        << QByteArray(
               "\xEF\xBB\xBF"
               "時刻,景品,残り,抽選済み\r\n2026-12-18T19:40:05,\"ビール\",2,14\r\n")
        << QStringList{"時刻", "景品", "残り", "抽選済み"};
}

void TestJournal::recordSaysWhichCardWonInWhichGame() {
    // A prize is recorded with the card last confirmed (a check that showed ビンゴ！) since the
    // prize before it, which it uses up, and with its game's number: a reset starts the next
    // game, 直前のゲームに戻す goes back to that game's number. A record of four columns is
    // appended to as it is, its rows and header kept.
    QFETCH(QByteArray, before);
    QFETCH(QStringList, header);
    Fixture f;
    prepareGame(f);
    if (!before.isEmpty()) f.write("record.csv", before);
    MainWin* w = openWithJournal(f);
    cards::install(gameOf(w), hubOf(w));
    cards::adoptSeries("K7QF", 50);
    w->sousa[2] = 3;
    for (const int number : {41, 39, 38, 43}) {
        scriptDraw(f, number, 0, 0, 0);
        pressStart(f, w);
    }
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
    auto* check = w->findChild<cards::CheckWindow*>();
    check->field()->setText("1");
    QTest::keyClick(check->field(), Qt::Key_Return);
    QCOMPARE(check->headline()->text(), QString("ビンゴ！"));
    drawPrize(f, w, 0);
    drawPrize(f, w, 0);
    check->field()->setText("2");
    QTest::keyClick(check->field(), Qt::Key_Return);
    QVERIFY(check->headline()->text() != "ビンゴ！");
    drawPrize(f, w, 0);
    resetGame(w);
    pressStart(f, w);
    drawPrize(f, w, 0);
    gameEntry(w, kGoBack)->trigger();
    drawPrize(f, w, 0);
    resetGame(w);
    pressStart(f, w);
    drawPrize(f, w, 0);

    QFile file(f.path("record.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(before.isEmpty() ? QByteArray("\xEF\xBB\xBF") : before));
    std::vector<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows[0], header);
    rows.erase(rows.begin(), rows.begin() + (before.isEmpty() ? 1 : 2));
    QStringList cardsAndGames;
    for (const QStringList& row : rows) {
        QCOMPARE(row.size(), 6);
        cardsAndGames << row[4] + "|" + row[5];
    }
    const QString one = "No. 0001（シリーズ K7QF）";
    QCOMPARE(cardsAndGames, (QStringList{one + "|1", "|1", "|1", "|2", "|1", "|3"}));
    QCOMPARE(extras::number("journal/games", 0, 100, 0), 3);
}

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
