#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app/app.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/sound.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"

namespace {

DefWin* openSettings(MainWin* w) {
    w->setBtn->click();
    return defWin();
}

QStringList rows(const QComboBox* popup) {
    QStringList texts;
    for (int i = 0; i < popup->count(); ++i) texts << popup->itemText(i);
    return texts;
}

void clickArrow(LittleArrows* arrows, Qt::ArrowType type) {
    for (QToolButton* button : arrows->findChildren<QToolButton*>())
        if (button->arrowType() == type) button->click();
}

// Two spins settle in auto-stop mode.
void drawTwo(Fixture& f, MainWin* w) {
    for (int i = 0; i < 2; ++i) {
        w->startBtn->click();
        f.advance(2000);
    }
}

bool boardDrawnAt(MainWin* w, int x, int y) {
    return w->result->surface().pixelColor(x, y).alpha() > 0;
}

// Everything a filled window could disturb in the main window, as text.
QStringList mainState(MainWin* w) {
    QStringList state = {w->numberFont(),
                         w->backimg,
                         QString::number(w->max),
                         w->terop,
                         QString::number(w->yoko),
                         w->backColor().name(),
                         QString::number(w->usesBackColor()),
                         QString::number(w->isFullScreenMode()),
                         QString::number(w->menuBarVisible()),
                         QString::number(w->result->backdrop().isNull())};
    for (const QString& name : w->sName) state << name;
    for (int value : w->sousa) state << QString::number(value);
    for (QPushButton* button : {w->sentakuBtn, w->kkakuBtn, w->shokaiBtn})
        state << QString::number(button->isHidden());
    return state;
}

}  // namespace

class TestDefWin : public QObject {
    Q_OBJECT
private slots:
    void showingSwitchesContinuousDrawOffAndStaysModeless();
    void closingTheMainWindowClosesTheSettings();
    void fillingShowsTheSettingsInForce();
    void fillingLeavesTheMainWindowAsItWas();
    void outOfRangeValuesShowWithinRange_data();
    void outOfRangeValuesShowWithinRange();
    void reopeningRefillsAndRebuildsTheLists();
    void continueKeepsTheGame();
    void resetStartsANewGame();
    void resetEndsWhatStillRuns_data();
    void resetEndsWhatStillRuns();
    void resetLeavesTheBannerAndTheIntroduction();
    void highestNumberOutOfRangeIsRefused_data();
    void highestNumberOutOfRangeIsRefused();
    void closeAppliesNothing();
    void arrowsStepTheHighestNumber_data();
    void arrowsStepTheHighestNumber();
    void exampleMessageFillsTheField();
    void fontChoiceAppliesAtOnce();
    void missingFontIsNamedAndCanBeChosenAgain();
    void pictureChoiceShowsAtOnce();
    void pictureSwitch();
    void soundChoice_data();
    void soundChoice();
    void choosingASoundStopsTheMusic();
    void prizeModeHidesThePrizeButtons();
    void colourSwatch_data();
    void colourSwatch();
    void backgroundColourSwitch();
    void soundSwitches_data();
    void soundSwitches();
    void fullScreenSwitch();
    void editMenuWorksInTheFields();
    void everyTextFitsItsPlace();
};

void TestDefWin::showingSwitchesContinuousDrawOffAndStaysModeless() {
    // Opening the window puts the continuous-draw toggle up, leaves its caption and the main
    // window usable, and a second request brings back the same window: a modeless dialog window.
    Fixture f;
    MainWin* w = f.open();
    w->autoBox->click();
    QVERIFY(w->autoBox->isChecked());
    DefWin* d = openSettings(w);
    QVERIFY(d->isVisible());
    QCOMPARE(d->windowTitle(), QStringLiteral("設定画面"));
    QCOMPARE(d->size(), QSize(316, 596));
    QCOMPARE(d->windowType(), Qt::Dialog);
    QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!d->isModal());
    QVERIFY(!w->autoBox->isChecked());
    QCOMPARE(w->autoBox->text(), QStringLiteral("連続選択開始"));
    QVERIFY(w->startBtn->isEnabled());
    w->prefmenu_Action();
    QCOMPARE(defWin(), d);
}

void TestDefWin::closingTheMainWindowClosesTheSettings() {
    // The settings window edits the main window only, so it closes when the main window does.
    Fixture f;
    openSettings(f.open());
    f.closeMainWin();
    QVERIFY(!hasMainWin());
    QVERIFY(!hasDefWin());
}

void TestDefWin::fillingShowsTheSettingsInForce() {
    // Every control shows the main window's value; the colour switch and full screen show the
    // window's real state, and only visible files of images are offered.
    Fixture f;
    f.makePicture("images/a.png", 10, 10, Qt::red);
    f.makePicture("images/b.png", 10, 10, Qt::blue);
    f.makePicture("images/.hidden.png", 10, 10, Qt::green);
    f.makePicture("images/sub/c.png", 10, 10, Qt::green);
    MainWin* w = f.open();
    w->max = 500;
    w->terop = QStringLiteral("ようこそ");
    w->yoko = 4;
    w->sName = {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("曲.mp3")};
    w->backimg = QStringLiteral("b.png");
    w->sousa[0] = 1;
    w->sousa[1] = 1;
    w->sousa[2] = 20;
    w->sousa[3] = 0;
    w->sousa[7] = 1;
    w->sousa[8] = 1;
    w->sousa[10] = 1;
    w->sousa[11] = 0;
    w->sousa[12] = 4;
    w->setBackColor(QColor(10, 20, 30));
    w->setUsesBackColor(true);
    w->setFullScreenMode(true);

    DefWin* d = openSettings(w);
    QCOMPARE(d->cmax->text(), QStringLiteral("500"));
    QCOMPARE(d->terop->text(), QStringLiteral("ようこそ"));
    QCOMPARE(d->yokolist->currentText(), QStringLiteral("4"));
    QCOMPARE(d->sName[0]->text(), QStringLiteral("a.wav"));
    QCOMPARE(d->sName[2]->text(), QStringLiteral("曲.mp3"));
    QCOMPARE(rows(d->imglist), (QStringList{"a.png", "b.png"}));
    QCOMPARE(d->imglist->currentText(), QStringLiteral("b.png"));
    QCOMPARE(d->sousa[0]->currentIndex(), 1);
    QCOMPARE(d->sousa[1]->currentText(), QStringLiteral("スタート→ストップ"));
    QCOMPARE(d->kan[1]->value(), 20);
    QCOMPARE(d->kan[0]->value(), 4);
    QCOMPARE(d->bcolor->fillColor(), QColor(10, 20, 30));
    QVERIFY(d->hasback->isChecked());
    QVERIFY(d->fullscr->isChecked());
    QVERIFY(d->imgcheck->isChecked());
    QVERIFY(d->soundBtn[0]->isChecked());
    QVERIFY(!d->soundBtn[1]->isChecked());
    QVERIFY(d->soundBtn[2]->isChecked());
    QCOMPARE(rows(d->bunreilist).size(), 10);
    QCOMPARE(d->bunreilist->currentText(), QStringLiteral("文例選択"));
}

void TestDefWin::fillingLeavesTheMainWindowAsItWas() {
    // Filling the controls raises no action: fonts, picture, sounds, switches and prize buttons
    // stay exactly as they were, even where a control cannot show the value in force.
    Fixture f;
    f.dialogs.fonts = {"Alpha", "Beta"};
    f.makePicture("images/a.png", 10, 10, Qt::red);
    f.makeWav("sound/bgm.wav");
    MainWin* w = f.open();
    w->msound[2] = openSound(f.path("sound/bgm.wav"));
    w->backimg = QStringLiteral("a.png");
    w->sousa[0] = 2;
    w->sousa[3] = 0;
    w->setUsesBackColor(true);
    w->sousa[7] = 0;
    w->sousa[10] = 1;
    w->sousa[11] = 0;
    w->setFullScreenMode(true);
    w->yoko = 2;
    const QStringList before = mainState(w);
    f.sound.log().clear();

    DefWin* d = openSettings(w);
    QCOMPARE(d->fontlist->currentText(),
             w->numberFont() + QStringLiteral("（この PC にありません）"));
    QCOMPARE(mainState(w), before);
    QVERIFY(f.sound.log().isEmpty());
    w->defWinshow();
    QCOMPARE(mainState(w), before);
    QVERIFY(f.sound.log().isEmpty());
}

void TestDefWin::outOfRangeValuesShowWithinRange_data() {
    QTest::addColumn<int>("yoko");
    QTest::addColumn<int>("stopMode");
    QTest::addColumn<int>("stopCount");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("prizeMode");
    QTest::addColumn<QList<int>>("stored");
    // Numbers clamp to the nearest end of their range; a choice that names no row is the default.
    QTest::newRow("too low") << 2 << -1 << 1 << 0 << -3 << QList<int>{3, 0, 3, 1, 0};
    QTest::newRow("too high") << 12 << 7 << 99 << 9 << 7 << QList<int>{8, 0, 30, 5, 0};
    QTest::newRow("at the ends") << 8 << 1 << 3 << 5 << 2 << QList<int>{8, 1, 3, 5, 2};
}

void TestDefWin::outOfRangeValuesShowWithinRange() {
    // What the window shows for a value outside a control's range lies within it, and so
    // does what applying it stores.
    QFETCH(int, yoko);
    QFETCH(int, stopMode);
    QFETCH(int, stopCount);
    QFETCH(int, interval);
    QFETCH(int, prizeMode);
    QFETCH(QList<int>, stored);
    Fixture f;
    MainWin* w = f.open();
    w->yoko = yoko;
    w->sousa[0] = prizeMode;
    w->sousa[1] = stopMode;
    w->sousa[2] = stopCount;
    w->sousa[12] = interval;
    DefWin* d = openSettings(w);
    QCOMPARE(d->yokolist->currentText().toInt(), stored[0]);
    QCOMPARE(d->sousa[1]->currentIndex(), stored[1]);
    QCOMPARE(d->kan[1]->value(), stored[2]);
    QCOMPARE(d->kan[0]->value(), stored[3]);
    QCOMPARE(d->sousa[0]->currentIndex(), stored[4]);
    d->PushButton3->click();
    QCOMPARE((QList<int>{w->yoko, w->sousa[1], w->sousa[2], w->sousa[12], w->sousa[0]}), stored);
}

void TestDefWin::reopeningRefillsAndRebuildsTheLists() {
    // Asking again while open discards unapplied edits; a window opened anew lists a picture
    // added since.
    Fixture f;
    f.makePicture("images/a.png", 10, 10, Qt::red);
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->cmax->setText("12");
    w->defWinshow();
    QCOMPARE(d->cmax->text(), QStringLiteral("75"));
    d->PushButton2->click();
    QVERIFY(!hasDefWin());
    f.makePicture("images/b.png", 10, 10, Qt::blue);
    DefWin* again = openSettings(w);
    QCOMPARE(rows(again->imglist), (QStringList{"a.png", "b.png"}));
}

void TestDefWin::continueKeepsTheGame() {
    // "設定(継続)" stores the applied settings, keeps the drawn numbers, the board and the prize
    // stock, saves the settings file and closes the window.
    Fixture f;
    f.makePicture("item/時計_2.png", 280, 200, Qt::red);
    MainWin* w = f.open();
    drawTwo(f, w);
    const int stock = w->klist->rowCount();
    const QString first = w->clist->cell(0, 0);
    DefWin* d = openSettings(w);
    d->cmax->setText("90");
    d->terop->setText(QStringLiteral("こんにちは"));
    d->yokolist->setCurrentIndex(2);
    d->sName[1]->setText(QStringLiteral("pon.wav"));
    d->sousa[0]->setCurrentIndex(1);
    d->sousa[1]->setCurrentIndex(1);
    d->kan[1]->setValue(25);
    d->kan[0]->setValue(3);
    d->PushButton3->click();

    QVERIFY(!hasDefWin());
    QCOMPARE(w->max, 90);
    QCOMPARE(w->terop, QStringLiteral("こんにちは"));
    QCOMPARE(w->yoko, 5);
    QCOMPARE(w->sName[1], QStringLiteral("pon.wav"));
    QVERIFY(!w->msound[1]);
    QCOMPARE(w->sousa[0], 1);
    QCOMPARE(w->sousa[1], 1);
    QCOMPARE(w->sousa[2], 25);
    QCOMPARE(w->sousa[12], 3);
    QCOMPARE(w->clist->rowCount(), 2);
    QCOMPARE(w->clist->cell(0, 0), first);
    QCOMPARE(w->p[first.toInt() - 1], 1);
    QCOMPARE(w->startBtn->text(), QStringLiteral("スタート"));
    QCOMPARE(w->klist->rowCount(), stock);
    QVERIFY(boardDrawnAt(w, 36, 36));

    const QStringList lines = f.defLines();
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines[0], QStringLiteral("90"));
    QCOMPARE(lines[1], QStringLiteral("こんにちは"));
    QCOMPARE(lines[5], QStringLiteral("pon.wav"));
    QCOMPARE(lines[7], QStringLiteral("5"));
    QCOMPARE(lines.mid(8, 3), (QStringList{"1", "1", "25"}));
    QCOMPARE(lines[20], QStringLiteral("3"));
}

void TestDefWin::resetStartsANewGame() {
    // "設定(初期化)" also clears the numbers, the history and the board, restarts the opening
    // message, shows "ゲーム開始" on the enabled start button, puts the toggle up, empties the
    // prize text, disables the prize-draw button and reloads the prizes; then saves and closes.
    Fixture f;
    f.makePicture("item/時計_2.png", 280, 200, Qt::red);
    MainWin* w = f.open();
    drawTwo(f, w);
    QVERIFY(boardDrawnAt(w, 36, 36));
    w->ktext->setText(QStringLiteral("時計"));
    w->klist->deleteAllRows();
    DefWin* d = openSettings(w);
    w->autoBox->setChecked(true);
    d->cmax->setText("30");
    d->PushButton1->click();

    QVERIFY(!hasDefWin());
    QCOMPARE(w->max, 30);
    QVERIFY(std::all_of(w->p.begin(), w->p.end(), [](int mark) { return mark == 0; }));
    QCOMPARE(w->clist->rowCount(), 0);
    QVERIFY(!boardDrawnAt(w, 36, 36));
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
    QVERIFY(w->startBtn->isEnabled());
    QVERIFY(!w->autoBox->isChecked());
    QCOMPARE(w->ktext->text(), QString());
    QVERIFY(!w->sentakuBtn->isEnabled());
    QCOMPARE(w->klist->rowCount(), 1);
    QCOMPARE(w->klist->cell(0, 0), QStringLiteral("時計"));

    const QStringList lines = f.defLines();
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines[0], QStringLiteral("30"));
}

void TestDefWin::resetEndsWhatStillRuns_data() {
    QTest::addColumn<QString>("running");
    QTest::newRow("spin") << "spin";
    QTest::newRow("prize draw") << "prize draw";
    QTest::newRow("pause of the continuous draw") << "pause";
}

void TestDefWin::resetEndsWhatStillRuns() {
    // A reset from the menu while something runs on the ball ends it: nothing settles into the
    // new game, which waits at "ゲーム開始" with the buttons usable.
    QFETCH(QString, running);
    Fixture f;
    f.makePicture("item/時計_2.png", 280, 200, Qt::red);
    MainWin* w = f.open();
    drawTwo(f, w);
    if (running == "spin") {
        w->startBtn->click();
    } else if (running == "prize draw") {
        w->sentakuBtn->click();
    } else {
        w->autoBox->click();
        f.advance(5000);
        w->autoBox->setChecked(true);
        w->autoTimer.setMode(Timer::Single);
    }
    f.advance(60);
    DefWin* d = openSettings(w);
    d->PushButton1->click();
    f.advance(10000);

    QCOMPARE(w->clist->rowCount(), 0);
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
    QVERIFY(w->startBtn->isEnabled());
    for (QPushButton* button : {w->setBtn, w->kkakuBtn, w->shokaiBtn, w->kakuBtn})
        QVERIFY(button->isEnabled());
    QCOMPARE(w->sentakuBtn->text(), QStringLiteral("景品選択"));
    QVERIFY(!w->no->isHidden());
    QVERIFY(w->ketu->isHidden());
    QCOMPARE(w->sTimer.mode() + w->findtimer.mode() + w->ktime.mode() + w->autoTimer.mode(), 0);
    QCOMPARE(w->opent.mode(), int(Timer::Multiple));
    QCOMPARE(w->kmax, w->klist->rowCount());
}

void TestDefWin::resetLeavesTheBannerAndTheIntroduction() {
    // A reset leaves the 大当たり banner of the last prize, and a running introduction goes on with
    // the first prize of the rebuilt catalogue.
    Fixture f;
    f.makePicture("item/時計_2.png", 280, 200, Qt::red);
    f.makePicture("item/花束_1.png", 280, 200, Qt::blue);
    MainWin* w = f.open();
    drawTwo(f, w);
    w->sentakuBtn->click();
    f.advance(3200);
    QVERIFY(!w->ketu->isHidden());
    openSettings(w)->PushButton1->click();
    QVERIFY(!w->ketu->isHidden());

    w->shokaiBtn->click();
    f.advance(1150);
    QCOMPARE(w->ktext->text(), QStringLiteral("花束\r1 個"));
    openSettings(w)->PushButton1->click();
    QVERIFY(w->no->isHidden());
    f.advance(1000);
    QCOMPARE(w->ktext->text(), QStringLiteral("時計\r2 個"));
    QCOMPARE(w->kphoto->backdrop().pixelColor(10, 10), QColor(Qt::red));
    f.advance(2000);
    QVERIFY(!w->no->isHidden());
    QCOMPARE(w->startBtn->text(), QStringLiteral("ゲーム開始"));
}

void TestDefWin::highestNumberOutOfRangeIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("10000") << "10000" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("no number") << "abc" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("9999") << "9999" << true;
    QTest::newRow("leading number") << "120番" << true;
}

void TestDefWin::highestNumberOutOfRangeIsRefused() {
    // A highest number outside 1 to 9999 is refused with a message: nothing is stored or saved
    // and the window stays open; within the range its leading number is stored.
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->cmax->setText(typed);
    d->terop->setText(QStringLiteral("変更"));
    for (QPushButton* button : {d->PushButton3, d->PushButton1}) {
        if (!hasDefWin()) break;
        button->click();
    }
    if (accepted) {
        QVERIFY(!hasDefWin());
        QCOMPARE(w->max, text::val(typed));
        QVERIFY(f.dialogs.messages.isEmpty());
        return;
    }
    QVERIFY(hasDefWin());
    QVERIFY(d->isVisible());
    QCOMPARE(f.dialogs.messages,
             QStringList(2, QStringLiteral("出現最大数は1〜9999の間で設定してください。")));
    QCOMPARE(w->max, 75);
    QCOMPARE(w->terop, QStringLiteral("Lets BINGO"));
    QVERIFY(!QFile::exists(f.path("def.txt")));
}

void TestDefWin::closeAppliesNothing() {
    // "閉じる" closes the window without storing or saving its fields.
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->cmax->setText("40");
    d->yokolist->setCurrentIndex(0);
    d->kan[1]->setValue(4);
    d->PushButton2->click();
    QVERIFY(!hasDefWin());
    QCOMPARE(w->max, 75);
    QCOMPARE(w->yoko, 6);
    QCOMPARE(w->sousa[2], 12);
    QVERIFY(!QFile::exists(f.path("def.txt")));
}

void TestDefWin::arrowsStepTheHighestNumber_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("9999 up") << "9999" << true << "9999";
    QTest::newRow("9999 down") << "9999" << false << "9998";
    QTest::newRow("1 down") << "1" << false << "1";
    QTest::newRow("1 up") << "1" << true << "2";
    QTest::newRow("75 up") << "75" << true << "76";
    QTest::newRow("75 down") << "75" << false << "74";
    QTest::newRow("only the text stops") << "10000" << true << "10001";
    QTest::newRow("no number") << "abc" << true << "1";
}

void TestDefWin::arrowsStepTheHighestNumber() {
    // The arrows step the field by one, the up arrow except at "9999", the down one except at "1".
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    Fixture f;
    DefWin* d = openSettings(f.open());
    d->cmax->setText(before);
    clickArrow(d->LittleArrows1, up ? Qt::UpArrow : Qt::DownArrow);
    QCOMPARE(d->cmax->text(), after);
}

void TestDefWin::exampleMessageFillsTheField() {
    // An example fills the message field and the popup shows its prompt again; the main window's
    // message waits for an apply.
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->bunreilist->setCurrentIndex(3);
    QCOMPARE(d->terop->text(), QStringLiteral("豪華景品が当たる！"));
    QCOMPARE(d->bunreilist->currentIndex(), 0);
    QCOMPARE(d->bunreilist->currentText(), QStringLiteral("文例選択"));
    QCOMPARE(w->terop, QStringLiteral("Lets BINGO"));
    d->PushButton3->click();
    QCOMPARE(w->terop, QStringLiteral("豪華景品が当たる！"));
}

void TestDefWin::fontChoiceAppliesAtOnce() {
    // The font list preselects the last row naming the number display's font, and a choice
    // changes that font at once and recomputes the text scale.
    Fixture f;
    MainWin* w = f.open();
    const QString current = w->numberFont();
    f.dialogs.fonts = {"Alpha", current, "Beta", current, "DejaVu Serif"};
    DefWin* d = openSettings(w);
    QCOMPARE(d->fontlist->currentIndex(), 3);
    w->sousa[13] = 0;
    d->fontlist->setCurrentIndex(4);
    QCOMPARE(w->numberFont(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w->no->font().family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(w->sousa[13] > 0);
    d->PushButton2->click();
    QCOMPARE(w->numberFont(), QStringLiteral("DejaVu Serif"));
}

void TestDefWin::missingFontIsNamedAndCanBeChosenAgain() {
    // The settings' font, missing here, is the first row, by its name; the list's fonts follow.
    Fixture f;
    MainWin* w = f.open();
    w->setNumberFont(QStringLiteral("Yu Gothic UI"));
    f.dialogs.fonts = {"Alpha", "Beta"};
    DefWin* d = openSettings(w);
    QCOMPARE(rows(d->fontlist),
             QStringList({"Yu Gothic UI（この PC にありません）", "Alpha", "Beta"}));
    QCOMPARE(d->fontlist->currentIndex(), 0);
    d->fontlist->setCurrentIndex(2);
    QCOMPARE(w->numberFont(), QStringLiteral("Beta"));
    d->fontlist->setCurrentIndex(0);
    QCOMPARE(w->numberFont(), QStringLiteral("Yu Gothic UI"));
}

void TestDefWin::pictureChoiceShowsAtOnce() {
    // Choosing a picture stores its name and shows it on the board at once, picture switch off.
    Fixture f;
    f.makePicture("images/a.png", 10, 10, Qt::red);
    f.makePicture("images/b.png", 12, 8, Qt::blue);
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    QVERIFY(!d->imgcheck->isChecked());
    d->imglist->setCurrentIndex(1);
    QCOMPARE(w->backimg, QStringLiteral("b.png"));
    QCOMPARE(w->result->backdrop().size(), QSize(12, 8));
    QCOMPARE(w->sousa[7], 0);
}

void TestDefWin::pictureSwitch() {
    // The picture switch sets element 7 and shows the selected picture, or none when nothing
    // that opens as a picture is selected.
    Fixture f;
    f.makePicture("images/a.png", 10, 10, Qt::red);
    f.write("images/note.txt", "not a picture");
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->imgcheck->click();
    QCOMPARE(w->sousa[7], 1);
    QVERIFY(w->result->backdrop().isNull());
    d->imgcheck->click();
    d->imglist->setCurrentIndex(0);
    d->imgcheck->click();
    QCOMPARE(w->sousa[7], 1);
    QCOMPARE(w->result->backdrop().size(), QSize(10, 10));
    d->imgcheck->click();
    QCOMPARE(w->sousa[7], 0);
    QVERIFY(w->result->backdrop().isNull());
    d->imglist->setCurrentIndex(1);
    d->imgcheck->click();
    QCOMPARE(w->sousa[7], 1);
    QVERIFY(w->result->backdrop().isNull());
}

void TestDefWin::soundChoice_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("cancelled") << 1 << ""
                               << "old.wav" << true;
    QTest::newRow("a sound from elsewhere") << 0 << "elsewhere/ding.wav"
                                            << "ding.wav" << true;
    QTest::newRow("not a sound") << 2 << "elsewhere/readme.txt"
                                 << "readme.txt" << false;
}

void TestDefWin::soundChoice() {
    // A chosen file's name goes into the field and the main window, and its slot holds it opened
    // from where it was chosen (empty when it is no sound); a cancelled dialog changes nothing.
    QFETCH(int, row);
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(bool, loaded);
    Fixture f;
    f.makeWav("elsewhere/ding.wav");
    f.write("elsewhere/readme.txt", "text");
    f.makeWav("sound/old.wav");
    MainWin* w = f.open();
    w->sName[row] = QStringLiteral("old.wav");
    w->msound[row] = openSound(f.path("sound/old.wav"));
    DefWin* d = openSettings(w);
    f.dialogs.nextFile = chosen.isEmpty() ? QString() : f.path(chosen);
    d->sget[row]->click();
    QCOMPARE(f.dialogs.fileFolders, QStringList{f.path("sound")});
    QCOMPARE(d->sName[row]->text(), stored);
    QCOMPARE(w->sName[row], stored);
    QCOMPARE(bool(w->msound[row]), loaded);
    if (loaded) {
        w->msound[row]->play();
        QCOMPARE(f.sound.log().last(), "play " + stored);
    }
}

void TestDefWin::choosingASoundStopsTheMusic() {
    // Choosing any sound while the music plays stops it, and it is not started again.
    Fixture f;
    f.makeWav("sound/bgm.wav");
    f.makeWav("elsewhere/ding.wav");
    MainWin* w = f.open();
    w->msound[2] = openSound(f.path("sound/bgm.wav"));
    w->sousa[10] = 1;
    w->musicplay(true);
    DefWin* d = openSettings(w);
    f.sound.log().clear();
    f.dialogs.nextFile = f.path("elsewhere/ding.wav");
    d->sget[0]->click();
    QCOMPARE(f.sound.log(), QStringList{"stop bgm.wav"});
    d->PushButton3->click();
    w->sousa[8] = 1;
    w->startBtn->click();
    QCOMPARE(f.sound.log(), (QStringList{"stop bgm.wav", "play ding.wav"}));
}

void TestDefWin::prizeModeHidesThePrizeButtons() {
    // "景品機能を使用しない" hides the three prize buttons at once, another row shows them again;
    // the stored mode waits for an apply.
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->sousa[0]->setCurrentIndex(2);
    for (QPushButton* button : {w->sentakuBtn, w->kkakuBtn, w->shokaiBtn})
        QVERIFY(button->isHidden());
    QCOMPARE(w->sousa[0], 0);
    d->sousa[0]->setCurrentIndex(1);
    for (QPushButton* button : {w->sentakuBtn, w->kkakuBtn, w->shokaiBtn})
        QVERIFY(!button->isHidden());
    d->sousa[1]->setCurrentIndex(1);
    QCOMPARE(w->sousa[1], 0);
}

void TestDefWin::colourSwatch_data() {
    QTest::addColumn<bool>("chosen");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestDefWin::colourSwatch() {
    // A press on the swatch asks for a colour from its own; a chosen one colours the swatch and
    // the main window at once, a cancelled picker changes nothing.
    QFETCH(bool, chosen);
    Fixture f;
    MainWin* w = f.open();
    w->setBackColor(QColor(1, 2, 3));
    DefWin* d = openSettings(w);
    if (chosen) f.dialogs.nextColour = QColor(200, 100, 50);
    QTest::mouseClick(d->bcolor, Qt::LeftButton);
    QCOMPARE(f.dialogs.colourPrompts, QStringList{"背景色を選択"});
    const QColor expected = chosen ? QColor(200, 100, 50) : QColor(1, 2, 3);
    QCOMPARE(d->bcolor->fillColor(), expected);
    QCOMPARE(w->backColor(), expected);
    QVERIFY(!w->usesBackColor());
}

void TestDefWin::backgroundColourSwitch() {
    // The colour switch makes the main window use its colour or not, and sets element 3.
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->hasback->click();
    QVERIFY(w->usesBackColor());
    QCOMPARE(w->sousa[3], 1);
    d->hasback->click();
    QVERIFY(!w->usesBackColor());
    QCOMPARE(w->sousa[3], 0);
}

void TestDefWin::soundSwitches_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("number sound") << 0 << QStringList{};
    QTest::newRow("prize sound") << 1 << QStringList{};
    QTest::newRow("music") << 2 << QStringList{"loop bgm.wav", "stop bgm.wav"};
}

void TestDefWin::soundSwitches() {
    // Each sound switch sets its element at once; the music switch also starts and stops it.
    QFETCH(int, row);
    QFETCH(QStringList, heard);
    Fixture f;
    f.makeWav("sound/bgm.wav");
    MainWin* w = f.open();
    w->msound[2] = openSound(f.path("sound/bgm.wav"));
    DefWin* d = openSettings(w);
    d->soundBtn[row]->click();
    QCOMPARE(w->sousa[8 + row], 1);
    d->soundBtn[row]->click();
    QCOMPARE(w->sousa[8 + row], 0);
    QCOMPARE(f.sound.log(), heard);
}

void TestDefWin::fullScreenSwitch() {
    // Full screen hides the menu bar; leaving it shows the bar again.
    Fixture f;
    MainWin* w = f.open();
    DefWin* d = openSettings(w);
    d->fullscr->click();
    QVERIFY(w->isFullScreenMode());
    QVERIFY(!w->menuBarVisible());
    d->fullscr->click();
    QVERIFY(!w->isFullScreenMode());
    QVERIFY(w->menuBarVisible());
}

void TestDefWin::editMenuWorksInTheFields() {
    // Cut, paste, undo and clear from the edit menu act on the settings window's focused field.
    Fixture f;
    DefWin* d = openSettings(f.open());
    QApplication::setActiveWindow(d);
    d->terop->setFocus();
    QCOMPARE(QApplication::focusWidget(), d->terop);
    d->terop->selectAll();
    menuBar1()->EditCut->trigger();
    QCOMPARE(d->terop->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Lets BINGO"));
    menuBar1()->EditUndo->trigger();
    QCOMPARE(d->terop->text(), QStringLiteral("Lets BINGO"));

    d->sName[0]->setFocus();
    menuBar1()->EditPaste->trigger();
    QCOMPARE(d->sName[0]->text(), QStringLiteral("Lets BINGO"));
    d->sName[0]->selectAll();
    menuBar1()->EditClear->trigger();
    QCOMPARE(d->sName[0]->text(), QString());
}

void TestDefWin::everyTextFitsItsPlace() {
    // Every label and check box shows its whole text inside its place, so nothing is cut off.
    Fixture f;
    DefWin* d = openSettings(f.open());
    for (StaticText* label : d->moji) {
        if (!label) continue;
        const QFontMetrics metrics(label->font());
        const QString shown = label->QLabel::text();
        const QSize needed =
            label->wordWrap()
                ? metrics.boundingRect(QRect(QPoint(), label->size()), Qt::TextWordWrap, shown)
                      .size()
                : QSize(metrics.horizontalAdvance(shown), metrics.height());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(shown));
    }
    for (QCheckBox* box : {d->fullscr, d->imgcheck, d->hasback, d->soundBtn[0]})
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
}

QTEST_MAIN(TestDefWin)
#include "test_defwin.moc"
