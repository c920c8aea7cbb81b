#include <QPushButton>
#include <QTest>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

const QColor kClear(0, 0, 0, 0);

// Draws number in colour (14a, 14b, 14c), by a spin of stop count 3.
void drawNumber(Fixture& f, MainWin* w, int number, int a, int b, int c) {
    w->sousa[2] = 3;
    scriptDraw(f, number, a, b, c);
    pressStart(f, w);
}

QColor pixel(MainWin* w, int x, int y) {
    return w->result->surface().pixelColor(x, y);
}

// The pure white pixels well inside the disc at (x, y): the shape of its number.
QList<QPoint> numberShape(const QImage& surface, int x, int y, int diameter) {
    QList<QPoint> shape;
    const double radius = diameter / 2.0;
    for (int dy = 0; dy < diameter; ++dy)
        for (int dx = 0; dx < diameter; ++dx) {
            const double cx = dx + 0.5 - radius, cy = dy + 0.5 - radius;
            if (cx * cx + cy * cy > (radius - 3) * (radius - 3)) continue;
            if (surface.pixelColor(x + dx, y + dy) == QColor(Qt::white)) shape << QPoint(dx, dy);
        }
    return shape;
}

// The colour well inside the disc at (x, y), left of its number.
QColor discColour(MainWin* w, int x, int y, int diameter) {
    return pixel(w, x + 3, y + diameter / 2);
}

}  // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void boardAndNumberCheck();
    void cellGeometry_data();
    void cellGeometry();
    void seventyFiveNumbersOnEightColumns();
    void nothingDrawnDrawsNothing();
    void whiteDigitsReadOnALightDisc();
};

void TestBoard::whiteDigitsReadOnALightDisc() {
    // White digits on the lightest disc (224, 224, 224) keep their colour and gain a thin dark
    // edge, as on the number check's black discs.
    Fixture f;
    MainWin* w = f.open();
    drawNumber(f, w, 68, 16, 16, 16);
    const QImage surface = w->result->surface();
    QCOMPARE(discColour(w, 10, 10, 52), QColor(224, 224, 224));
    QVERIFY(numberShape(surface, 10, 10, 52).size() > 20);
    int dark = 0;
    for (int y = 10; y < 62; ++y)
        for (int x = 10; x < 62; ++x)
            dark += qGray(surface.pixel(x, y)) < 100 && qAlpha(surface.pixel(x, y)) > 200;
    QVERIFY2(dark > 20, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
}

void TestBoard::boardAndNumberCheck() {
    // The board shows the numbers in drawing order on discs of their colours; the number check
    // paints the same cells in ascending order on black, until the board is repainted.
    Fixture f;
    MainWin* w = f.open();
    drawNumber(f, w, 17, 16, 0, 5);
    drawNumber(f, w, 3, 0, 12, 3);
    drawNumber(f, w, 42, 7, 0, 16);
    QCOMPARE(drawnNumbers(w), (QStringList{"17", "3", "42"}));
    const QList<QColor> colours = {QColor(224, 0, 70), QColor(0, 168, 42), QColor(98, 0, 224)};
    const int pitch = 54, diameter = 52;
    QList<QList<QPoint>> drawn;
    for (int cell = 0; cell < 3; ++cell) {
        const int x = 10 + cell * pitch;
        QCOMPARE(w->clist->cell(cell, 1), QString::number(colours[cell].red()));
        QCOMPARE(discColour(w, x, 10, diameter), colours[cell]);
        QCOMPARE(pixel(w, x + diameter / 2, 14), colours[cell]);
        drawn << numberShape(w->result->surface(), x, 10, diameter);
        QVERIFY(!drawn.last().isEmpty());
    }
    QVERIFY(drawn[0] != drawn[1] && drawn[1] != drawn[2] && drawn[0] != drawn[2]);

    w->kakuBtn->click();
    const QList<int> sortedFrom = {1, 0, 2};  // 3 was drawn second, 17 first, 42 third
    for (int cell = 0; cell < 3; ++cell) {
        const int x = 10 + cell * pitch;
        QCOMPARE(discColour(w, x, 10, diameter), QColor(Qt::black));
        QCOMPARE(numberShape(w->result->surface(), x, 10, diameter), drawn[sortedFrom[cell]]);
    }
    QCOMPARE(pixel(w, 10 + 3 * pitch + 3, 10 + diameter / 2), kClear);

    w->result->refresh();
    for (int cell = 0; cell < 3; ++cell)
        QCOMPARE(discColour(w, 10 + cell * pitch, 10, diameter), colours[cell]);
}

void TestBoard::cellGeometry_data() {
    QTest::addColumn<int>("yoko");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("rightEdge");
    QTest::newRow("3") << 3 << 108 << 106 << 332;
    QTest::newRow("4") << 4 << 81 << 79 << 332;
    QTest::newRow("5") << 5 << 65 << 63 << 333;
    QTest::newRow("6") << 6 << 54 << 52 << 332;
    QTest::newRow("7") << 7 << 46 << 44 << 330;
    QTest::newRow("8") << 8 << 40 << 38 << 328;
    QTest::newRow("0 as 3") << 0 << 108 << 106 << 332;
    QTest::newRow("2 as 3") << 2 << 108 << 106 << 332;
    QTest::newRow("-1 as 3") << -1 << 108 << 106 << 332;
    QTest::newRow("9 as 8") << 9 << 40 << 38 << 328;
    QTest::newRow("100 as 8") << 100 << 40 << 38 << 328;
}

void TestBoard::cellGeometry() {
    // Cell k's disc lies at 10 + (k mod columns) x pitch, 10 + (k div columns) x pitch, with the
    // diameter pitch - 2; columns outside 3 to 8 are taken as the nearest of them.
    QFETCH(int, yoko);
    QFETCH(int, pitch);
    QFETCH(int, diameter);
    QFETCH(int, rightEdge);
    Fixture f;
    MainWin* w = f.open();
    w->yoko = yoko;
    const int columns = std::clamp(yoko, 3, 8);
    for (int k = 0; k <= columns; ++k) drawNumber(f, w, k + 1, k + 1, 0, 16 - k);
    for (int k = 0; k <= columns; ++k) {
        const int x = 10 + (k % columns) * pitch, y = 10 + (k / columns) * pitch;
        const QColor colour(14 * (k + 1), 0, 14 * (16 - k));
        QCOMPARE(discColour(w, x, y, diameter), colour);
        QCOMPARE(pixel(w, x + diameter - 4, y + diameter / 2), colour);
        QCOMPARE(pixel(w, x + diameter / 2, y + 3), colour);
        QCOMPARE(pixel(w, x - 1, y + diameter / 2), kClear);
        QCOMPARE(pixel(w, x + diameter + 1, y + diameter / 2), kClear);
    }
    const int lastInRow = 10 + (columns - 1) * pitch;
    QCOMPARE(lastInRow + diameter, rightEdge);
    QCOMPARE(pixel(w, rightEdge + 1, 10 + diameter / 2), kClear);
    QCOMPARE(pixel(w, 10 + diameter / 2, 10 + pitch - 1), kClear);
}

void TestBoard::seventyFiveNumbersOnEightColumns() {
    // On eight columns 75 numbers fill ten rows, the last holding three discs, the last at (90,
    // 370).
    Fixture f;
    MainWin* w = f.open();
    w->yoko = 8;
    w->sousa[2] = 3;
    for (int i = 0; i < 75; ++i) pressStart(f, w);
    const QColor last(w->clist->cell(74, 1).toInt(), w->clist->cell(74, 2).toInt(),
                      w->clist->cell(74, 3).toInt());
    QCOMPARE(discColour(w, 90, 370, 38), last);
    QCOMPARE(pixel(w, 130 + 19, 370 + 19), kClear);
    QCOMPARE(pixel(w, 10 + 19, 410 + 19), kClear);
}

void TestBoard::nothingDrawnDrawsNothing() {
    // With no number drawn the board and the number check leave the canvas as it is.
    Fixture f;
    MainWin* w = f.open();
    Graphics& g = w->result->graphics();
    g.setForeColor(Qt::red);
    g.fillOval(100, 100, 50, 50);
    const QImage before = w->result->surface().copy();
    w->disp();
    QCOMPARE(w->result->surface(), before);
    w->kakuBtn->click();
    QCOMPARE(w->result->surface(), before);
}

QTEST_MAIN(TestBoard)
#include "test_board.moc"
