#include <QLabel>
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
    void aNoticeKeepsToTheTopRightCorner();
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

void TestGame::aNoticeKeepsToTheTopRightCorner() {
    // An extra's notice sits in the main window's top right corner, over the game, and stays
    // there when the window changes size or goes full screen, which is announced.
    Fixture f;
    MainWin* w = f.open();
    game::Game& face = gameOf(w);
    QSignalSpy fullScreen(&face, &game::Game::fullScreenChanged);
    auto* notice = new QLabel(QStringLiteral("申告 2"));
    face.showInCorner(notice);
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
