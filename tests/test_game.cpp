#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "game/game.h"
#include "guests/feed.h"
#include "mainwin/boardgeometry.h"
#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/prizes.h"
#include "tests/support/spin.h"

Q_DECLARE_METATYPE(game::Phase)

namespace {

using Setup = std::function<void(Fixture&, MainWin*)>;

// The three rules of "busy" the extras once read from the timers and captions themselves.
bool journalIdleByTimers(const MainWin& w) {
    return w.sTimer.mode() == Timer::Off && w.findtimer.mode() == Timer::Off &&
           w.ktime.mode() == Timer::Off && w.autoTimer.mode() == Timer::Off && !w.no->isHidden() &&
           !w.autoBox->isChecked();
}

QString pageStateByTimers(const MainWin& w) {
    if (w.sTimer.mode() != Timer::Off) return QStringLiteral("spinning");
    if (w.findtimer.mode() != Timer::Off) return QStringLiteral("prize");
    if (w.startBtn->text() == caption::gameStart) return QStringLiteral("waiting");
    if (w.max > 0 && w.clist->rowCount() >= w.max) return QStringLiteral("finished");
    return QStringLiteral("playing");
}

bool callGivesWayByTimers(const MainWin& w) {
    return w.sTimer.mode() != Timer::Off || w.findtimer.mode() != Timer::Off ||
           w.ktime.mode() != Timer::Off;
}

void withPrize(Fixture& f) {
    f.makePicture("item/ワイン_2.jpg", 280, 200, Qt::red);
}

void takeBack(Fixture&, MainWin* w) {
    gameOf(w).takeBackLast();
}

void newGameFromTheSettings(Fixture&, MainWin*) {
    defWin()->PushButton1_Action();
}

}  // namespace

class TestGame : public QObject {
    Q_OBJECT
private slots:
    void busyRules_data();
    void busyRules();
    void phaseChangesAreAnnounced();
    void drawnNumbersReadTheHistory();
    void restorePutsAGameBack();
    void pressActsOnlyWhenTheHostCould();
    void stagePiecesKeepTheirOwners();
    void phaseChangesWithoutAClick_data();
    void phaseChangesWithoutAClick();
    void lookChangesAreAnnounced_data();
    void lookChangesAreAnnounced();
    void numberCheckLastsUntilTheBoardIsDrawnAnew_data();
    void numberCheckLastsUntilTheBoardIsDrawnAnew();
    void boardGeometry_data();
    void boardGeometry();
};

void TestGame::busyRules_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<game::Phase>("phase");
    // Where the page's word once came from the start button rather than the phase.
    QTest::addColumn<QString>("pageWordWas");
    using P = game::Phase;
    QTest::newRow("before the first start")
        << Setup([](Fixture&, MainWin*) {}) << P::Opening << QString();
    QTest::newRow("the first spin")
        << Setup([](Fixture&, MainWin* w) { w->startBtn->click(); }) << P::Spinning << QString();
    QTest::newRow("a stop press slowing down") << Setup([](Fixture& f, MainWin* w) {
        w->sousa[1] = 1;
        w->startBtn->click();
        f.advance(200);
        w->startBtn->click();
    }) << P::Stopping << QString();
    QTest::newRow("between draws")
        << Setup([](Fixture& f, MainWin* w) { pressStart(f, w); }) << P::BetweenDraws << QString();
    QTest::newRow("a prize draw") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sentakuBtn->click();
    }) << P::PrizeDraw << QString();
    QTest::newRow("an introduction by the clock") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->shokaiBtn->click();
        f.advance(50);
    }) << P::Introduction << QString();
    QTest::newRow("an introduction by clicks, between them") << Setup([](Fixture& f, MainWin* w) {
        w->sousa[0] = 1;
        drawNumber(f, w);
        w->shokaiBtn->click();
        f.advance(200);
    }) << P::Introduction << QString();
    QTest::newRow("an introduction before the first start") << Setup([](Fixture& f, MainWin* w) {
        w->shokaiBtn->click();
        f.advance(50);
    }) << P::Introduction << QStringLiteral("waiting");
    QTest::newRow("the continuous draw's pause") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sousa[12] = 4;
        w->autoBox->click();
        followSpin(f, w);
    }) << P::BetweenDraws << QString();
    QTest::newRow("a pause still running after the switch is off")
        << Setup([](Fixture& f, MainWin* w) {
               drawNumber(f, w);
               w->sousa[12] = 4;
               w->autoBox->click();
               followSpin(f, w);
               w->autoBox->click();
           })
        << P::BetweenDraws << QString();
    QTest::newRow("every number out") << Setup([](Fixture& f, MainWin* w) {
        w->max = 3;
        for (int draw = 0; draw < 3; ++draw) pressStart(f, w);
    }) << P::Finished << QString();
}

void TestGame::busyRules() {
    // The phase alone answers what the journal, the page and the voice each once read from the
    // timers: idle, the page's word, and whether a call gives way.
    QFETCH(Setup, setup);
    QFETCH(game::Phase, phase);
    QFETCH(QString, pageWordWas);
    Fixture f;
    withPrize(f);
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    setup(f, w);
    QCOMPARE(game::nameOf(face.phase()), game::nameOf(phase));
    QCOMPARE(face.idle(), journalIdleByTimers(*w));
    QCOMPARE(game::busy(face.phase()), callGivesWayByTimers(*w) || w->no->isHidden());
    if (pageWordWas.isEmpty())
        QCOMPARE(guests::pageState(face.phase()), pageStateByTimers(*w));
    else
        QCOMPARE(pageStateByTimers(*w), pageWordWas);
}

void TestGame::phaseChangesAreAnnounced() {
    // Each change of phase is announced once, in the order the game goes through them.
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QStringList seen;
    connect(&face, &game::Game::phaseChanged,
            [&seen](game::Phase phase) { seen << game::nameOf(phase); });
    pressStart(f, w);
    pressStart(f, w);
    QCOMPARE(seen, (QStringList{"spinning", "between draws", "spinning", "between draws"}));
}

void TestGame::phaseChangesWithoutAClick_data() {
    QTest::addColumn<Setup>("before");
    QTest::addColumn<Setup>("change");
    QTest::addColumn<QStringList>("phases");
    QTest::addColumn<QStringList>("continuous");
    const auto wait = [](int ms) { return Setup([ms](Fixture& f, MainWin*) { f.advance(ms); }); };
    const Setup pause = [](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sousa[12] = 4;
        w->autoBox->click();
        followSpin(f, w);
    };
    const Setup pauseSwitchedOff = [pause](Fixture& f, MainWin* w) {
        pause(f, w);
        w->autoBox->click();
    };
    const Setup introduction = [](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->shokaiBtn->click();
        f.advance(50);
    };
    const Setup prizeDraw = [](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sentakuBtn->click();
    };
    const Setup oneDrawn = [](Fixture& f, MainWin* w) { drawNumber(f, w); };
    const Setup finished = [](Fixture& f, MainWin* w) {
        w->max = 2;
        pressStart(f, w);
        pressStart(f, w);
    };
    const Setup higherMax = [](Fixture&, MainWin*) {
        defWin()->cmax->setText(QStringLiteral("75"));
        defWin()->PushButton3_Action();
    };
    const QStringList none;
    QTest::newRow("the continuous draw's pause runs out")
        << pause << wait(2000) << QStringList{"spinning"} << none;
    QTest::newRow("a pause runs out after the switch is off")
        << pauseSwitchedOff << wait(2000) << QStringList{"spinning"} << QStringList{"off"};
    QTest::newRow("the introduction ends by the clock")
        << introduction << wait(2000) << QStringList{"between draws"} << none;
    QTest::newRow("a prize draw settles")
        << prizeDraw << wait(4000) << QStringList{"between draws"} << none;
    QTest::newRow("a new game from the settings")
        << oneDrawn << Setup(newGameFromTheSettings) << QStringList{"opening"} << none;
    QTest::newRow("the last number taken back")
        << finished << Setup(takeBack) << QStringList{"between draws"} << none;
    QTest::newRow("a higher max, the game kept")
        << finished << higherMax << QStringList{"between draws"} << none;
}

void TestGame::phaseChangesWithoutAClick() {
    // The clock, the settings and the extras' own actions change the phase and the continuous
    // draw too, and each change is announced once.
    QFETCH(Setup, before);
    QFETCH(Setup, change);
    QFETCH(QStringList, phases);
    QFETCH(QStringList, continuous);
    Fixture f;
    withPrize(f);
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    before(f, w);
    QStringList seenPhases, seenContinuous;
    connect(&face, &game::Game::phaseChanged,
            [&](game::Phase phase) { seenPhases << game::nameOf(phase); });
    connect(&face, &game::Game::continuousChanged,
            [&](bool on) { seenContinuous << (on ? "on" : "off"); });
    change(f, w);
    QCOMPARE(seenPhases, phases);
    QCOMPARE(seenContinuous, continuous);
}

void TestGame::lookChangesAreAnnounced_data() {
    QTest::addColumn<Setup>("change");
    QTest::addColumn<int>("announced");
    QTest::newRow("the background colour switched on")
        << Setup([](Fixture&, MainWin* w) { w->setUsesBackColor(true); }) << 1;
    QTest::newRow("the number font")
        << Setup([](Fixture&, MainWin* w) { w->setNumberFont(QStringLiteral("Serif")); }) << 1;
    QTest::newRow("another colour while the window is hidden, so nothing repaints")
        << Setup([](Fixture&, MainWin* w) {
               w->hide();
               QCoreApplication::processEvents();
               w->setBackColor(QColor(10, 20, 30));
           })
        << 1;
    QTest::newRow("the same colour again")
        << Setup([](Fixture&, MainWin* w) { w->setBackColor(w->backColor()); }) << 0;
}

void TestGame::lookChangesAreAnnounced() {
    // Each change of the look is announced once, when it is made, whether or not the game area
    // is repainted.
    QFETCH(Setup, change);
    QFETCH(int, announced);
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QSignalSpy looks(&face, &game::Game::lookChanged);
    change(f, w);
    QCOMPARE(looks.size(), announced);
    QCoreApplication::processEvents();
    QCOMPARE(looks.size(), announced);
}

void TestGame::numberCheckLastsUntilTheBoardIsDrawnAnew_data() {
    QTest::addColumn<Setup>("change");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the next number settles")
        << Setup([](Fixture& f, MainWin* w) { drawNumber(f, w); }) << false;
    QTest::newRow("the board repainted")
        << Setup([](Fixture&, MainWin* w) { w->redraw(); }) << false;
    QTest::newRow("the last number taken back") << Setup(takeBack) << false;
    QTest::newRow("a new game from the settings") << Setup(newGameFromTheSettings) << false;
    QTest::newRow("the window resized")
        << Setup([](Fixture&, MainWin* w) { w->resize(w->width() + 40, w->height() + 20); })
        << true;
}

void TestGame::numberCheckLastsUntilTheBoardIsDrawnAnew() {
    // The number check is announced when it is drawn and when the board is cleared or drawn anew
    // over it; the board moving leaves it there.
    QFETCH(Setup, change);
    QFETCH(bool, shown);
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    drawNumber(f, w);
    drawNumber(f, w);
    QSignalSpy check(&face, &game::Game::numberCheckChanged);
    w->kakuBtn->click();
    QCOMPARE(check.size(), 1);
    QCOMPARE(face.board().checked.size(), size_t(2));
    change(f, w);
    QCoreApplication::processEvents();
    QCOMPARE(face.numberCheckShown(), shown);
    QCOMPARE(check.size(), shown ? 1 : 2);
    QCOMPARE(face.board().checked.empty(), !shown);
}

void TestGame::drawnNumbersReadTheHistory() {
    // The drawn numbers come in drawing order with the ball colour each settled in, read by the
    // board's own rule (a damaged channel is clamped).
    Fixture f;
    MainWin* w = f.open();
    w->sousa[2] = 3;
    scriptDraw(f, 17, 1, 2, 3);
    pressStart(f, w);
    scriptDraw(f, 4, 16, 0, 5);
    pressStart(f, w);
    w->clist->setCell(1, 1, QStringLiteral("999"));
    const std::vector<game::Drawn> drawn = gameOf(w).drawn();
    QCOMPARE(drawn.size(), size_t(2));
    QCOMPARE(drawn[0], (game::Drawn{17, QColor(14, 28, 42)}));
    QCOMPARE(drawn[1], (game::Drawn{4, QColor(255, 0, 70)}));
}

void TestGame::restorePutsAGameBack() {
    // A restored game has its max, its draws and its stock back; a prize with none left leaves
    // the catalogue and a picture no longer there is named.
    Fixture f;
    withPrize(f);
    f.makePicture("item/ケーキ_3.jpg", 280, 200, Qt::blue);
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QSignalSpy restored(&face, &game::Game::restored);
    game::Saved saved;
    saved.max = 40;
    saved.stock = {{"ワイン_2.jpg", 0}, {"ケーキ_3.jpg", 1}, {"時計_1.jpg", 1}};
    saved.draws = {{12, Qt::red}, {7, Qt::blue}};
    saved.lastPrize = game::Won{QStringLiteral("ワイン"), 0};
    const game::Game::Restored result = face.restore(saved);
    QCOMPARE(result.catalogue, (QStringList{"ケーキ_3.jpg", "ワイン_2.jpg"}));
    QCOMPARE(result.missing, QStringList{"時計_1.jpg"});
    QCOMPARE(face.max(), 40);
    QCOMPARE(face.drawnCount(), 2);
    QCOMPARE(face.prizes().size(), size_t(1));
    QCOMPARE(face.prizes()[0].left, 1);
    QCOMPARE(face.lastPrize()->name, QStringLiteral("ワイン"));
    QCOMPARE(game::nameOf(face.phase()), QStringLiteral("between draws"));
    QCOMPARE(restored.size(), 1);
}

void TestGame::pressActsOnlyWhenTheHostCould() {
    // A press is a click, and only on a control the host could press now.
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QVERIFY(!face.press(game::Control::PrizeDraw));
    QVERIFY(face.press(game::Control::Start));
    QCOMPARE(game::nameOf(face.phase()), QStringLiteral("spinning"));
}

void TestGame::stagePiecesKeepTheirOwners() {
    // Each piece on the stage is shown and hidden by its owner alone; the lowest is drawn first.
    game::Stage stage;
    QSignalSpy changed(&stage, &game::Stage::changed);
    QStringList drawn;
    stage.show(game::Stage::Piece::Card, [&](QPainter&, const QRectF&) { drawn << "card"; });
    stage.show(game::Stage::Piece::Invitation,
               [&](QPainter&, const QRectF&) { drawn << "invitation"; });
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    stage.paint(painter, QRectF(0, 0, 4, 4));
    QCOMPARE(drawn, (QStringList{"invitation", "card"}));
    stage.hide(game::Stage::Piece::Invitation);
    QVERIFY(stage.shows(game::Stage::Piece::Card));
    stage.hide(game::Stage::Piece::Invitation);
    QCOMPARE(changed.size(), 3);
}

void TestGame::boardGeometry_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("yoko");
    QTest::addColumn<int>("digitScale");
    for (const int max : {75, 100, 1000, 9999})
        for (int yoko = 1; yoko <= 10; ++yoko)
            for (const int scale : {60, 97, 150})
                QTest::addRow("max %d, %d columns, scale %d", max, yoko, scale)
                    << max << yoko << scale;
}

void TestGame::boardGeometry() {
    // The board's cells and number sizes are those the board has always been drawn with.
    QFETCH(int, max);
    QFETCH(int, yoko);
    QFETCH(int, digitScale);
    const int columns = std::clamp(yoko, 3, 8);
    QCOMPARE(board::columns(yoko), columns);
    const double s = digitScale, cols = columns;
    const int text = max >= 1000  ? int(345.0 / cols / 4.0 * s / 100.0 + 2.0)
                     : max >= 100 ? int(345.0 / cols / 3.0 * s / 100.0 + 2.0)
                                  : int(345.0 / cols / 2.0 * s / 100.0);
    const int ball = max >= 1000  ? int(s * 130 / 100)
                     : max >= 100 ? int(s * 160 / 100)
                                  : int(s * 200 / 100);
    QCOMPARE(board::textSize(max, columns, s), text);
    QCOMPARE(board::ballTextSize(max, s), ball);
    const int pitch = int(325.0 / columns);
    int x = 10, y = 10;
    for (int index = 0; index < 3 * columns + 1; ++index) {
        QCOMPARE(board::cell(index, columns), QRect(x, y, pitch - 2, pitch - 2));
        if (index % columns == columns - 1) {
            x = 10;
            y += pitch;
        } else {
            x += pitch;
        }
    }
}

QTEST_MAIN(TestGame)
#include "test_game.moc"
