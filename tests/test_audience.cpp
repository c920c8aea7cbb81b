#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "audience/audience.h"
#include "audience/boardpainter.h"
#include "audience/legible.h"
#include "audience/placement.h"
#include "audience/scene.h"
#include "cards/columns.h"
#include "cards/install.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "guests/guests.h"
#include "guests/onscreen.h"
#include "guests/service.h"
#include "keys/keys.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/services.h"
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
    QImage shown() const {
        QCoreApplication::processEvents();
        return window()->grab().toImage();
    }
    // A point of the scene's layout in the target's pixels.
    QPoint at(const QPointF& inLayout) const {
        return (inLayout + QPointF(scene->picture().topLeft())).toPoint();
    }
    // Inside the disc of the index-th cell, above its number: the discs of a board by the
    // card's letters may be small enough for the number to reach near their rim across.
    QColor disc(const QImage& image, int cell) const {
        const QRect disc = scene->layout().cell(cell);
        return image.pixelColor(
            at(QPointF(disc.x() + disc.width() / 2.0, disc.y() + disc.height() * 0.14)));
    }
    QColor numberDisc(const QImage& image, int number) const { return disc(image, number - 1); }
    // A part of the ball that neither the number nor the highlight covers.
    QColor ball(const QImage& image) const {
        const QRect square = scene->layout().ball;
        return image.pixelColor(
            at(QPointF(square.x() + square.width() * 0.85, square.y() + square.height() * 0.7)));
    }
    // The scene drawn for a target of the given size in points, with ratio pixels a point.
    QImage render(const QSize& target, qreal ratio = 1) const {
        QImage image((QSizeF(target) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        scene->setTarget(target, ratio);
        QPainter painter(&image);
        scene->paint(painter, QRegion(QRect(QPoint(), target)));
        return image;
    }

    MainWin* w;
    audience::Scene* scene = nullptr;
};

// The widest run of in-between greys from a white pixel to a dark one along a row: how many
// pixels the glyph's edge takes.
int widestEdge(const QImage& image, const QRect& row, int whiteFrom = 250, int darkTo = 110) {
    int widest = 0, run = 0;
    bool fromWhite = false, fromDark = false;
    for (int x = row.left(); x <= row.right(); ++x) {
        const int grey = qGray(image.pixel(x, row.top()));
        const bool white = grey >= whiteFrom, dark = grey <= darkTo;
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

// A number, then a prize draw to its end: the prize's picture and the banner are on the ball.
void winThePrize(Fixture& f, Hall& hall) {
    drawNumber(f, hall.w, 5, 1, 2, 3);
    scriptPrizeDraw(f, 0);
    hall.w->sentakuBtn->click();
    f.advance(4000);
}

}  // namespace

class TestAudience : public QObject {
    Q_OBJECT
private slots:
    void layoutFillsTheScreen_data();
    void layoutFillsTheScreen();
    void discsAndBallAtTheProjectorsSize();
    void numeralsReadOnEveryBallColour();
    void numeralsBlackOrWhiteAsTheyRead_data();
    void numeralsBlackOrWhiteAsTheyRead();
    void boardByTheCardsLetters_data();
    void boardByTheCardsLetters();
    void hallBoardFollowsItsSwitch();
    void boardKeepsStampsOfWhatItShows_data();
    void boardKeepsStampsOfWhatItShows();
    void newestFirstAboveAHundred();
    void aSettleDrawsOneCell();
    void prizeDrawShowsPictureAndBanner();
    void bannerAsCrispAtTwiceTheSize();
    void largePrizePictureKeepsItsDetail_data();
    void largePrizePictureKeepsItsDetail();
    void numberCheckUntilTheNextDraw();
    void wholeBoardOfSeventyFive();
    void digitsAsCrispAtFourTimes_data();
    void digitsAsCrispAtFourTimes();
    void samePictureOnEveryKindOfTarget();
    void aPartPaintsAsTheWhole_data();
    void aPartPaintsAsTheWhole();
    void followsEverySpinTickWithOnePaint();
    void settingsReachTheAudience();
    void roomCoversNoDisc_data();
    void roomCoversNoDisc();
    void invitationOnOneLine_data();
    void invitationOnOneLine();
    void codeForLateGuests_data();
    void codeForLateGuests();
    void boundedAtAnySize();
    void placement_data();
    void placement();
    void followsScreens_data();
    void followsScreens();
    void opensFullScreenOnTheOtherScreen();
    void fullScreenKeysAndRememberedSize();
    void keysActAsInTheMainWindow();
    void keyListInTheAudienceWindow();
    void openingAndClosingChangeNothing();
    void overlayUntilTheNextDraw();
    void quittingClosesIt();
    void opensAgainWhenItWasOpen();
    void opensAgainOnceTheQuestionIsAnswered();
};

void TestAudience::layoutFillsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("room");
    for (const QSize screen : {QSize(960, 540), QSize(1920, 1080), QSize(3840, 2160)}) {
        const QByteArray size = QByteArray::number(screen.width());
        QTest::newRow(size + ", 75") << screen << 75 << 0.0;
        QTest::newRow(size + ", 100, room") << screen << 100 << 0.22;
        QTest::newRow(size + ", 9999") << screen << 9999 << 0.0;
        QTest::newRow(size + ", 9999, room") << screen << 9999 << 0.12;
    }
    QTest::newRow("4:3") << QSize(1024, 768) << 75 << 0.0;
    QTest::newRow("upright") << QSize(1080, 1920) << 75 << 0.22;
}

void TestAudience::layoutFillsTheScreen() {
    // On a 16:9 screen the ball's diameter is at least 80 % of the height; every cell lies on the
    // screen beside the ball and clear of the room; up to 100 there is a cell for every number,
    // above it the board holds at least 40 numbers, readable from the back of the hall.
    QFETCH(QSize, screen);
    QFETCH(int, max);
    QFETCH(double, room);
    const audience::HallLayout layout = audience::hallLayout(screen, max, {.room = room});
    const QRect all(QPoint(), screen);
    if (screen.width() * 9 == screen.height() * 16)
        QVERIFY(layout.ball.width() >= 0.8 * screen.height());
    QCOMPARE(layout.ball.width(), layout.ball.height());
    QVERIFY(all.contains(layout.ball));
    QCOMPARE(layout.everyNumber, max <= 100);
    if (max <= 100) QCOMPARE(layout.cells, max);
    if (max > 100) QVERIFY(layout.cells >= 40);
    QVERIFY(layout.numberSize >= std::min(screen.width(), screen.height()) / 40);
    QCOMPARE(layout.room.isEmpty(), room == 0);
    QVERIFY(!layout.room.intersects(layout.ball));
    for (int cell = 0; cell < layout.cells; ++cell) {
        const QRect at = layout.cell(cell);
        QVERIFY2(all.contains(at) && layout.board.contains(at), qPrintable(QString::number(cell)));
        QVERIFY(!at.intersects(layout.ball));
        QVERIFY(!at.intersects(layout.room));
        if (cell > 0) QVERIFY(!at.intersects(layout.cell(cell - 1)));
    }
}

void TestAudience::boardKeepsStampsOfWhatItShows_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("draws");
    QTest::newRow("75, the whole game") << QSize(1920, 1080) << 75 << 75;
    QTest::newRow("100, the whole game") << QSize(1920, 1080) << 100 << 100;
    QTest::newRow("9999, an evening") << QSize(1920, 1080) << 9999 << 700;
    QTest::newRow("9999 in 4K, an evening") << QSize(3840, 2160) << 9999 << 400;
}

void TestAudience::boardKeepsStampsOfWhatItShows() {
    // The board is drawn as the hall's screen draws it after each settle, with the number check
    // now and then: its numerals never keep more stamps than two boards' worth and the letters,
    // however many numbers an evening draws.
    QFETCH(QSize, screen);
    QFETCH(int, max);
    QFETCH(int, draws);
    const audience::HallLayout layout = audience::hallLayout(screen, max);
    const size_t bound = 2 * size_t(layout.cells) + cards::kColumns;
    audience::BoardPainter board;
    board.prepare(layout, QGuiApplication::font().family(), Qt::black);
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    std::vector<int> drawn;
    for (int k = 0; k < draws; ++k) {
        drawn.push_back(1 + k * 7919 % max);
        std::vector<int> shown(drawn.rbegin(), drawn.rend());
        const bool checked = k % 50 == 49;
        if (checked) std::sort(shown.begin(), shown.end());
        const auto fill = [checked](int n) {
            return checked ? QColor(Qt::black) : QColor::fromHsv(n * 37 % 360, 200, 220);
        };
        std::vector<audience::BoardCell> cells;
        if (layout.everyNumber) {
            for (int n = 1; n <= layout.cells; ++n) {
                const bool lit = std::find(drawn.begin(), drawn.end(), n) != drawn.end();
                cells.push_back({n, lit ? std::optional<QColor>(fill(n)) : std::nullopt});
            }
        } else {
            for (int cell = 0; cell < std::min(layout.cells, int(shown.size())); ++cell)
                cells.push_back({shown[size_t(cell)], fill(shown[size_t(cell)])});
        }
        board.ready(cells);
        for (size_t cell = 0; cell < cells.size(); ++cell)
            board.drawCell(painter, int(cell), cells[cell]);
        QVERIFY2(board.stamps() <= bound,
                 qPrintable(QStringLiteral("%1 stamps after %2 draws").arg(board.stamps()).arg(k)));
    }
}

void TestAudience::discsAndBallAtTheProjectorsSize() {
    // After three draws the projector shows their discs in their colours in the numbers' own
    // cells, the other cells faint, and the ball in the last colour.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    drawNumber(f, hall.w, 3, 0, 12, 3);
    drawNumber(f, hall.w, 42, 7, 0, 16);
    const QImage image = hall.shown();
    QCOMPARE(image.size(), kProjector.size());
    QVERIFY(hall.scene->layout().ball.height() >= 0.8 * 1080);
    QCOMPARE(hall.numberDisc(image, 17), QColor(224, 0, 70));
    QCOMPARE(hall.numberDisc(image, 3), QColor(0, 168, 42));
    QCOMPARE(hall.numberDisc(image, 42), QColor(98, 0, 224));
    QCOMPARE(hall.ball(image), QColor(98, 0, 224));
    const QColor waiting = hall.numberDisc(image, 4);
    QVERIFY(waiting != QColor(224, 0, 70) && waiting != QColor(0, 168, 42));
    QVERIFY(qGray(waiting.rgb()) > 100);
}

void TestAudience::numeralsReadOnEveryBallColour() {
    // Each of the 4913 colours a ball can take has the ink of the golden table, black or white,
    // and that ink reaches 4.5:1 against it.
    QFile file(QStringLiteral(":/golden/numerals.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray table = QJsonDocument::fromJson(file.readAll())["numerals"].toArray();
    QCOMPARE(table.size(), 17 * 17 * 17);
    for (const QJsonValue& row : table) {
        const QColor disc(row[0].toString());
        const QColor ink = audience::numeralOn(disc);
        const QString of = row[0].toString();
        QVERIFY2(ink == QColor(row[1].toString()), qPrintable(of));
        QVERIFY2(std::abs(audience::contrast(disc, ink) - row[2].toDouble()) < 0.006,
                 qPrintable(of));
        QVERIFY2(audience::contrast(disc, ink) >= 4.5, qPrintable(of));
    }
}

void TestAudience::numeralsBlackOrWhiteAsTheyRead_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<bool>("black");
    QTest::newRow("#e0e000") << 16 << 16 << 0 << true;
    QTest::newRow("pale mauve #c4a8e0") << 14 << 12 << 16 << true;
    QTest::newRow("navy #000070") << 0 << 0 << 8 << false;
    QTest::newRow("red #e00046") << 16 << 0 << 5 << false;
}

// Pixels of the area near black, and near white. The dark edge of white numerals is near black
// too: only white tells the ink apart.
std::pair<int, int> inks(const QImage& image, const QRect& area) {
    int black = 0, white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor at = image.pixelColor(x, y);
            const int least = std::min({at.red(), at.green(), at.blue()});
            const int most = std::max({at.red(), at.green(), at.blue()});
            black += most < 40;
            white += least > 240;
        }
    return {black, white};
}

void TestAudience::numeralsBlackOrWhiteAsTheyRead() {
    // On the hall's board and ball a drawn number's numerals are black or white, as reads on the
    // colour it settled in; its disc has a bold white ring that one not drawn yet lacks.
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(bool, black);
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 50, a, b, c);
    const QImage image = hall.shown();
    const int inset = hall.scene->layout().diameter / 4;
    const QRect disc = hall.scene->layout().cell(49).adjusted(inset, inset, -inset, -inset);
    const auto [boardBlack, boardWhite] = inks(image, disc.translated(hall.at(QPointF())));
    QVERIFY(!black || boardBlack > 0);
    QCOMPARE(boardWhite > 0, !black);
    const QRect ball = hall.scene->layout().ball;
    const QRect middle(ball.center() - QPoint(ball.width() / 6, ball.height() / 8),
                       QSize(ball.width() / 3, ball.height() / 4));
    const auto [ballBlack, ballWhite] = inks(image, middle.translated(hall.at(QPointF())));
    QVERIFY(!black || ballBlack > 0);
    QCOMPARE(ballWhite > 0, !black);
    const auto ring = [&](int number) {
        const QRect disc = hall.scene->layout().cell(number - 1);
        const QColor at = image.pixelColor(
            hall.at(QPointF(disc.center().x() + 0.5, disc.y() + disc.height() * 0.05)));
        return std::min({at.red(), at.green(), at.blue()}) > 235;
    };
    QVERIFY(ring(50));
    QVERIFY(!ring(49));
}

void TestAudience::boardByTheCardsLetters_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("room");
    QTest::addColumn<QSizeF>("corner");
    QTest::addColumn<bool>("rows");
    QTest::newRow("1920 × 1080") << QSize(1920, 1080) << 0.0 << QSizeF() << false;
    QTest::newRow("1920 × 1080, counts in the corner")
        << QSize(1920, 1080) << 0.0 << QSizeF(0.24, 0.11) << false;
    QTest::newRow("1366 × 768, late guests' code") << QSize(1366, 768) << 0.12 << QSizeF() << false;
    QTest::newRow("4K, counts and code") << QSize(3840, 2160) << 0.12 << QSizeF(0.2, 0.1) << false;
    QTest::newRow("upright") << QSize(1080, 1920) << 0.0 << QSizeF(0.2, 0.1) << true;
}

// In a game of 75 the hall's board stands as a card's columns: B to O, each headed by its letter
// over its fifteen numbers in order (or five rows led by the letters where their discs are
// larger); at 1920 × 1080 a disc is at least 56 pixels across; the corner asked covers no disc.
void TestAudience::boardByTheCardsLetters() {
    QFETCH(QSize, screen);
    QFETCH(double, room);
    QFETCH(QSizeF, corner);
    QFETCH(bool, rows);
    const audience::HallLayout layout =
        audience::hallLayout(screen, 75, {.room = room, .corner = corner, .byLetter = true});
    QVERIFY(layout.byLetter);
    QCOMPARE(layout.letterRows, rows);
    if (screen == QSize(1920, 1080)) QVERIFY(layout.diameter >= 56);
    QCOMPARE(layout.corner.isEmpty(), corner.isEmpty());
    for (int column = 0; column < 5; ++column) {
        const QRect letter = layout.letterCell(column);
        QVERIFY(layout.board.contains(letter));
        for (int place = 0; place < 15; ++place) {
            const int number = column * 15 + place + 1;
            const QRect at = layout.cell(number - 1);
            const QRect before = place == 0 ? letter : layout.cell(number - 2);
            QVERIFY2(layout.board.contains(at), qPrintable(QString::number(number)));
            QVERIFY(!at.intersects(layout.ball) && !at.intersects(layout.room));
            QVERIFY(!at.intersects(layout.corner));
            // Down the letter's column, or along its row.
            if (rows) {
                QCOMPARE(at.top(), letter.top());
                QCOMPARE(at.left(), before.left() + layout.pitch);
            } else {
                QCOMPARE(at.left(), letter.left());
                QCOMPARE(at.top(), before.top() + layout.pitch);
            }
        }
    }
    QVERIFY(!layout.corner.intersects(layout.ball) && !layout.corner.intersects(layout.room));
}

// 観客用画面の番号を B I N G O の列に並べる is on for a game of 75 until switched off, and the
// ball then shows the column's letter small above its number; any other game keeps its board.
void TestAudience::hallBoardFollowsItsSwitch() {
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 12, 16, 0, 5);
    QVERIFY(hall.scene->layout().byLetter);
    const QImage withLetter = hall.render(QSize(1920, 1080));
    audience::setBingoColumns(false);
    QVERIFY(!hall.scene->layout().byLetter);
    const QImage without = hall.render(QSize(1920, 1080));
    // Above the digits of the ball's number, where 「B」 stands.
    const QRect ball = hall.scene->layout().ball;
    const QRect above(ball.center().x() - ball.width() / 10, ball.top() + ball.height() / 5,
                      ball.width() / 5, ball.height() / 6);
    QVERIFY(withLetter.copy(above) != without.copy(above));
    audience::setBingoColumns(true);
    QVERIFY(hall.scene->layout().byLetter);
    hall.w->max = 90;
    hall.w->result->refresh();
    QVERIFY(!hall.scene->layout().byLetter);
}

void TestAudience::newestFirstAboveAHundred() {
    // Above 100 the board shows the drawn numbers, the newest first.
    Fixture f;
    MainWin* w = f.open();
    w->max = 500;
    audience::install(gameOf(w), hubOf(w));
    audience::toggle(gameOf(w));
    auto* scene = w->findChild<audience::Scene*>();
    drawNumber(f, w, 401, 16, 0, 5);
    drawNumber(f, w, 3, 0, 12, 3);
    drawNumber(f, w, 250, 7, 0, 16);
    QVERIFY(!scene->layout().everyNumber);
    const QImage image = audience::openWindow(gameOf(w))->grab().toImage();
    auto cell = [&](int index) {
        const QRect at = scene->layout().cell(index);
        return image.pixelColor(scene->picture().topLeft() + at.topLeft() +
                                QPoint(at.width() / 8, at.height() / 2));
    };
    QCOMPARE(cell(0), QColor(98, 0, 224));
    QCOMPARE(cell(1), QColor(0, 168, 42));
    QCOMPARE(cell(2), QColor(224, 0, 70));
}

void TestAudience::aSettleDrawsOneCell() {
    // A settle adds only its own disc to the board: what changes is that cell, and the ball.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    QCoreApplication::processEvents();
    QRegion changed;
    connect(hall.scene, &audience::Scene::changed, this,
            [&changed](const QRegion& area) { changed += area; });
    drawNumber(f, hall.w, 3, 0, 12, 3);
    const QRect cell = hall.scene->layout().cell(2).adjusted(-1, -1, 1, 1);
    const QRegion beyondBall = changed.subtracted(hall.scene->layout().ball);
    QCOMPARE(beyondBall.boundingRect(), cell);
}

void TestAudience::prizeDrawShowsPictureAndBanner() {
    // A prize draw shows its picture as large as it fits on the ball, and then the 大当たり
    // banner across the ball's top.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 140, 100, QColor(200, 30, 30));
    Hall hall(f);
    winThePrize(f, hall);
    const QImage image = hall.shown();
    const QRect square = hall.scene->layout().ball;
    const double d = square.width();
    // The small picture fills the height of its place, 43 % of the ball's, and 60 % of its width.
    for (double across : {0.22, 0.5, 0.78})
        QVERIFY(near(image.pixelColor(hall.at({square.x() + across * d, square.y() + 0.465 * d})),
                     QColor(200, 30, 30), 6));
    const QImage& banner = hall.w->ketu->backdrop();
    const QPoint plain = plainBannerPoint(banner);
    QVERIFY(plain.x() >= 0);
    const double scale = std::min(d * 2 / 3 / banner.width(), d * 0.25 / banner.height());
    const QPointF corner(square.x() + (d - banner.width() * scale) / 2, square.y());
    QVERIFY(near(image.pixelColor(hall.at(corner + QPointF(plain) * scale)),
                 banner.pixelColor(plain), 10));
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
    for (int number : {17, 3}) QCOMPARE(hall.numberDisc(image, number), QColor(Qt::black));
    QVERIFY(gameOf(hall.w).numberCheckShown());
    drawNumber(f, hall.w, 42, 7, 0, 16);
    image = hall.shown();
    QCOMPARE(hall.numberDisc(image, 17), QColor(224, 0, 70));
    QCOMPARE(hall.numberDisc(image, 42), QColor(98, 0, 224));
}

void TestAudience::wholeBoardOfSeventyFive() {
    // All 75 numbers show, also those the main window's height cuts off.
    Fixture f;
    Hall hall(f);
    for (int n = 1; n <= 75; ++n) {
        hall.w->clist->addRow(text::str(n));
        for (int channel = 1; channel <= 3; ++channel)
            hall.w->clist->setCell(n - 1, channel, text::str((n * 37 * channel) % 200 + 20));
        hall.w->p[size_t(n - 1)] = 1;
    }
    hall.w->result->refresh();
    for (bool check : {false, true}) {
        if (check) hall.w->kakuBtn->click();
        const QImage image = hall.shown();
        for (int n = 1; n <= 75; ++n) {
            const QColor colour =
                check ? QColor(Qt::black)
                      : QColor((n * 37) % 200 + 20, (n * 74) % 200 + 20, (n * 111) % 200 + 20);
            QCOMPARE(hall.numberDisc(image, n), colour);
        }
    }
}

void TestAudience::bannerAsCrispAtTwiceTheSize() {
    // The 大当たり banner is drawn at the screen's pixels: on a screen of twice the pixels its
    // edges are as sharp, as no scaled-up bitmap of it could be. A sharp edge is one large step
    // between two pixels, a soft one the same step spread over several: the sum of the squared
    // steps along a row falls as an edge softens.
    Fixture f;
    f.makePicture("item/ワイン_2.jpg", 140, 100, QColor(200, 30, 30));
    Hall hall(f);
    winThePrize(f, hall);
    auto sharpness = [&](const QImage& image) {
        const QRect square = hall.scene->layout().ball;
        const double d = square.width();
        double sum = 0;
        for (int row = 0; row < 10; ++row) {
            const double down = 0.08 + row * 0.01;
            const int y = hall.at({0, square.y() + down * d}).y();
            for (int x = hall.at({square.x() + d / 6, 0}).x();
                 x < hall.at({square.x() + d * 5 / 6, 0}).x(); ++x)
                sum += std::pow(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y)), 2);
        }
        return sum;
    };
    const QSize one(960, 540);
    const double atOne = sharpness(hall.render(one));
    const double atTwo = sharpness(hall.render(one * 2));
    QVERIFY2(atTwo >= atOne * 0.8,
             qPrintable(QString("sharpness %1 at 1 ×, %2 at 2 ×").arg(atOne).arg(atTwo)));
}

void TestAudience::largePrizePictureKeepsItsDetail_data() {
    QTest::addColumn<bool>("introduction");
    QTest::newRow("prize draw") << false;
    QTest::newRow("introduction") << true;
}

void TestAudience::largePrizePictureKeepsItsDetail() {
    // A prize picture larger than the main window's area is drawn on the hall screen from its own
    // pixels: stripes 14 pixels apart, a blur at 280 × 200, stand out there black and white.
    QFETCH(bool, introduction);
    Fixture f;
    QImage stripes(1680, 1200, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, (x / 7) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    f.makeFolder(QStringLiteral("item"));
    QVERIFY(stripes.save(f.path(QStringLiteral("item/縞_2.png"))));
    Hall hall(f);
    if (introduction) {
        hall.w->shokaiBtn->click();
        f.advance(100);
    } else {
        winThePrize(f, hall);
    }
    // How many times the grey swings from dark to light across the middle of the picture's place:
    // once a stripe where the stripes are kept.
    auto swings = [&] {
        const QImage image = hall.render(QSize(1920, 1080));
        const QRect square = hall.scene->layout().ball;
        const double d = square.width();
        const int y = hall.at({0, square.y() + 0.465 * d}).y();
        int count = 0;
        bool dark = false;
        for (int x = hall.at({square.x() + 0.3 * d, 0}).x();
             x < hall.at({square.x() + 0.7 * d, 0}).x(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (dark && grey >= 192) ++count;
            dark = grey <= 64 || (dark && grey < 192);
        }
        return count;
    };
    // 40 % of the ball's width shows some 80 stripes of the picture at this size.
    QTRY_VERIFY2(swings() >= 70, qPrintable(QString("%1 swings").arg(swings())));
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
    const QSize one(960, 540);
    // Along the row through the middle of the number, in the image's own pixels.
    auto widestOf = [&](const QImage& image) {
        const QRect square = hall.scene->layout().ball;
        const QRectF number = hall.w->no->geometry();
        const double y =
            square.y() + square.height() * number.center().y() / hall.w->back->height();
        return widestEdge(image,
                          QRect(QPoint(square.left(), int(y)), QPoint(square.right(), int(y))));
    };
    const int atOne = widestOf(hall.render(one));
    const QImage image = hall.render(one * scale, ratio);
    QCOMPARE(image.size(), one * 4);
    const int atFour = widestOf(image);
    QVERIFY2(atOne >= 1, "no edge found at 1 ×");
    QVERIFY2(atFour <= atOne + 1,
             qPrintable(QString("edges %1 at 1 ×, %2 at 4 ×").arg(atOne).arg(atFour)));
    const QPoint lowerLeft(2, image.height() - 3);
    QCOMPARE(image.pixelColor(lowerLeft), hall.render(one * 4).pixelColor(lowerLeft));
}

void TestAudience::samePictureOnEveryKindOfTarget() {
    // The ball laid straight onto a picture of 32-bit pixels looks as the ball laid on one of its
    // own and copied onto any other target.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 47, 16, 0, 5);
    const QSize size(960, 540);
    const QImage direct = hall.render(size);
    QImage copied(size, QImage::Format_RGB888);
    QPainter painter(&copied);
    hall.scene->paint(painter, QRegion(QRect(QPoint(), size)));
    painter.end();
    const QImage other = copied.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            differing += !near(direct.pixelColor(x, y), other.pixelColor(x, y), 1);
    QCOMPARE(differing, 0);
}

void TestAudience::aPartPaintsAsTheWhole_data() {
    QTest::addColumn<QSize>("target");
    QTest::addColumn<qreal>("ratio");
    // The parts repainted, in shares of the target's width and height.
    QTest::addColumn<QList<QRectF>>("parts");
    const QSize projector(960, 540), fourK(3840, 2160);
    QTest::newRow("a band across the ball and the board")
        << projector << 1.0 << QList<QRectF>{{0, 0.3, 1, 0.05}};
    QTest::newRow("the board's corner, cutting through discs")
        << projector << 1.0 << QList<QRectF>{{0.62, 0.1, 0.13, 0.17}};
    QTest::newRow("the ball's rim and the board beside it")
        << projector << 1.0 << QList<QRectF>{{0.4, 0.45, 0.3, 0.1}};
    QTest::newRow("parts apart") << projector << 1.0
                                 << QList<QRectF>{{0.05, 0.05, 0.2, 0.2},
                                                  {0.6, 0.5, 0.1, 0.3},
                                                  {0.8, 0.8, 0.2, 0.2}};
    QTest::newRow("the whole board at 4K, in bands")
        << fourK << 1.0 << QList<QRectF>{{0.55, 0, 0.45, 1}};
    QTest::newRow("discs at 4K") << fourK << 1.0 << QList<QRectF>{{0.6, 0.33, 0.2, 0.07}};
    QTest::newRow("two pixels a point")
        << QSize(1280, 720) << 2.0 << QList<QRectF>{{0.61, 0.21, 0.17, 0.3}};
}

void TestAudience::aPartPaintsAsTheWhole() {
    // A window keeps what it showed, and a change paints only its own part: the discs, the look
    // and the ball of that part are drawn anew as the whole window's paint draws them, and
    // nothing beside it is touched.
    QFETCH(QSize, target);
    QFETCH(qreal, ratio);
    QFETCH(QList<QRectF>, parts);
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    drawNumber(f, hall.w, 33, 2, 14, 9);
    drawNumber(f, hall.w, 34, 11, 4, 1);
    const QImage whole = hall.render(target, ratio);
    QRegion region;
    for (const QRectF& part : parts)
        region += QRectF(part.x() * target.width(), part.y() * target.height(),
                         part.width() * target.width(), part.height() * target.height())
                      .toAlignedRect();
    QImage painted = whole;
    QPainter painter(&painted);
    for (const QRect& rect : region) painter.fillRect(rect, Qt::magenta);
    hall.scene->paint(painter, region);
    painter.end();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += whole.pixel(x, y) != painted.pixel(x, y);
    QCOMPARE(differing, 0);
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
    const int settled = text::val(hall.w->clist->cell(0, 0));
    QCOMPARE(hall.numberDisc(hall.shown(), settled), hall.w->back->fillColor());
    defWin()->PushButton1_Action();
    QCoreApplication::processEvents();
    QVERIFY(hall.numberDisc(hall.shown(), settled) != hall.w->back->fillColor());
}

void TestAudience::settingsReachTheAudience() {
    // The colour, the board's picture and the highest number applied in the settings show at once.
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
    const QRect board = hall.scene->layout().board;
    QCOMPARE(image.pixelColor(hall.at(QPointF(board.left() + 1, board.bottom() - 1))),
             QColor(250, 200, 0));
    QCOMPARE(hall.numberDisc(image, 3), QColor(0, 168, 42));

    hall.w->max = 30;
    hall.w->redraw();
    QCoreApplication::processEvents();
    QCOMPARE(hall.scene->layout().cells, 30);
    QCOMPARE(hall.numberDisc(hall.shown(), 3), QColor(0, 168, 42));
}

void TestAudience::roomCoversNoDisc_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("960 × 540") << QSize(960, 540);
    QTest::newRow("1920 × 1080") << QSize(1920, 1080);
    QTest::newRow("3840 × 2160") << QSize(3840, 2160);
}

void TestAudience::roomCoversNoDisc() {
    // A piece that asks for room gets it below the board: painted all over, it hides no disc.
    QFETCH(QSize, size);
    Fixture f;
    Hall hall(f);
    for (int n = 1; n <= 75; ++n) {
        hall.w->clist->addRow(text::str(n));
        for (int channel = 1; channel <= 3; ++channel) hall.w->clist->setCell(n - 1, channel, "20");
    }
    hall.w->result->refresh();
    game::Stage& stage = gameOf(hall.w).stage();
    stage.show(game::Stage::Piece::Invitation, [&stage](QPainter& painter, const QRectF&) {
        painter.fillRect(stage.room(), QColor(0, 250, 0));
    });
    stage.askRoom(game::Stage::Piece::Invitation, 0.22);
    const QImage image = hall.render(size);
    const QRect room = hall.scene->layout().room;
    QVERIFY(room.height() >= hall.scene->picture().height() / 5);
    QCOMPARE(image.pixelColor(hall.at(room.center())), QColor(0, 250, 0));
    for (int n = 1; n <= 75; ++n) QCOMPARE(hall.numberDisc(image, n), QColor(20, 20, 20));
    stage.hide(game::Stage::Piece::Invitation);
    QVERIFY(hall.scene->layout().room.isEmpty());
}

void TestAudience::invitationOnOneLine_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("url");
    const QString longest = "http://192.168.123.234:65535/?c=ABCDEFGH";
    for (const QSize size : {QSize(960, 540), QSize(1920, 1080), QSize(3840, 2160)}) {
        const QByteArray name = QByteArray::number(size.width());
        QTest::newRow(name + ", inviting") << size << 0.22 << longest;
        QTest::newRow(name + ", late guests") << size << 0.12 << longest;
    }
    QTest::newRow("short address") << QSize(1920, 1080) << 0.22 << "http://10.0.0.2:8760/?c=K7QF";
}

void TestAudience::invitationOnOneLine() {
    // The guests' card stays in its room, and beside the code its heading and its address each
    // take one line, however long the address and whatever the screen's size.
    QFETCH(QSize, size);
    QFETCH(double, share);
    QFETCH(QString, url);
    const QRect room = audience::hallLayout(size, 75, {.room = share}).room;
    QImage image(size, QImage::Format_RGB32);
    const QRgb ground = qRgb(160, 160, 160);
    image.fill(ground);
    QPainter painter(&image);
    guests::paintInvitation(painter, QRectF(room), url);
    painter.end();
    int outside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            outside += !room.contains(x, y) && image.pixel(x, y) != ground;
    QCOMPARE(outside, 0);
    // Rows of dark letters right of the code, top to bottom: two runs, one for each line (a gap
    // within a line, such as under a voiced mark, is smaller than the one between the lines).
    const int textLeft = room.left() + room.height() + room.height() / 10;
    int runs = 0, lastDark = -room.height();
    for (int y = room.top(); y <= room.bottom(); ++y) {
        bool dark = false;
        for (int x = textLeft; x < room.right() - 2 && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 100;
        if (!dark) continue;
        runs += y - lastDark > room.height() / 16;
        lastDark = y;
    }
    QCOMPARE(runs, 2);
}

void TestAudience::codeForLateGuests_data() {
    QTest::addColumn<bool>("duringGame");
    QTest::newRow("off, as at first") << false;
    QTest::newRow("「QRコードをゲーム中も観客用画面に出す」") << true;
}

void TestAudience::codeForLateGuests() {
    // The guests' code and address take the room below the board until the first number; with
    // the switch on a smaller one stays there for the whole game, else the board has the room.
    QFETCH(bool, duringGame);
    Fixture f;
    Hall hall(f);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    extras::store("guests/port", probe.serverPort());
    probe.close();
    extras::store("guests/codeDuringGame", duringGame);
    extras::store("guests/on", true);
    guests::install(gameOf(hall.w), hubOf(hall.w));
    auto* service = hall.w->findChild<guests::GuestService*>();
    QTRY_VERIFY(!service->localUrl().isEmpty());
    if (service->url().isEmpty()) QSKIP("this machine is on no network that reaches phones");
    const auto whiteInRoom = [&hall] {
        const QImage image = hall.shown();
        const QRect room = hall.scene->layout().room.translated(hall.scene->picture().topLeft());
        return !room.isEmpty() &&
               image.pixelColor(room.topLeft() + QPoint(room.height() / 2, 2)) == QColor(Qt::white);
    };
    QTRY_VERIFY(whiteInRoom());
    const int inviting = hall.scene->layout().room.height();
    drawNumber(f, hall.w, 17, 16, 0, 5);
    QCOMPARE(whiteInRoom(), duringGame);
    if (duringGame) QVERIFY(hall.scene->layout().room.height() < inviting * 0.6);
    QCOMPARE(hall.scene->layout().room.isEmpty(), !duringGame);
}

void TestAudience::boundedAtAnySize() {
    // However large the target, the pictures kept for it are no larger than for a 4K screen (or
    // the largest screen, if larger), and the window never grows past the largest screen.
    Fixture f;
    Hall hall(f);
    drawNumber(f, hall.w, 17, 16, 0, 5);
    hall.render(QSize(3840, 2160));
    const qint64 atScreen = hall.scene->heldBytes();
    hall.scene->setTarget(QSize(32000, 32000), 1);
    QImage part(400, 400, QImage::Format_RGB32);
    QPainter painter(&part);
    painter.translate(-16000, -16000);
    hall.scene->paint(painter, QRegion(16000, 16000, 400, 400));
    painter.end();
    QVERIFY2(hall.scene->heldBytes() <= atScreen * 1.1,
             qPrintable(QString("%1 bytes, %2 at the screen's size")
                            .arg(hall.scene->heldBytes())
                            .arg(atScreen)));
    QVERIFY(hall.scene->picture().width() <= 3840);
    QWidget* window = hall.window();
    window->setWindowState(Qt::WindowNoState);
    window->resize(32000, 32000);
    QVERIFY(window->width() <= kProjector.width() && window->height() <= kProjector.height());
}

void TestAudience::placement_data() {
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<int>("mainScreen");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("fullScreen");
    const QRect windowOnLaptop(203, 114, 960, 540);
    const QRect windowOnProjector(1846, 270, 960, 540);
    const QStringList two = {"laptop", "projector"};
    const QStringList three = {"laptop", "projector", "wall"};
    QTest::newRow("one screen") << QStringList{"laptop"} << 0 << "" << 0 << windowOnLaptop << false;
    QTest::newRow("one screen, the size remembered")
        << QStringList{"laptop"} << 0 << "laptop" << 0 << QRect(383, 184, 600, 400) << false;
    QTest::newRow("main on the laptop") << two << 0 << "" << 1 << windowOnProjector << true;
    QTest::newRow("main on the projector") << two << 1 << "" << 0 << windowOnLaptop << true;
    QTest::newRow("two, the main window's screen remembered")
        << two << 1 << "projector" << 0 << QRect(383, 184, 600, 400) << true;
    QTest::newRow("remembered screen gone")
        << QStringList{"laptop"} << 0 << "projector" << 0 << QRect(383, 184, 600, 400) << false;
    QTest::newRow("three, the largest other")
        << three << 0 << "" << 2 << QRect(4726, 810, 960, 540) << true;
    QTest::newRow("three, remembered")
        << three << 0 << "projector" << 1 << QRect(2026, 340, 600, 400) << true;
    QTest::newRow("three, remembered is now the main window's")
        << three << 1 << "projector" << 2 << QRect(4906, 880, 600, 400) << true;
    QTest::newRow("three, remembered gone") << QStringList{"laptop", "wall", "projector"} << 0
                                            << "tv" << 1 << QRect(2986, 880, 600, 400) << true;
}

void TestAudience::placement() {
    // One screen: a window of the remembered size; two: full screen on the one without the
    // main window; three or more: the remembered one if it is there and not the main window's,
    // else the largest other.
    QFETCH(QStringList, screens);
    QFETCH(int, mainScreen);
    QFETCH(QString, remembered);
    const std::map<QString, QRect> areas = {
        {"laptop", kLaptop}, {"projector", kProjector}, {"wall", QRect(3286, 0, 3840, 2160)}};
    std::vector<audience::Screen> spots;
    int x = 0;
    for (const QString& name : screens) {
        QRect area = areas.at(name);
        area.moveLeft(x);
        x += area.width();
        spots.push_back({name, area});
    }
    std::optional<audience::Remembered> last;
    if (!remembered.isEmpty()) last = audience::Remembered{remembered, {600, 400}};
    const audience::Placement placed = audience::choosePlacement(spots, mainScreen, last);
    QTEST(placed.screen, "screen");
    QTEST(placed.geometry, "geometry");
    QTEST(placed.fullScreen, "fullScreen");
}

void TestAudience::followsScreens_data() {
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<int>("mainScreen");
    QTest::addColumn<int>("on");
    QTest::addColumn<QString>("placedOn");
    QTest::addColumn<bool>("placedFullScreen");
    QTest::addColumn<QRect>("host");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("fullScreen");
    const QRect host(0, 0, 814, 600);
    const QRect onProjector(1846, 270, 960, 540);
    const QStringList two = {"laptop", "projector"};
    QTest::newRow("its screen goes, the laptop alone left: beside the host's window")
        << QStringList{"laptop"} << 0 << -1 << "projector" << true << host << true << 0
        << QRect(814, 229, 552, 310) << false;
    QTest::newRow("its screen goes, the host's window fills the laptop: centred")
        << QStringList{"laptop"} << 0 << -1 << "projector" << true << kLaptop << true << 0
        << QRect(203, 114, 960, 540) << false;
    QTest::newRow("its screen goes, two others left: full screen on the other")
        << QStringList{"laptop", "wall"} << 0 << -1 << "projector" << true << host << true << 1
        << QRect(4726, 810, 960, 540) << true;
    QTest::newRow("its screen comes back: full screen there again")
        << two << 0 << 0 << "projector" << true << host << true << 1 << onProjector << true;
    QTest::newRow("its screen comes back, placed windowed: windowed there again")
        << two << 0 << 0 << "projector" << false << host << true << 1 << onProjector << false;
    QTest::newRow("another screen comes: it stays")
        << QStringList{"laptop", "wall"} << 0 << 0 << "projector" << true << host << false << 0
        << QRect() << false;
    QTest::newRow("a screen of its name at another place comes: it stays")
        << QStringList{"laptop", "hdmi at 2646"} << 0 << 0 << "hdmi at 1366" << true << host
        << false << 0 << QRect() << false;
    QTest::newRow("its screen among two of one name comes: it is told apart")
        << QStringList{"laptop", "hdmi at 2646", "hdmi at 1366"} << 0 << 0 << "hdmi at 1366" << true
        << host << true << 2 << QRect(1526, 90, 960, 540) << true;
    QTest::newRow("its screen comes back with the main window on it: it stays")
        << two << 1 << 0 << "projector" << true << host << false << 0 << QRect() << false;
    QTest::newRow("another screen goes: it stays on its own")
        << two << 0 << 1 << "projector" << true << host << false << 0 << QRect() << false;
}

void TestAudience::followsScreens() {
    // A screen that goes away takes the window to another at once: full screen on one without
    // the main window, else windowed beside the host's window; the screen it was placed on,
    // known by name and place, takes it back when it comes again.
    QFETCH(QStringList, screens);
    QFETCH(int, mainScreen);
    QFETCH(int, on);
    QFETCH(QString, placedOn);
    QFETCH(bool, placedFullScreen);
    QFETCH(QRect, host);
    const std::map<QString, audience::Screen> known = {
        {"laptop", {"laptop", kLaptop}},
        {"projector", {"projector", kProjector}},
        {"wall", {"wall", QRect(3286, 0, 3840, 2160)}},
        {"hdmi at 1366", {"HDMI-1", QRect(1366, 0, 1280, 720)}},
        {"hdmi at 2646", {"HDMI-1", QRect(2646, 0, 1280, 720)}}};
    std::vector<audience::Screen> spots;
    for (const QString& name : screens) spots.push_back(known.at(name));
    const std::optional<audience::Placement> placed = audience::followScreens(
        spots, mainScreen, on, known.at(placedOn), placedFullScreen, host, QSize(960, 540));
    QTEST(placed.has_value(), "moves");
    if (!placed) return;
    QTEST(placed->screen, "screen");
    QTEST(placed->geometry, "geometry");
    QTEST(placed->fullScreen, "fullScreen");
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
    // F11 and a double click switch full screen, Esc leaves it; closed in full screen, the window
    // remembers its own size, not the screen's, and opens on the other screen again.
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
    QTest::keyClick(window, Qt::Key_F11);
    QVERIFY(window->isFullScreen());
    audience::toggle(gameOf(hall.w));
    QCoreApplication::processEvents();
    QVERIFY(!audience::openWindow(gameOf(hall.w)));
    QCOMPARE(extras::text("audience/screen"), QString("projector"));
    QCOMPARE(extras::number("audience/width", 0, 99999, 0), 1000);
    QCOMPARE(extras::number("audience/height", 0, 99999, 0), 600);
    audience::toggle(gameOf(hall.w));
    window = hall.window();
    QVERIFY(window->isFullScreen());
    QCOMPARE(window->screen()->name(), QString("projector"));
    QTest::keyClick(window, Qt::Key_F11);
    QCOMPARE(window->size(), QSize(1000, 600));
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

void TestAudience::keyListInTheAudienceWindow() {
    // F1 typed in the audience window shows the list of keys there, not over the main window;
    // the next key takes it away.
    Fixture f;
    Hall hall(f);
    keys::install(gameOf(hall.w), hubOf(hall.w));
    QTest::keyClick(hall.window(), Qt::Key_F1);
    auto shownList = [](QWidget* window) {
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->geometry() == window->rect()) return true;
        return false;
    };
    QVERIFY(shownList(hall.window()));
    QVERIFY(!shownList(hall.w));
    QTest::keyClick(hall.window(), Qt::Key_Escape);
    QVERIFY(!shownList(hall.window()));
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
    QCOMPARE(given, QRectF(QPointF(), QSizeF(kProjector.size())));
    QCOMPARE(hall.numberDisc(image, 17), QColor(0, 200, 0));
    drawNumber(f, hall.w, 3, 0, 12, 3);
    image = hall.shown();
    QCOMPARE(hall.numberDisc(image, 17), QColor(224, 0, 70));
}

void TestAudience::quittingClosesIt() {
    // Closing the main window, or every window as 終了 (Ctrl+Q) does, closes the audience window,
    // which remembers where it was and that it was open; closed by the host, it is remembered
    // closed.
    {
        Fixture f;
        Hall hall(f);
        QPointer<QWidget> window = hall.window();
        QVERIFY(extras::flag("audience/open", false));
        f.closeMainWin();
        QVERIFY(window.isNull());
        QCOMPARE(extras::text("audience/screen"), QString("projector"));
        QVERIFY(extras::flag("audience/open", false));
    }
    {
        Fixture f;
        Hall hall(f);
        hall.window()->close();
        QVERIFY(extras::flag("audience/open", false));
        audience::toggle(gameOf(hall.w));
        QVERIFY(hall.window());
        audience::toggle(gameOf(hall.w));
        QVERIFY(!extras::flag("audience/open", true));
    }
}

void TestAudience::opensAgainWhenItWasOpen() {
    // Open when the game last ended (a quit or a crash alike), the window opens again, full
    // screen on the projector; closed, it does not.
    for (bool open : {true, false}) {
        Fixture f;
        extras::store("audience/open", open);
        MainWin* w = f.open();
        audience::install(gameOf(w), hubOf(w));
        QCoreApplication::processEvents();
        QWidget* window = audience::openWindow(gameOf(w));
        QCOMPARE(window != nullptr, open);
        if (window) QCOMPARE(window->screen()->name(), QString("projector"));
    }
}

void TestAudience::opensAgainOnceTheQuestionIsAnswered() {
    // A question at start stays in front: the window that was open opens once it is answered.
    // ゲーム → 観客用画面 is checked while the window is open.
    Fixture f;
    QtDialogs real;
    services().dialogs = &real;
    extras::store("audience/open", true);
    MainWin* w = f.open();
    audience::install(gameOf(w), hubOf(w));
    QAction* entry = nullptr;
    for (QAction* action : hubOf(w).menu()->actions())
        if (action->text() == QStringLiteral("観客用画面")) entry = action;
    QVERIFY(entry && entry->isCheckable());
    dialogs().ask(QStringLiteral("前回のゲーム（3個抽選済み）を続けますか？"),
                  {QStringLiteral("続ける"), QStringLiteral("新しいゲーム")}, 0, {});
    QCoreApplication::processEvents();
    QVERIFY(!audience::openWindow(gameOf(w)));
    QVERIFY(!entry->isChecked());
    QWidget* question = QApplication::activeModalWidget();
    QVERIFY(question);
    question->close();
    QCoreApplication::processEvents();
    QVERIFY(audience::openWindow(gameOf(w)));
    QVERIFY(entry->isChecked());
    entry->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!audience::openWindow(gameOf(w)));
    QVERIFY(!entry->isChecked());
    entry->trigger();
    QVERIFY(audience::openWindow(gameOf(w)));
    QVERIFY(entry->isChecked());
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
