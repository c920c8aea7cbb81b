#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "audience/audience.h"
#include "audience/placement.h"
#include "audience/scene.h"
#include "cards/cards.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/spin.h"

namespace {

// The screens of this test program: the host's laptop, and a projector beside it.
const QRect kLaptop(0, 0, 1366, 768);
const QRect kProjector(1366, 0, 1920, 1080);
constexpr int kPitch = 54, kDiameter = 52;  // the board's cells at six columns

// Draws number in colour (14a, 14b, 14c), by a spin of stop count 3.
void drawNumber(Fixture& f, MainWin* w, int number, int a, int b, int c) {
    w->sousa[2] = 3;
    scriptDraw(f, number, a, b, c);
    pressStart(f, w);
}

// The main window with its audience, the audience window open.
struct Hall {
    explicit Hall(Fixture& f) : w(f.open()) {
        audience::install(gameOf(w), hubOf(w));
        audience::toggle(gameOf(w));
        QCoreApplication::processEvents();
        scene = w->findChild<audience::Scene*>();
    }
    QWidget* window() const { return audience::openWindow(gameOf(w)); }
    // What the audience window shows now.
    QImage shown() const { return window()->grab().toImage(); }
    // The target pixel of a point of the board or of the ball, in their own pixels.
    QPoint onBoard(const QSize& target, QPointF at) const {
        return scene->toTarget(target).map(at + QPointF(w->result->pos())).toPoint();
    }
    QPoint onBall(const QSize& target, QPointF at) const {
        return scene->toTarget(target).map(at + QPointF(w->back->pos())).toPoint();
    }
    // Inside the disc of a cell, left of its number.
    QColor disc(const QImage& image, int cell) const {
        const QPointF at(10 + cell % 6 * kPitch + 4, 10 + cell / 6 * kPitch + kDiameter / 2);
        return image.pixelColor(onBoard(image.size(), at));
    }
    // A part of the ball that neither the number nor the highlight covers.
    QColor ball(const QImage& image) const {
        const QSizeF size = w->back->size();
        return image.pixelColor(onBall(image.size(), {size.width() * 0.85, size.height() * 0.7}));
    }
    // The scene drawn for a target of the given size in points, with ratio pixels a point.
    QImage render(const QSize& target, qreal ratio = 1) const {
        QImage image(target * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        scene->paint(painter, target, QRect(QPoint(), target));
        return image;
    }

    MainWin* w;
    audience::Scene* scene = nullptr;
};

// The widest run of in-between greys from a white pixel to the dark ball along a row of the
// number: how many pixels the glyph's edge takes.
int widestEdge(const QImage& image, const QRect& row) {
    int widest = 0, run = 0;
    bool fromWhite = false, fromDark = false;
    for (int x = row.left(); x <= row.right(); ++x) {
        const int grey = qGray(image.pixel(x, row.top()));
        const bool white = grey >= 250, dark = grey <= 110;
        if (white || dark) {
            if ((fromWhite && dark) || (fromDark && white)) widest = std::max(widest, run);
            fromWhite = white;
            fromDark = dark;
            run = 0;
        } else {
            ++run;
        }
    }
    return widest;
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// An opaque point of the banner amid pixels of nearly its colour, where smoothing changes little.
QPoint plainBannerPoint(const QImage& banner) {
    constexpr int r = 2;
    for (int y = r; y < banner.height() - r; ++y)
        for (int x = r; x < banner.width() - r; ++x) {
            const QColor at = banner.pixelColor(x, y);
            bool plain = at.alpha() == 255;
            for (int dy = -r; dy <= r && plain; ++dy)
                for (int dx = -r; dx <= r && plain; ++dx)
                    plain = near(banner.pixelColor(x + dx, y + dy), at, 4);
            if (plain) return {x, y};
        }
    return {-1, -1};
}

}  // namespace

class TestAudience : public QObject {
    Q_OBJECT
private slots:
    void discsAndBallAtTheProjectorsSize();
    void prizeDrawShowsPictureAndBanner();
    void numberCheckUntilTheNextDraw();
    void wholeBoardOfSeventyFive();
    void digitsAsCrispAtFourTimes_data();
    void digitsAsCrispAtFourTimes();
    void followsEverySpinTickWithOnePaint();
    void settingsReachTheAudience();
    void placement_data();
    void placement();
    void opensFullScreenOnTheOtherScreen();
    void fullScreenKeysAndRememberedSize();
    void keysActAsInTheMainWindow();
    void openingAndClosingChangeNothing();
    void overlayUntilTheNextDraw();
    void quittingClosesIt();
};

void TestAudience::discsAndBallAtTheProjectorsSize() {
    // After three draws the projector shows their discs in their colours in their cells, at the
    // scale that fits the game to 1920 × 1080, and the ball in its colour.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    drawNumber(f, hall.w, 3, 0, 12, 3);
    drawNumber(f, hall.w, 42, 7, 0, 16);
    const QImage image = hall.shown();
    QCOMPARE(image.size(), kProjector.size());
    const QRectF game = hall.scene->game();
    const double scale = std::min(1920 / game.width(), 1080 / game.height());
    QCOMPARE(hall.scene->toTarget(image.size()).m11(), scale);
    QVERIFY(scale > 1.25);
    const QList<QColor> colours = {QColor(224, 0, 70), QColor(0, 168, 42), QColor(98, 0, 224)};
    for (int cell = 0; cell < 3; ++cell) QCOMPARE(hall.disc(image, cell), colours[cell]);
    QCOMPARE(hall.ball(image), QColor(98, 0, 224));
    QVERIFY(hall.disc(image, 3) != Qt::black);
}

void TestAudience::prizeDrawShowsPictureAndBanner() {
    // A prize draw shows its picture, smoothly scaled, and then the 大当たり banner on the ball.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, QColor(200, 30, 30));
    Hall hall(f);
    drawNumber(f, hall.w, 5, 1, 2, 3);
    scriptPrizeDraw(f, 0);
    hall.w->sentakuBtn->click();
    f.advance(4000);
    const QImage image = hall.shown();
    const QRect picture = hall.w->kphoto->geometry();
    QVERIFY(near(image.pixelColor(hall.onBall(image.size(), QRectF(picture).center())),
                 QColor(200, 30, 30), 6));
    const QImage& banner = hall.w->ketu->backdrop();
    const QPoint plain = plainBannerPoint(banner);
    QVERIFY(plain.x() >= 0);
    const QPointF inBanner = QPointF(hall.w->ketu->pos()) + plain + QPointF(0.5, 0.5);
    QVERIFY(
        near(image.pixelColor(hall.onBall(image.size(), inBanner)), banner.pixelColor(plain), 8));
    QCOMPARE(hall.ball(image), QColor(0, 0, 0));
}

void TestAudience::numberCheckUntilTheNextDraw() {
    // The number check paints the drawn cells black on the audience's board too, until the board
    // is drawn anew by the next draw.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    drawNumber(f, hall.w, 3, 0, 12, 3);
    hall.w->kakuBtn->click();
    QImage image = hall.shown();
    for (int cell = 0; cell < 2; ++cell) QCOMPARE(hall.disc(image, cell), QColor(Qt::black));
    QVERIFY(gameOf(hall.w).numberCheckShown());
    drawNumber(f, hall.w, 42, 7, 0, 16);
    image = hall.shown();
    QCOMPARE(hall.disc(image, 0), QColor(224, 0, 70));
    QCOMPARE(hall.disc(image, 2), QColor(98, 0, 224));
}

void TestAudience::wholeBoardOfSeventyFive() {
    // All 75 numbers at six columns show, also the rows the main window's height cuts off.
    Fixture f;
    Hall hall(f);
    for (int n = 1; n <= 75; ++n) {
        hall.w->clist->addRow(text::str(n));
        for (int channel = 1; channel <= 3; ++channel)
            hall.w->clist->setCell(n - 1, channel, text::str((n * 37 * channel) % 200 + 20));
        hall.w->p[size_t(n - 1)] = 1;
    }
    hall.w->result->refresh();
    const QPointF last(10 + 74 % 6 * kPitch, 10 + 74 / 6 * kPitch);
    QVERIFY(hall.w->result->y() + last.y() > hall.w->content()->height());
    for (bool check : {false, true}) {
        if (check) hall.w->kakuBtn->click();
        const QImage image = hall.shown();
        for (int cell = 0; cell < 75; ++cell) {
            const int n = cell + 1;
            const QColor colour =
                check ? QColor(Qt::black)
                      : QColor((n * 37) % 200 + 20, (n * 74) % 200 + 20, (n * 111) % 200 + 20);
            QCOMPARE(hall.disc(image, cell), colour);
        }
    }
}

void TestAudience::digitsAsCrispAtFourTimes_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("four times") << 4 << 1.0;
    QTest::newRow("twice on a screen of two pixels a point") << 2 << 2.0;
}

void TestAudience::digitsAsCrispAtFourTimes() {
    // The number is drawn at the target's own pixels: at four times the size its edges are no
    // wider than at one, plus one, as no scaled-up bitmap of it could be; the metal around it is
    // the same at four times the pixels however many pixels a point has.
    QFETCH(int, scale);
    QFETCH(qreal, ratio);
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 47, 0, 0, 0);
    const QSize one = hall.scene->game().size().toSize();
    // Along the middle row of the number, in the image's own pixels.
    auto widestOf = [&](const QImage& image, const QSize& target) {
        const QRectF number = hall.w->no->geometry();
        const qreal ratio = image.devicePixelRatio();
        return widestEdge(
            image, QRect(hall.onBall(target, {number.left(), number.center().y()}) * ratio,
                         hall.onBall(target, {number.right(), number.center().y()}) * ratio));
    };
    const int atOne = widestOf(hall.render(one), one);
    const QImage image = hall.render(one * scale, ratio);
    QCOMPARE(image.size(), one * 4);
    const int atFour = widestOf(image, one * scale);
    QVERIFY2(atOne >= 1, "no edge found at 1 ×");
    QVERIFY2(atFour <= atOne + 1,
             qPrintable(QString("edges %1 at 1 ×, %2 at 4 ×").arg(atOne).arg(atFour)));
    const QPoint lowerLeft(2, image.height() - 3);
    QCOMPARE(image.pixelColor(lowerLeft), hall.render(one * 4).pixelColor(lowerLeft));
}

void TestAudience::followsEverySpinTickWithOnePaint() {
    // Each spin tick reaches the audience in the same turn of the event loop, as one paint however
    // many parts of the ball changed; a reset empties its board.
    Fixture f;
    Hall hall(f);
    hall.w->sousa[2] = 8;
    int paints = 0;
    struct PaintCount : QObject {
        int& count;
        explicit PaintCount(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } counter(paints);
    hall.window()->installEventFilter(&counter);
    hall.w->startBtn->click();
    QCoreApplication::processEvents();
    int ticks = 0;
    while (hall.w->sTimer.mode() != Timer::Off) {
        paints = 0;
        QSignalSpy ball(hall.w, &MainWin::ballChanged);
        f.clock.step(1000);
        QCoreApplication::processEvents();
        // A candidate changes the colour and the number; the settle changes the board.
        if (hall.w->sTimer.mode() != Timer::Off) QVERIFY(ball.size() >= 2);
        QCOMPARE(paints, 1);
        QCOMPARE(hall.ball(hall.shown()), hall.w->back->fillColor());
        ++ticks;
    }
    QVERIFY(ticks >= 8);
    QVERIFY(hall.disc(hall.shown(), 0) == hall.w->back->fillColor());
    defWin()->PushButton1_Action();
    QCoreApplication::processEvents();
    QVERIFY(hall.disc(hall.shown(), 0) != hall.w->back->fillColor());
}

void TestAudience::settingsReachTheAudience() {
    // The colour, the background picture and the columns applied in the settings show at once.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    drawNumber(f, hall.w, 3, 0, 12, 3);
    const QPoint corner(5, 5);
    const QColor metal = hall.shown().pixelColor(corner);
    hall.w->setBackColor(QColor(10, 60, 150));
    hall.w->setUsesBackColor(true);
    QCoreApplication::processEvents();
    QCOMPARE(hall.shown().pixelColor(corner), QColor(10, 60, 150));
    hall.w->setUsesBackColor(false);
    QCoreApplication::processEvents();
    QCOMPARE(hall.shown().pixelColor(corner), metal);

    QImage picture(335, 803, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 0));
    hall.w->result->setBackdrop(picture);
    QImage image = hall.shown();
    QCOMPARE(image.pixelColor(hall.onBoard(image.size(), {300, 700})), QColor(250, 200, 0));
    QCOMPARE(hall.disc(image, 1), QColor(0, 168, 42));

    hall.w->yoko = 3;
    hall.w->redraw();
    image = hall.shown();
    const QPointF secondAtThree(10 + 108 + 4, 10 + 52);
    QCOMPARE(image.pixelColor(hall.onBoard(image.size(), secondAtThree)), QColor(0, 168, 42));
}

void TestAudience::placement_data() {
    QTest::addColumn<int>("screens");
    QTest::addColumn<int>("mainScreen");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("rememberedFull");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("fullScreen");
    const QRect windowOnLaptop(203, 114, 960, 540);
    const QRect windowOnProjector(1846, 270, 960, 540);
    QTest::newRow("one screen") << 1 << 0 << "" << false << 0 << windowOnLaptop << false;
    QTest::newRow("main on the laptop") << 2 << 0 << "" << false << 1 << windowOnProjector << true;
    QTest::newRow("main on the projector") << 2 << 1 << "" << false << 0 << windowOnLaptop << true;
    QTest::newRow("remembered window")
        << 2 << 0 << "laptop" << false << 0 << QRect(383, 184, 600, 400) << false;
    QTest::newRow("remembered full")
        << 2 << 0 << "projector" << true << 1 << QRect(2026, 340, 600, 400) << true;
    QTest::newRow("remembered screen gone")
        << 1 << 0 << "projector" << false << 0 << windowOnLaptop << false;
}

void TestAudience::placement() {
    // Two screens: full screen on the one without the main window; one: a 960 × 540 window; a
    // remembered screen that is still there wins.
    QFETCH(int, screens);
    QFETCH(int, mainScreen);
    QFETCH(QString, remembered);
    QFETCH(bool, rememberedFull);
    std::vector<audience::Screen> spots = {{"laptop", kLaptop}, {"projector", kProjector}};
    spots.resize(size_t(screens));
    std::optional<audience::Remembered> last;
    if (!remembered.isEmpty()) last = audience::Remembered{remembered, {600, 400}, rememberedFull};
    const audience::Placement placed = audience::choosePlacement(spots, mainScreen, last);
    QTEST(placed.screen, "screen");
    QTEST(placed.geometry, "geometry");
    QTEST(placed.fullScreen, "fullScreen");
}

void TestAudience::opensFullScreenOnTheOtherScreen() {
    // With the main window on the laptop, the audience window opens full screen on the projector.
    Fixture f;
    Hall hall(f);
    QCOMPARE(hall.w->screen()->name(), QString("laptop"));
    QWidget* window = hall.window();
    QCOMPARE(window->windowTitle(), QString("Korimbo 観客用"));
    QVERIFY(window->isFullScreen());
    QCOMPARE(window->screen()->name(), QString("projector"));
    QCOMPARE(window->geometry(), kProjector);
}

void TestAudience::fullScreenKeysAndRememberedSize() {
    // F11 and a double click switch full screen, Esc leaves it; the screen and size in which the
    // window closes are where it opens next.
    Fixture f;
    Hall hall(f);
    QWidget* window = hall.window();
    QTest::keyClick(window, Qt::Key_F11);
    QVERIFY(!window->isFullScreen());
    QTest::mouseDClick(window, Qt::LeftButton);
    QVERIFY(window->isFullScreen());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isFullScreen());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isFullScreen());
    window->resize(1000, 600);
    audience::toggle(gameOf(hall.w));
    QCoreApplication::processEvents();
    QVERIFY(!audience::openWindow(gameOf(hall.w)));
    QCOMPARE(extras::text("audience/screen"), QString("projector"));
    audience::toggle(gameOf(hall.w));
    window = hall.window();
    QVERIFY(!window->isFullScreen());
    QCOMPARE(window->size(), QSize(1000, 600));
    QCOMPARE(window->screen()->name(), QString("projector"));
}

void TestAudience::keysActAsInTheMainWindow() {
    // Keys typed in the audience window act as in the main window: space starts a prize draw,
    // the operator's keys start a spin; F11 there is its own full screen; F5 closes it.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
    Hall hall(f);
    keys::install(gameOf(hall.w), hubOf(hall.w));
    drawNumber(f, hall.w, 5, 1, 2, 3);
    QTest::keyClick(hall.window(), Qt::Key_Space);
    QVERIFY(hall.w->findtimer.mode() != Timer::Off);
    f.advance(4000);
    QTest::keyClick(hall.window(), Qt::Key_PageDown);
    QVERIFY(hall.w->sTimer.mode() != Timer::Off);
    followSpin(f, hall.w);
    QTest::keyClick(hall.window(), Qt::Key_F11);
    QVERIFY(!hall.window()->isFullScreen());
    QVERIFY(!hall.w->isFullScreenMode());
    QAction* entry = nullptr;
    for (QAction* action : (&hubOf(hall.w))->menu()->actions())
        if (action->text() == "観客用画面") entry = action;
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(hall.window()->actions().contains(entry));
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!audience::openWindow(gameOf(hall.w)));
}

void TestAudience::openingAndClosingChangeNothing() {
    // Opening and closing the audience window in the middle of spins leaves the draws, the random
    // numbers asked for and the settings file as they would be without it.
    struct Outcome {
        QStringList numbers, calls, def;
    };
    auto play = [](bool withAudience) {
        Fixture f;
        MainWin* w = f.open();
        audience::install(gameOf(w), hubOf(w));
        for (int draw = 0; draw < 3; ++draw) {
            w->startBtn->click();
            f.advance(200);
            if (withAudience) audience::toggle(gameOf(w));
            followSpin(f, w);
        }
        const QStringList numbers = drawnNumbers(w);
        f.closeMainWin();
        return Outcome{numbers, f.random.calls, f.defLines()};
    };
    const Outcome plain = play(false);
    const Outcome watched = play(true);
    QCOMPARE(watched.numbers, plain.numbers);
    QCOMPARE(watched.calls, plain.calls);
    QCOMPARE(watched.def, plain.def);
}

void TestAudience::overlayUntilTheNextDraw() {
    // A checked card drawn over the game stays until the next draw begins.
    Fixture f;
    Hall hall(f);
    cards::install(gameOf(hall.w), hubOf(hall.w));
    drawNumber(f, hall.w, 17, 16, 0, 5);
    QRectF given;
    gameOf(hall.w).stage().show(game::Stage::Piece::Card,
                                [&given](QPainter& painter, const QRectF& area) {
                                    given = area;
                                    painter.fillRect(area, QColor(0, 200, 0));
                                });
    QImage image = hall.shown();
    QCOMPARE(given, hall.scene->toTarget(image.size()).mapRect(hall.scene->game()));
    QCOMPARE(hall.disc(image, 0), QColor(0, 200, 0));
    drawNumber(f, hall.w, 3, 0, 12, 3);
    image = hall.shown();
    QCOMPARE(hall.disc(image, 0), QColor(224, 0, 70));
}

void TestAudience::quittingClosesIt() {
    // Closing the main window closes the audience window, which remembers where it was.
    Fixture f;
    Hall hall(f);
    QPointer<QWidget> window = hall.window();
    f.closeMainWin();
    QVERIFY(window.isNull());
    QCOMPARE(extras::text("audience/screen"), QString("projector"));
    QCOMPARE(extras::flag("audience/fullscreen", false), true);
}

// The program sees the two screens of a laptop and a projector.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QFile layout(dir.filePath("screens.json"));
    if (!layout.open(QIODevice::WriteOnly)) return 1;
    auto screen = [](const char* name, const QRect& area) {
        return QString(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "dpr": 1,
                          "logicalDpi": 96, "logicalBaseDpi": 96})")
            .arg(name)
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
    };
    layout.write(QString(R"({"screens": [%1, %2]})")
                     .arg(screen("laptop", kLaptop), screen("projector", kProjector))
                     .toUtf8());
    layout.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + layout.fileName().toUtf8());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAudience test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_audience.moc"
