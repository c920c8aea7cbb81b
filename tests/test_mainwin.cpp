/*
 * Checks the main window's layout, menus, timers, text and built-in media by driving real widgets
 * and comparing what they report or paint. Qt Test runs each test of the class once, or once per
 * row where a slot of the same name ending in _data fills a table. A test that needs a window
 * either takes an opened one from the fixture, with the settings loaded, or builds a bare MainWin
 * to see it before loading. The fixture is declared ahead of such a local window, so that the
 * window is destroyed first.
 */
#include <sys/resource.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "app/app.h"
#include "mainwin/gamearea.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"

using ControlOf = QWidget* (*)(MainWin*);
// Lets a control getter travel through a test table from controls_data to controls. The rows hold
// functions rather than widgets because the table is filled before the row's window exists. The
// declaration has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ControlOf)

namespace {

// Where a control lies in the game area (window coordinates below the menu bar).
QRect inArea(MainWin* w, QWidget* control) {
    // The control may be nested in a container, so its own pos() would be relative to that
    // container; mapTo adds up the offsets as far as the game area, which must be an ancestor of
    // the control.
    return QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
}

// Sizes the window so that the game area, not the window, gets the given height: the area starts
// below the menu bar, so its y is added. Processing events lets the resize handling finish before
// a test reads positions.
void resizeArea(MainWin* w, int width, int height) {
    w->resize(width, height + w->content()->y());
    QCoreApplication::processEvents();
}

// Reads the caption from the two widget kinds that the table gives captions for. Another kind
// yields an empty string, so a table row with a caption for it would fail.
QString captionOf(QWidget* control) {
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    if (auto* label = qobject_cast<StaticText*>(control)) return label->text();
    return {};
}

// The peak resident size, which Linux gives in kilobytes. It never falls, so memory that was taken
// and released again between two readings still shows once it goes past the earlier peak.
long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The part of the area at x, y as it paints it.
QImage paintedAt(GameArea& area, int x, int y) {
    // Only a 64 × 8 piece is rendered, with its corner at 0, 0 of the image, so the picture itself
    // adds next to nothing to a memory measurement. The area need not be shown for this.
    QImage part(64, 8, QImage::Format_RGB32);
    area.render(&part, QPoint(), QRegion(x, y, 64, 8));
    return part;
}

}  // namespace

// Qt Test finds tests and their tables by name among the private slots, so a new one has to be
// declared here. The application object lives through the whole run, so a change made to it in one
// slot can still be in force in later ones.
class TestMainWin : public QObject {
    Q_OBJECT
private slots:
    void windowProperties();
    void controls_data();
    void controls();
    void resizedRecentres_data();
    void resizedRecentres();
    void resizedWaitsForSettings();
    void textsizeSetFollowsDigitsAndColumns_data();
    void textsizeSetFollowsDigitsAndColumns();
    void textsizeSetSurvivesAZeroWidthDigit();
    void menuBar();
    void ctrlQQuitsAndSaves_data();
    void ctrlQQuitsAndSaves();
    void qtDialogsSpeakJapanese();
    void lightTextReadsOnALightBall_data();
    void lightTextReadsOnALightBall();
    void menuBarFollowsThePointerInFullScreen_data();
    void menuBarFollowsThePointerInFullScreen();
    void fullScreenKeepsTheLayoutStill();
    void metalStaysCheapForAHugeArea();
    void timersStartAsDesigned();
    void builtInMedia();
    void fileTypesAreRegistered();
};

void TestMainWin::windowProperties() {
    // The window is titled Korimbo and its game area below the menu bar is 814 × 583.
    Fixture f;
    MainWin* w = f.open();
    QCOMPARE(w->windowTitle(), QString("Korimbo"));
    QCOMPARE(w->content()->size(), QSize(814, 583));
    QCOMPARE(w->minimumSize(), QSize(64, 64));
    QCOMPARE(w->maximumSize(), QSize(32000, 32000));
    QVERIFY(w->menuBarVisible());
    QVERIFY(!w->usesBackColor());
}

void TestMainWin::controls_data() {
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    // Places are given in game area coordinates even for nested controls. For example, startBtn at
    // 226, 455 lies 212, 10 inside contBox, whose corner is at 14, 445.
    auto row = [](const char* name, ControlOf c, QRect r, QString caption, bool shown) {
        QTest::newRow(name) << c << r << caption << shown;
    };
    row(
        "contBox", [](MainWin* w) -> QWidget* { return w->contBox; }, {14, 445, 427, 123}, "",
        true);
    row(
        "back", [](MainWin* w) -> QWidget* { return w->back; }, {20, 25, 421, 415}, "", true);
    row(
        "clist", [](MainWin* w) -> QWidget* { return w->clist; }, {5, 4, 79, 50}, "", false);
    row(
        "result", [](MainWin* w) -> QWidget* { return w->result; }, {455, 16, 335, 803}, "", true);
    row(
        "kakuBtn", [](MainWin* w) -> QWidget* { return w->kakuBtn; }, {226, 507, 85, 22},
        "番号確認", true);
    row(
        "startBtn", [](MainWin* w) -> QWidget* { return w->startBtn; }, {226, 455, 201, 40},
        "ゲーム開始", true);
    row(
        "sentakuBtn", [](MainWin* w) -> QWidget* { return w->sentakuBtn; }, {22, 455, 196, 40},
        "景品選択", true);
    row(
        "klist", [](MainWin* w) -> QWidget* { return w->klist; }, {335, 14, 292, 58}, "", false);
    row(
        "kphoto", [](MainWin* w) -> QWidget* { return w->kphoto; }, {87, 105, 280, 200}, "", true);
    row(
        "ktext", [](MainWin* w) -> QWidget* { return w->ktext; }, {22, 311, 416, 108}, "", true);
    row(
        "shokaiBtn", [](MainWin* w) -> QWidget* { return w->shokaiBtn; }, {150, 507, 68, 22},
        "景品紹介", true);
    row(
        "setBtn", [](MainWin* w) -> QWidget* { return w->setBtn; }, {22, 507, 47, 22}, "設定",
        true);
    row(
        "autoBox", [](MainWin* w) -> QWidget* { return w->autoBox; }, {319, 507, 106, 24},
        "連続選択開始", true);
    row(
        "cwright", [](MainWin* w) -> QWidget* { return w->cwright; }, {30, 546, 397, 17}, "", true);
    row(
        "kkakuBtn", [](MainWin* w) -> QWidget* { return w->kkakuBtn; }, {76, 507, 68, 22},
        "景品確認", true);
    row(
        "no", [](MainWin* w) -> QWidget* { return w->no; }, {20, 91, 421, 349}, "55", true);
    row(
        "ketu", [](MainWin* w) -> QWidget* { return w->ketu; }, {131, 25, 205, 77}, "", false);
}

void TestMainWin::controls() {
    // Each control sits at its design place, moved only with its container, with its caption.
    QFETCH(ControlOf, control);
    QFETCH(QRect, design);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    Fixture f;
    MainWin w;  // not opened: the layout stays at its design positions
    QWidget* c = control(&w);
    QCOMPARE(inArea(&w, c), design);
    // The window is never shown here, so isVisible would be false for every control. isHidden
    // tells whether the control itself was hidden.
    QCOMPARE(c->isHidden(), !shown);
    // An empty caption in the table means that the caption is not checked, not that it has to be
    // empty.
    if (!caption.isEmpty()) QCOMPARE(captionOf(c), caption);
}

void TestMainWin::resizedRecentres_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("offset");
    // The offset is half of what the area has beyond 800 × 580, cut towards zero: (814 - 800) / 2
    // = 7 and (583 - 580) / 2 = 1.5, which gives 1.
    QTest::newRow("design size") << QSize(814, 583) << QPoint(7, 1);
    QTest::newRow("1280 x 800") << QSize(1280, 800) << QPoint(240, 110);
    // Negative halves are cut towards zero too: (797 - 800) / 2 = -1.5 gives -1, where rounding
    // down would give -2.
    QTest::newRow("smaller") << QSize(797, 577) << QPoint(-1, -1);
    QTest::newRow("layout size") << QSize(800, 580) << QPoint(0, 0);
}

void TestMainWin::resizedRecentres() {
    // The three areas are centred as an 800 × 580 layout; their controls move with them.
    QFETCH(QSize, area);
    QFETCH(QPoint, offset);
    Fixture f;
    MainWin* w = f.open();
    resizeArea(w, area.width(), area.height());
    QCOMPARE(w->content()->size(), area);
    // These base places belong to the centred layout and differ from the design places in
    // controls_data: back starts at 20, 14 here and at 20, 25 there.
    QCOMPARE(w->result->pos(), QPoint(455, 16) + offset);
    QCOMPARE(w->back->pos(), QPoint(20, 14) + offset);
    QCOMPARE(w->contBox->pos(), QPoint(20, 450) + offset);
    // Nested controls keep their place inside the container: startBtn lies 212, 10 inside contBox,
    // so 20 + 212 = 232 and 450 + 10 = 460. Likewise no lies 66 below the top of back, and 14 + 66
    // = 80.
    QCOMPARE(inArea(w, w->startBtn).topLeft(), QPoint(232, 460) + offset);
    QCOMPARE(inArea(w, w->no).topLeft(), QPoint(20, 80) + offset);
}

void TestMainWin::resizedWaitsForSettings() {
    // Before the settings are loaded (max 0) a resize moves nothing.
    Fixture f;
    MainWin w;
    // Qt holds back the resize event of a hidden widget, so the window has to be shown for the
    // resize to reach its handling.
    w.show();
    resizeArea(&w, 1280, 800);
    // With the settings loaded, this size would put back at 20 + 240 = 260 and 14 + 110 = 124.
    QCOMPARE(inArea(&w, w.back).topLeft(), QPoint(20, 25));
    QCOMPARE(inArea(&w, w.contBox).topLeft(), QPoint(14, 445));
}

// The rows sit on both sides of each change in digit count, 99 to 100 and 999 to 1000. The divisor
// equals the number of digits in max, and from three digits on the board text gains 2 pixels.
void TestMainWin::textsizeSetFollowsDigitsAndColumns_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("yoko");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<double>("extra");
    QTest::addColumn<int>("numberPercent");
    QTest::newRow("75, 6 columns") << 75 << 6 << 2.0 << 0.0 << 200;
    QTest::newRow("99, 3 columns") << 99 << 3 << 2.0 << 0.0 << 200;
    QTest::newRow("100") << 100 << 6 << 3.0 << 2.0 << 160;
    QTest::newRow("999, 8 columns") << 999 << 8 << 3.0 << 2.0 << 160;
    QTest::newRow("1000") << 1000 << 6 << 4.0 << 2.0 << 130;
    QTest::newRow("9999, 8 columns") << 9999 << 8 << 4.0 << 2.0 << 130;
}

void TestMainWin::textsizeSetFollowsDigitsAndColumns() {
    // The text scale comes from the width of "0"; board and number sizes follow digits and columns.
    QFETCH(int, max);
    QFETCH(int, yoko);
    QFETCH(double, divisor);
    QFETCH(double, extra);
    QFETCH(int, numberPercent);
    Fixture f;
    MainWin* w = f.open();
    w->max = max;
    w->yoko = yoko;
    w->textsizeSet();
    // The expected scale is measured with the family the control really uses, because digit widths
    // differ between machines. If "0" were 100 wide at 200 pixels, the scale would be 200 / 100 *
    // 30 + 60 = 120. With max 75 and 6 columns, the board text is then 345 / 6 / 2 * 1.2 = 34.5,
    // cut to 34, and the number 120 * 200 / 100 = 240.
    QFont font(w->no->font().family());
    font.setPixelSize(200);
    const int scale = int(200.0 / QFontMetricsF(font).horizontalAdvance("0") * 30.0 + 60.0);
    QCOMPARE(w->sousa[13], scale);
    QCOMPARE(w->result->graphics().textSize(), int(345.0 / yoko / divisor * scale / 100.0 + extra));
    QCOMPARE(w->no->textSize(), int(double(scale) * numberPercent / 100));
}

void TestMainWin::textsizeSetSurvivesAZeroWidthDigit() {
    // A font that reports no width for "0", or columns outside 3 to 8, still gives usable sizes.
    Fixture f;
    MainWin* w = f.open();
    w->setNumberFont(QStringLiteral("NoSuchFontAnywhere"));
    // The number of columns is a divisor in the size formula spelled out in the test above, so
    // dividing by this 0 unchanged would give no usable size.
    w->yoko = 0;
    w->textsizeSet();
    QVERIFY(w->sousa[13] > 0);
    QVERIFY(w->result->graphics().textSize() > 0);
    QVERIFY(w->no->textSize() > 0);
}

void TestMainWin::menuBar() {
    // The menu bar holds ファイル (終了 Ctrl+Q, 環境設定...) and 編集 with the standard commands.
    Fixture f;
    f.open();
    MenuBar1* bar = menuBar1();
    QCOMPARE(bar->FileMenu->title(), QString("ファイル"));
    QCOMPARE(bar->FileQuit->text(), QString("終了"));
    QCOMPARE(bar->FileQuit->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(bar->prefmenu->text(), QString("環境設定..."));
    QCOMPARE(bar->EditMenu->title(), QString("編集"));
    QStringList items;
    // Each entry becomes its text, a space and its shortcut. An entry without a shortcut keeps the
    // trailing space, hence "クリア " in the expected list.
    for (QAction* a : bar->EditMenu->actions())
        items << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
    QCOMPARE(items, (QStringList{"取り消し Ctrl+Z", "-", "カット Ctrl+X", "コピー Ctrl+C",
                                 "ペースト Ctrl+V", "クリア "}));
}

void TestMainWin::ctrlQQuitsAndSaves_data() {
    QTest::addColumn<QString>("fullScreen");
    QTest::addColumn<bool>("fromSettings");
    QTest::newRow("menu bar shown") << "0" << false;
    QTest::newRow("full screen") << "1" << false;
    QTest::newRow("menu bar hidden") << "2" << false;
    QTest::newRow("full screen, settings window active") << "1" << true;
}

void TestMainWin::ctrlQQuitsAndSaves() {
    // Ctrl+Q quits with the usual save whenever a Korimbo window is active, menu bar shown or not.
    QFETCH(QString, fullScreen);
    QFETCH(bool, fromSettings);
    Fixture f;
    // The settings file has to be written before the window opens, because opening is what reads
    // it.
    f.writeDef(defFile({{20, fullScreen}}));
    MainWin* w = f.open();
    QCOMPARE(w->menuBarVisible(), fullScreen == "0");
    // A recognisable value that exists only in memory until the save, so finding it in the file
    // proves that quitting wrote the current state.
    w->terop = QStringLiteral("保存の印");
    QWidget* active = w;
    if (fromSettings) {
        w->setBtn->click();
        active = defWin();
    }
    // Qt matches shortcuts against the active window, so the key press alone would not be enough
    // to trigger the menu command.
    QApplication::setActiveWindow(active);
    QTest::keyClick(active, Qt::Key_Q, Qt::ControlModifier);
    // A widget closed with deferred deletion normally goes only when control returns to the event
    // loop, which does not happen inside this test. Sending those events by hand completes it; w
    // must not be used after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!hasMainWin());
    QCOMPARE(f.defLines().size(), 29);
    QCOMPARE(f.defLines().at(1), QStringLiteral("保存の印"));
}

void TestMainWin::qtDialogsSpeakJapanese() {
    // Qt's own dialogs and buttons (the colour picker, the file chooser, Cancel) speak Japanese.
    speakJapanese(*qApp);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // translate returns the source text when it finds no translation, so a result that differs
    // from it shows that a translation is installed, without tying the test to its exact wording.
    QVERIFY(QCoreApplication::translate("QColorDialog", "Select Color") != "Select Color");
    QVERIFY(QCoreApplication::translate("QFileDialog", "Open") != "Open");
}

// Each row leaves either the number or the prize text empty, so the dark pixels counted belong to
// the one text under test.
void TestMainWin::lightTextReadsOnALightBall_data() {
    QTest::addColumn<QColor>("ball");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prizeText");
    QTest::newRow("white number on a near-white ball") << QColor(224, 224, 224) << "88"
                                                       << "";
    QTest::newRow("prize text on a grey ball") << QColor(160, 160, 160) << ""
                                               << "ケーキ\rあと 2 個";
}

void TestMainWin::lightTextReadsOnALightBall() {
    // The white number and the light grey prize text keep their colours and gain a thin dark edge,
    // so they read on the lightest ball.
    QFETCH(QColor, ball);
    QFETCH(QString, number);
    QFETCH(QString, prizeText);
    Fixture f;
    MainWin* w = f.open();
    // The opening message's timer is created running, so it is switched off before the test sets
    // its own texts.
    w->opent.setMode(Timer::Off);
    w->back->setFillColor(ball);
    w->no->setText(number);
    w->ktext->setText(prizeText);
    QCOMPARE(w->no->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(w->ktext->palette().color(QPalette::WindowText), QColor(0xBA, 0xBA, 0xBA));
    // Grabbing back also paints its child controls, so the image holds the ball with the text on
    // top. The rectangles below are relative to back and pick the middle for the number and a
    // lower strip for the prize text.
    const QImage shown = w->back->grab().toImage();
    const QRect inner = number.isEmpty() ? QRect(110, 290, 200, 90) : QRect(110, 110, 200, 200);
    int dark = 0;
    // The ball's grey is 224 or 160 and the text's is 255 or 186, so neither they nor blends of
    // them fall below 100. What is counted here is the dark edge.
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) dark += qGray(shown.pixel(x, y)) < 100;
    QVERIFY2(dark > 50, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
}

void TestMainWin::menuBarFollowsThePointerInFullScreen_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("shownAfter");
    QTest::newRow("59 shows") << false << 59 << true;
    QTest::newRow("61 hides") << true << 61 << false;
    QTest::newRow("60 keeps hidden") << false << 60 << false;
    QTest::newRow("60 keeps shown") << true << 60 << true;
}

void TestMainWin::menuBarFollowsThePointerInFullScreen() {
    // In full screen the menu bar shows above y 60 and hides below it; 60 itself changes nothing.
    QFETCH(bool, shownBefore);
    QFETCH(int, y);
    QFETCH(bool, shownAfter);
    Fixture f;
    MainWin* w = f.open();
    w->setFullScreenMode(true);
    w->setMenuBarVisible(shownBefore);
    w->MouseMove(100, y);
    QCOMPARE(w->menuBarVisible(), shownAfter);
    // Outside full screen the pointer has no say: y 200 is well past the limit, yet the menu bar
    // has to stay.
    w->setFullScreenMode(false);
    w->setMenuBarVisible(true);
    w->MouseMove(100, 200);
    QVERIFY(w->menuBarVisible());
}

void TestMainWin::fullScreenKeepsTheLayoutStill() {
    // In full screen the menu bar lies over the game: showing it moves nothing.
    Fixture f;
    MainWin* w = f.open();
    w->setFullScreenMode(true);
    // Lets the change to full screen settle first, so that a late resize is not mistaken for
    // movement caused by the menu bar.
    QCoreApplication::processEvents();
    w->setMenuBarVisible(false);
    // The area's own position is added to get window coordinates. Without it, a shift of the whole
    // area would go unnoticed, since the ball would keep its place inside it.
    const QPoint ball = inArea(w, w->back).topLeft() + w->content()->pos();
    w->setMenuBarVisible(true);
    QCOMPARE(inArea(w, w->back).topLeft() + w->content()->pos(), ball);
}

void TestMainWin::metalStaysCheapForAHugeArea() {
    // However big the area grows, its brushed metal costs no more than the largest screen's worth,
    // and it still runs from light at the top to dark at the bottom, even along every row.
    Fixture f;
    GameArea area;
    // A full picture of this area at 4 bytes a pixel would take 16000 * 16000 * 4 bytes, about 977
    // MB, far beyond the 64 MB allowed below.
    area.resize(16000, 16000);
    const long before = peakMemoryKb();
    const QImage top = paintedAt(area, 0, 0);
    const QImage bottomLeft = paintedAt(area, 0, 15992);
    // 15936 + 64 and 15992 + 8 both make 16000, so this piece ends exactly in the bottom right
    // corner. Equal pieces at both ends of the same rows show that the shade does not change along
    // them.
    const QImage bottomRight = paintedAt(area, 15936, 15992);
    QVERIFY2(
        peakMemoryKb() - before < 64 * 1024,
        qPrintable(QStringLiteral("the metal took %1 MB").arg((peakMemoryKb() - before) / 1024)));
    QCOMPARE(bottomRight, bottomLeft);
    QVERIFY(qGray(top.pixel(0, 1)) > qGray(bottomLeft.pixel(0, 7)) + 40);
}

void TestMainWin::timersStartAsDesigned() {
    // The opening message's timer is created running at 500 ms; the others are off.
    Fixture f;
    // Built without opening, so the timers are seen as the constructor leaves them.
    MainWin w;
    QCOMPARE(w.opent.mode(), 2);
    QCOMPARE(w.opent.period(), 500);
    QCOMPARE(w.sTimer.mode(), 0);
    QCOMPARE(w.sTimer.period(), 100);
    QCOMPARE(w.ktime.period(), 1000);
    QCOMPARE(w.findtimer.period(), 250);
    QCOMPARE(w.autoTimer.period(), 1500);
    QCOMPARE(w.ktime.mode() + w.findtimer.mode() + w.autoTimer.mode(), 0);
}

void TestMainWin::builtInMedia() {
    // kete's white parts are transparent and it is the backdrop of ketu; jan is a playable sound.
    Fixture f;
    MainWin* w = f.open();
    const QImage& picture = kete();
    QVERIFY(!picture.isNull());
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    // A fully transparent picture would pass the corner check, so at least one solid pixel is
    // required as well. The search stops at the first one found.
    bool opaque = false;
    for (int y = 0; y < picture.height() && !opaque; ++y)
        for (int x = 0; x < picture.width() && !opaque; ++x)
            opaque = qAlpha(picture.pixel(x, y)) == 255;
    QVERIFY(opaque);
    QCOMPARE(w->ketu->backdrop(), picture);
    QVERIFY(jan() != nullptr);
    jan()->play();
    // The fixture's log stands in for hearing the sound: it must hold this one entry and nothing
    // else.
    QCOMPARE(f.sound.log(), QStringList{"play jan.wav"});
}

void TestMainWin::fileTypesAreRegistered() {
    // Start-up registers "text" and "special/any".
    App::registerFileTypes();
    const auto& types = App::fileTypes();
    QCOMPARE(types.size(), 2);
    // Name, creator and type are joined so that one comparison covers all three, and their order
    // in the list counts too.
    QCOMPARE(types[0].name + types[0].creator + types[0].type, QString("textR*chTEXT"));
    QCOMPARE(types[1].name + types[1].creator + types[1].type, QString("special/any????????"));
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestMainWin)
#include "test_mainwin.moc"
