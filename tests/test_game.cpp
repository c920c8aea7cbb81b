#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "game/game.h"
#include "guests/feed.h"
#include "mainwin/boardgeometry.h"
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
    void boardCells_data();
    void boardCells();
};

void TestGame::busyRules_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<game::Phase>("phase");
    // Whether the journal may write, a call gives way, and the word the guests' page shows.
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("pageWord");
    using P = game::Phase;
    QTest::newRow("before the first start")
        << Setup([](Fixture&, MainWin*) {}) << P::Opening << true << false << "waiting";
    QTest::newRow("the first spin") << Setup([](Fixture&, MainWin* w) { w->startBtn->click(); })
                                    << P::Spinning << false << true << "spinning";
    QTest::newRow("a stop press slowing down") << Setup([](Fixture& f, MainWin* w) {
        w->sousa[1] = 1;
        w->startBtn->click();
        f.advance(200);
        w->startBtn->click();
    }) << P::Stopping << false << true << "spinning";
    QTest::newRow("between draws") << Setup([](Fixture& f, MainWin* w) { pressStart(f, w); })
                                   << P::BetweenDraws << true << false << "playing";
    QTest::newRow("a prize draw") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sentakuBtn->click();
    }) << P::PrizeDraw << false << true
                                  << "prize";
    QTest::newRow("an introduction by the clock") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->shokaiBtn->click();
        f.advance(50);
    }) << P::Introduction << false << true << "playing";
    QTest::newRow("an introduction by clicks, between them") << Setup([](Fixture& f, MainWin* w) {
        w->sousa[0] = 1;
        drawNumber(f, w);
        w->shokaiBtn->click();
        f.advance(200);
    }) << P::Introduction << false << true << "playing";
    QTest::newRow("an introduction before the first start") << Setup([](Fixture& f, MainWin* w) {
        w->shokaiBtn->click();
        f.advance(50);
    }) << P::Introduction << false << true << "playing";
    QTest::newRow("the continuous draw's pause") << Setup([](Fixture& f, MainWin* w) {
        drawNumber(f, w);
        w->sousa[12] = 4;
        w->autoBox->click();
        followSpin(f, w);
    }) << P::BetweenDraws << false << false << "playing";
    QTest::newRow("a pause still running after the switch is off")
        << Setup([](Fixture& f, MainWin* w) {
               drawNumber(f, w);
               w->sousa[12] = 4;
               w->autoBox->click();
               followSpin(f, w);
               w->autoBox->click();
           })
        << P::BetweenDraws << false << false << "playing";
    QTest::newRow("every number out") << Setup([](Fixture& f, MainWin* w) {
        w->max = 3;
        for (int draw = 0; draw < 3; ++draw) pressStart(f, w);
    }) << P::Finished << true << false << "finished";
}

void TestGame::busyRules() {
    // The phase alone answers what the journal, the page and the voice each once read from the
    // timers: idle, the page's word, and whether a call gives way.
    QFETCH(Setup, setup);
    QFETCH(game::Phase, phase);
    QFETCH(bool, idle);
    QFETCH(bool, busy);
    QFETCH(QString, pageWord);
    Fixture f;
    withPrize(f);
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    setup(f, w);
    QCOMPARE(game::nameOf(face.phase()), game::nameOf(phase));
    QCOMPARE(face.idle(), idle);
    QCOMPARE(game::busy(face.phase()), busy);
    QCOMPARE(guests::pageState(face.phase()), pageWord);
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
    QTest::addColumn<int>("digitScale");
    QTest::addColumn<int>("ballText");
    // The size of the board's numbers with 3, 4 ... 8 columns.
    QTest::addColumn<QList<int>>("cellText");
    QTest::newRow("75, scale 60") << 75 << 60 << 120 << QList<int>{34, 25, 20, 17, 14, 12};
    QTest::newRow("75, scale 97") << 75 << 97 << 194 << QList<int>{55, 41, 33, 27, 23, 20};
    QTest::newRow("75, scale 150") << 75 << 150 << 300 << QList<int>{86, 64, 51, 43, 36, 32};
    QTest::newRow("100, scale 60") << 100 << 60 << 96 << QList<int>{25, 19, 15, 13, 11, 10};
    QTest::newRow("100, scale 97") << 100 << 97 << 155 << QList<int>{39, 29, 24, 20, 17, 15};
    QTest::newRow("100, scale 150") << 100 << 150 << 240 << QList<int>{59, 45, 36, 30, 26, 23};
    QTest::newRow("1000, scale 60") << 1000 << 60 << 78 << QList<int>{19, 14, 12, 10, 9, 8};
    QTest::newRow("1000, scale 97") << 1000 << 97 << 126 << QList<int>{29, 22, 18, 15, 13, 12};
    QTest::newRow("1000, scale 150") << 1000 << 150 << 195 << QList<int>{45, 34, 27, 23, 20, 18};
    QTest::newRow("9999, scale 60") << 9999 << 60 << 78 << QList<int>{19, 14, 12, 10, 9, 8};
    QTest::newRow("9999, scale 97") << 9999 << 97 << 126 << QList<int>{29, 22, 18, 15, 13, 12};
    QTest::newRow("9999, scale 150") << 9999 << 150 << 195 << QList<int>{45, 34, 27, 23, 20, 18};
}

void TestGame::boardGeometry() {
    // The board's number sizes are those the board has always been drawn with.
    QFETCH(int, max);
    QFETCH(int, digitScale);
    QFETCH(int, ballText);
    QFETCH(QList<int>, cellText);
    QCOMPARE(board::ballTextSize(max, digitScale), ballText);
    for (int columns = 3; columns <= 8; ++columns)
        QCOMPARE(board::textSize(max, columns, digitScale), cellText[columns - 3]);
}

void TestGame::boardCells_data() {
    QTest::addColumn<int>("yoko");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("side");
    // The left edges of the columns and the tops of the first four rows.
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("tops");
    const QList<int> three{10, 118, 226};
    const QList<int> eight{10, 50, 90, 130, 170, 210, 250, 290};
    QTest::newRow("1 asked") << 1 << 3 << 106 << three << QList<int>{10, 118, 226, 334};
    QTest::newRow("2 asked") << 2 << 3 << 106 << three << QList<int>{10, 118, 226, 334};
    QTest::newRow("3 asked") << 3 << 3 << 106 << three << QList<int>{10, 118, 226, 334};
    QTest::newRow("4 asked") << 4 << 4 << 79 << QList<int>{10, 91, 172, 253}
                             << QList<int>{10, 91, 172, 253};
    QTest::newRow("5 asked") << 5 << 5 << 63 << QList<int>{10, 75, 140, 205, 270}
                             << QList<int>{10, 75, 140, 205};
    QTest::newRow("6 asked") << 6 << 6 << 52 << QList<int>{10, 64, 118, 172, 226, 280}
                             << QList<int>{10, 64, 118, 172};
    QTest::newRow("7 asked") << 7 << 7 << 44 << QList<int>{10, 56, 102, 148, 194, 240, 286}
                             << QList<int>{10, 56, 102, 148};
    QTest::newRow("8 asked") << 8 << 8 << 38 << eight << QList<int>{10, 50, 90, 130};
    QTest::newRow("9 asked") << 9 << 8 << 38 << eight << QList<int>{10, 50, 90, 130};
    QTest::newRow("10 asked") << 10 << 8 << 38 << eight << QList<int>{10, 50, 90, 130};
}

void TestGame::boardCells() {
    // The board's cells are those it has always been drawn with, filled row by row.
    QFETCH(int, yoko);
    QFETCH(int, columns);
    QFETCH(int, side);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, tops);
    QCOMPARE(board::columns(yoko), columns);
    for (int index = 0; index < 3 * columns + 1; ++index)
        QCOMPARE(board::cell(index, columns),
                 QRect(lefts[index % columns], tops[index / columns], side, side));
}

QTEST_MAIN(TestGame)
#include "test_game.moc"
