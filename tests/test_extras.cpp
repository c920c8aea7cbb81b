#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/app.h"
#include "audience/audience.h"
#include "cards/install.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "guests/guests.h"
#include "journal/historywindow.h"
#include "journal/journal.h"
#include "journal/previous.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "online/online.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/shapes.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/speaker.h"
#include "tests/support/spin.h"
#include "voice/voice.h"

class TestExtras : public QObject {
    Q_OBJECT
private slots:
    void settledNumbersAreAnnounced();
    void prizeWonAndNewGame();
    void finishedGameIsAnnounced();
    void ballChangesReachMirrors();
    void iniValues_data();
    void iniValues();
    void storeRewritesADamagedFile();
    void unwritableFileIsTold_data();
    void unwritableFileIsTold();
    void gameMenuComesAfterEdit();
    void aNoticeKeepsToTheTopRightCorner();
    void extrasWindowsCloseLikeDialogs_data();
    void extrasWindowsCloseLikeDialogs();
    void historyShowsItsColumnsWhole();
    void questionsStandOverTheGame();
    void longTextsBreakOnlyWhereWritten_data();
    void longTextsBreakOnlyWhereWritten();
    void everyTabOfTheSettingsIsInSight();
};

void TestExtras::settledNumbersAreAnnounced() {
    // Every settle announces its number, the ball's colour and its place in the draw, once.
    Fixture f;
    MainWin* w = f.open();
    QSignalSpy settled(w, &MainWin::numberSettled);
    for (int draw = 0; draw < 3; ++draw) pressStart(f, w);
    QCOMPARE(settled.size(), 3);
    for (int row = 0; row < 3; ++row) {
        const QColor colour(w->clist->cell(row, 1).toInt(), w->clist->cell(row, 2).toInt(),
                            w->clist->cell(row, 3).toInt());
        QCOMPARE(settled[row], (QVariantList{w->clist->cell(row, 0).toInt(), colour, row + 1}));
    }
}

void TestExtras::prizeWonAndNewGame() {
    // A prize draw announces the prize and the stock left; the first start and a reset each
    // announce a new game.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    MainWin* w = f.open();
    QSignalSpy won(w, &MainWin::prizeWon);
    QSignalSpy fresh(w, &MainWin::newGame);
    drawNumber(f, w);
    QCOMPARE(fresh.size(), 1);
    for (int draw = 0; draw < 2; ++draw) {
        scriptPrizeDraw(f, 0);
        w->sentakuBtn->click();
        f.advance(4000);
    }
    QCOMPARE(won.size(), 2);
    QCOMPARE(won[0], (QVariantList{QString("ワイン"), 1}));
    QCOMPARE(won[1], (QVariantList{QString("ワイン"), 0}));
    defWin()->PushButton1_Action();
    QCOMPARE(fresh.size(), 2);
}

void TestExtras::finishedGameIsAnnounced() {
    // With every number out, the next press announces the end of the game.
    Fixture f;
    f.writeDef(defFile({{1, "2"}}));
    MainWin* w = f.open();
    QSignalSpy finished(w, &MainWin::gameFinished);
    drawNumber(f, w);
    drawNumber(f, w);
    QCOMPARE(finished.size(), 0);
    w->startBtn->click();
    QCOMPARE(finished.size(), 1);
}

void TestExtras::ballChangesReachMirrors() {
    // A spin changes the ball at every tick, and the view read then shows what the ball shows.
    Fixture f;
    MainWin* w = f.open();
    QSignalSpy ball(w, &MainWin::ballChanged);
    QSignalSpy board(w, &MainWin::boardChanged);
    pressStart(f, w);
    QVERIFY(ball.size() >= 3);
    QVERIFY(board.size() >= 1);
    const BallView view = w->ballView();
    QCOMPARE(view.text, w->clist->cell(0, 0));
    QCOMPARE(view.ballColour, w->back->fillColor());
    QVERIFY(view.textShown);
    QVERIFY(!view.banner);
    QCOMPARE(view.prizePicture.size(), QSize(280, 200));
}

void TestExtras::iniValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QByteArray() << true << 8760 << "K7QF";
    QTest::newRow("set") << QByteArray("[x]\nflag=false\nport=9000\ncode=ABCD\n") << false << 9000
                         << "ABCD";
    QTest::newRow("out of range") << QByteArray("[x]\nflag=maybe\nport=80\n") << true << 8760
                                  << "K7QF";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[[[=\x01\n", 10) << true << 8760 << "K7QF";
    QTest::newRow("japanese") << QByteArray("[x]\ncode=\xe3\x81\x82\n") << true << 8760 << "あ";
}

void TestExtras::iniValues() {
    // A missing or damaged korimbo.ini and values out of range read as the defaults.
    QFETCH(QByteArray, file);
    QFETCH(bool, flag);
    QFETCH(int, number);
    QFETCH(QString, text);
    Fixture f;
    if (!file.isNull()) f.write("korimbo.ini", file);
    QCOMPARE(extras::flag("x/flag", true), flag);
    QCOMPARE(extras::number("x/port", 1024, 65535, 8760), number);
    QCOMPARE(extras::text("x/code", "K7QF"), text);
}

void TestExtras::storeRewritesADamagedFile() {
    // A store writes at once and tells its listeners, also over a damaged file; def.txt is not
    // touched.
    Fixture f;
    f.writeDef(defFile());
    f.write("korimbo.ini", QByteArray("\x00\xff[[\n", 5));
    QSignalSpy changed(&extras::notifier(), &extras::Notifier::changed);
    extras::store("voice/on", true);
    extras::store("guests/port", 9000);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(extras::flag("voice/on", false), true);
    QCOMPARE(extras::number("guests/port", 1024, 65535, 8760), 9000);
    QCOMPARE(f.defLines(), defFile());
}

void TestExtras::unwritableFileIsTold_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("flag");
    QTest::newRow("regular file") << "file" << false;
    QTest::newRow("link to a file outside") << "link" << false;
    QTest::newRow("link to nothing") << "dangling" << true;
    QTest::newRow("folder") << "folder" << true;
    QTest::newRow("named pipe") << "pipe" << true;
}

void TestExtras::unwritableFileIsTold() {
    // A link, a folder or a pipe in korimbo.ini's place is left as it is, and the host hears at
    // start, once, that no change will be saved; a link to a regular file is still read.
    QFETCH(QString, kind);
    QFETCH(bool, flag);
    Fixture f;
    QTemporaryDir outside;
    const QByteArray file = "[x]\nflag=false\n";
    const QString target = outside.filePath("korimbo.ini");
    const QByteArray ini = QFile::encodeName(f.path("korimbo.ini"));
    if (kind == "file") f.write("korimbo.ini", file);
    if (kind == "link") {
        QFile written(target);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
    }
    if (kind == "link" || kind == "dangling")
        QVERIFY(::symlink(QFile::encodeName(target).constData(), ini.constData()) == 0);
    if (kind == "folder") f.makeFolder("korimbo.ini");
    if (kind == "pipe") QVERIFY(::mkfifo(ini.constData(), 0644) == 0);
    struct stat before {};
    QVERIFY(::lstat(ini.constData(), &before) == 0);

    hubOf(f.open());
    QCOMPARE(extras::flag("x/flag", true), flag);
    QCOMPARE(extras::store("x/flag", true), kind == "file");
    struct stat after {};
    QVERIFY(::lstat(ini.constData(), &after) == 0);
    if (kind != "file") QCOMPARE(after.st_ino, before.st_ino);
    QCoreApplication::processEvents();
    const QStringList told =
        f.dialogs.notices.filter(QStringLiteral("korimbo.ini が通常のファイルではありません"));
    QCOMPARE(told.size(), kind == "file" ? 0 : 1);
    if (kind != "file")
        QVERIFY(told[0].startsWith(QStringLiteral("拡張設定の変更を保存できません")));
}

void TestExtras::gameMenuComesAfterEdit() {
    // ゲーム follows 編集, and an extra's entry lands above 拡張設定..., which stays last.
    Fixture f;
    MainWin* w = f.open();
    ExtrasHub* hub = (&hubOf(w));
    QCOMPARE((&hubOf(w)), hub);
    hub->addAction("抽選履歴");
    QStringList menus;
    for (QAction* action : menuBar1()->actions()) menus << action->text();
    QCOMPARE(menus, (QStringList{"ファイル", "編集", "ゲーム"}));
    QStringList entries;
    for (QAction* action : hub->menu()->actions())
        if (!action->isSeparator()) entries << action->text();
    QCOMPARE(entries, (QStringList{"抽選履歴", "拡張設定..."}));
    hub->openSettings();
    QVERIFY(hub->settingsWindow()->isVisible());
    QCOMPARE(hub->settingsWindow()->windowTitle(), QString("拡張設定"));
}

namespace {

MainWin* openWithExtras(Fixture& f) {
    MainWin* w = f.open();
    journal::install(gameOf(w), hubOf(w));
    cards::install(gameOf(w), hubOf(w));
    return w;
}

QAction* gameMenuEntry(MainWin* w, const QString& text) {
    for (QAction* action : hubOf(w).menu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// The visible window of the extras with the title.
QWidget* shownWindow(const QString& title) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title) return window;
    return nullptr;
}

// The application font as the program sets it, until the guard goes.
auto japaneseFontWhileAlive() {
    const QFont plain = QApplication::font();
    useJapaneseApplicationFont();
    return qScopeGuard([plain] { QApplication::setFont(plain); });
}

QPushButton* closeButtonOf(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "閉じる") return button;
    return nullptr;
}

}  // namespace

void TestExtras::aNoticeKeepsToTheTopRightCorner() {
    // An extra's notice sits in the main window's top right corner, over the game, and stays
    // there when the window changes size or goes full screen, which is announced.
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QSignalSpy fullScreen(&face, &game::Game::fullScreenChanged);
    auto* notice = new QLabel(QStringLiteral("申告 2"));
    hubOf(w).showInCorner(notice);
    QCOMPARE(notice->parentWidget(), w);
    const auto inCorner = [&] {
        const QRect at = notice->geometry();
        return at.right() < w->width() && at.right() > w->width() - 30 && at.top() < 30 &&
               at.width() >= notice->sizeHint().width();
    };
    QVERIFY(inCorner());
    w->resize(w->width() + 200, w->height() + 100);
    QTRY_VERIFY(inCorner());
    face.setFullScreen(true);
    QTRY_COMPARE(fullScreen.size(), 1);
    QCOMPARE(fullScreen[0][0].toBool(), true);
    QTRY_VERIFY(inCorner());
    face.setFullScreen(false);
    QTRY_COMPARE(fullScreen.size(), 2);
    delete notice;
    w->resize(w->width() - 200, w->height() - 100);
}

void TestExtras::extrasWindowsCloseLikeDialogs_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("抽選履歴") << "抽選履歴"
                              << "抽選履歴";
    QTest::newRow("カードを確認") << "カードを確認..."
                                  << "カードを確認";
    QTest::newRow("拡張設定") << "拡張設定..."
                              << "拡張設定";
}

void TestExtras::extrasWindowsCloseLikeDialogs() {
    // 抽選履歴, カードを確認 and 拡張設定 close on Esc, wherever the keyboard is in them, and on
    // their 閉じる button; a second opening shows the one window again.
    QFETCH(QString, entry);
    QFETCH(QString, title);
    Fixture f;
    MainWin* w = openWithExtras(f);
    gameMenuEntry(w, entry)->trigger();
    QWidget* window = shownWindow(title);
    QVERIFY(window);
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QWidget* typing = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(typing, Qt::Key_Escape);
    QVERIFY(!window->isVisible() || !shownWindow(title));
    gameMenuEntry(w, entry)->trigger();
    gameMenuEntry(w, entry)->trigger();
    window = shownWindow(title);
    QVERIFY(window);
    int shown = 0;
    for (QWidget* other : QApplication::topLevelWidgets())
        shown += other->isVisible() && other->windowTitle() == title;
    QCOMPARE(shown, 1);
    QPushButton* close = closeButtonOf(window);
    QVERIFY(close);
    QVERIFY(!close->autoDefault());
    close->click();
    QVERIFY(!shownWindow(title));
}

void TestExtras::historyShowsItsColumnsWhole() {
    // 抽選履歴 opens wide enough for all its columns, their headings and values whole, with no
    // scrolling sideways.
    Fixture f;
    f.writeDef(defFile({{1, "9999"}, {11, "3"}}));
    MainWin* w = openWithExtras(f);
    for (int draw = 0; draw < 30; ++draw) pressStart(f, w);
    gameMenuEntry(w, "抽選履歴")->trigger();
    auto* history = w->findChild<journal::HistoryWindow*>();
    QVERIFY(history);
    QVERIFY(QTest::qWaitForWindowExposed(history));
    QTableView* table = history->table;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        QVERIFY2(table->columnWidth(column) >=
                     static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                 qPrintable(QString::number(column)));
        QVERIFY(table->columnWidth(column) >= table->horizontalHeader()->sectionSizeHint(column));
    }
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
}

void TestExtras::questionsStandOverTheGame() {
    // A question asked while a window of the extras is in front, or before any window is, stands
    // over the middle of the game's window.
    Fixture f;
    QtDialogs real;
    services().dialogs = &real;
    MainWin* w = openWithExtras(f);
    // As the program's start-up does.
    real.setHome(w);
    w->move(100, 80);
    const auto askedBox = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) return box;
        return static_cast<QMessageBox*>(nullptr);
    };
    gameMenuEntry(w, "抽選履歴")->trigger();
    QWidget* history = shownWindow("抽選履歴");
    history->move(600, 400);
    history->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), history);
    dialogs().ask("質問", {"はい", "いいえ"}, 0, {});
    QMessageBox* box = askedBox();
    QVERIFY(box);
    QVERIFY((box->frameGeometry().center() - w->frameGeometry().center()).manhattanLength() <= 6);
    box->close();
    history->close();
    QApplication::setActiveWindow(nullptr);
    dialogs().ask("質問", {"はい", "いいえ"}, 0, {});
    box = askedBox();
    QVERIFY(box);
    QVERIFY((box->frameGeometry().center() - w->frameGeometry().center()).manhattanLength() <= 6);
    box->close();
}

void TestExtras::longTextsBreakOnlyWhereWritten_data() {
    QTest::addColumn<bool>("counted");
    QTest::newRow("a series printed before counts were kept") << false;
    QTest::newRow("a new series, none printed yet") << true;
}

void TestExtras::longTextsBreakOnlyWhereWritten() {
    // A long text of the extras breaks its lines where it was written to, at the end of a phrase:
    // no line is wider than its label, so none is broken inside a word; the カード tab's lines
    // too, at the window's size, in the program's Japanese font.
    QFETCH(bool, counted);
    const auto font = japaneseFontWhileAlive();
    Fixture f;
    f.write("korimbo.ini", "[cards]\nseries=K7QF\n");
    QtDialogs real;
    services().dialogs = &real;
    MainWin* w = openWithExtras(f);
    if (counted) QVERIFY(cards::startNewSeries());
    const auto fitsItsLines = [](const QLabel* label) {
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split('\n'))
            if (metrics.horizontalAdvance(line) > label->contentsRect().width()) return false;
        return true;
    };
    dialogs().notice(journal::keptElsewhere(f.path("game-previous-12.txt")));
    QMessageBox* box = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible())
            box = shown;
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    const auto* said = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY2(fitsItsLines(said), qPrintable(said->text()));
    box->close();
    hubOf(w).openSettings();
    QWidget* settings = hubOf(w).settingsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    auto* tabs = settings->findChild<QTabWidget*>();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == "カード") tabs->setCurrentIndex(tab);
    const auto* inUse = settings->findChild<QLabel*>("seriesInUse");
    QVERIFY(inUse && inUse->isVisible());
    for (const QLabel* label : inUse->parentWidget()->findChildren<QLabel*>())
        if (label->isVisible()) QVERIFY2(fitsItsLines(label), qPrintable(label->text()));
}

void TestExtras::everyTabOfTheSettingsIsInSight() {
    // 拡張設定 opens wide enough for every extra's tab in the program's Japanese font, with no
    // arrows to scroll them into sight.
    const auto font = japaneseFontWhileAlive();
    Fixture f;
    MainWin* w = openWithExtras(f);
    for (auto install : {audience::install, keys::install, guests::install, online::install})
        install(gameOf(w), hubOf(w));
    voice::install(gameOf(w), hubOf(w), std::make_unique<RecordingSpeaker>(f.sound.log()));
    hubOf(w).openSettings();
    QWidget* settings = hubOf(w).settingsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    const QTabBar* bar = settings->findChild<QTabWidget*>()->tabBar();
    QCOMPARE(bar->count(), 6);
    for (int tab = 0; tab < bar->count(); ++tab)
        QVERIFY2(bar->rect().contains(bar->tabRect(tab)), qPrintable(bar->tabText(tab)));
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) QVERIFY(!arrow->isVisible());
}

QTEST_MAIN(TestExtras)
#include "test_extras.moc"
