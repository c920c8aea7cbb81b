#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

namespace {

constexpr int kRatio = 2;
// The first cell of a six-column board.
constexpr int kDiscX = 10, kDiscY = 10, kDiameter = 52;

// How wide the blend between a disc (of a white rim) and what lies around it is, in pixels: the
// pixels near its rim that are neither clear, nor white, nor the fill, per pixel of perimeter.
double rimBlend(const QImage& image, double ratio, const QColor& fill) {
    const double radius = kDiameter / 2.0 * ratio;
    const QPointF centre = QPointF(kDiscX, kDiscY) * ratio + QPointF(radius, radius);
    int blended = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            if (distance < radius - 3 * ratio || distance > radius + ratio) continue;
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() != 0 && colour != QColor(Qt::white) && colour != fill) ++blended;
        }
    return blended / (2 * M_PI * radius);
}

// The same disc drawn on a surface of ratio 1, as the board draws its cells.
double rimBlendAtRatioOne(const QColor& fill) {
    QImage surface(kDiscX + kDiameter + 2, kDiscY + kDiameter + 2,
                   QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    Graphics g(surface);
    g.setForeColor(fill);
    g.fillOval(kDiscX, kDiscY, kDiameter, kDiameter);
    g.setForeColor(Qt::white);
    g.drawOval(kDiscX, kDiscY, kDiameter, kDiameter);
    g.flush();
    return rimBlend(surface, 1, fill);
}

}  // namespace

class TestPixelRatio : public QObject {
    Q_OBJECT
private slots:
    void discEdge_data();
    void discEdge();
    void prizePictureKeepsItsPixels();
};

void TestPixelRatio::discEdge_data() {
    QTest::addColumn<bool>("numberCheck");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("board") << false << QColor(224, 0, 70);
    QTest::newRow("number check") << true << QColor(Qt::black);
}

void TestPixelRatio::discEdge() {
    // At a display scale of 2 the board is drawn on the screen's own pixels: a disc's rim blends
    // over as few device pixels as at scale 1, where a stretched board would smear it over twice
    // as many.
    QFETCH(bool, numberCheck);
    QFETCH(QColor, fill);
    Fixture f;
    MainWin* w = f.open();
    w->sousa[2] = 3;
    scriptDraw(f, 17, 16, 0, 5);
    pressStart(f, w);
    if (numberCheck) w->kakuBtn->click();

    const QImage shown = w->result->grab().toImage();
    QCOMPARE(shown.devicePixelRatio(), qreal(kRatio));
    QCOMPARE(shown.size(), w->result->size() * kRatio);
    QCOMPARE(shown.pixelColor((kDiscX + 3) * kRatio, (kDiscY + kDiameter / 2) * kRatio), fill);
    const double atRatioOne = rimBlendAtRatioOne(fill);
    QVERIFY(atRatioOne > 0);
    const double blend = rimBlend(
        shown.copy(0, 0, (kDiscX + kDiameter + 2) * kRatio, (kDiscY + kDiameter + 2) * kRatio),
        kRatio, fill);
    QVERIFY2(blend < atRatioOne * 1.5,
             qPrintable(QStringLiteral("the rim blends over %1 device pixels, at ratio 1 over %2")
                            .arg(blend)
                            .arg(atRatioOne)));
}

void TestPixelRatio::prizePictureKeepsItsPixels() {
    // A prize picture of twice the area's size, drawn into the area, keeps every one of its
    // pixels at a display scale of 2.
    Fixture f;
    MainWin* w = f.open();
    const QSize area = w->kphoto->size();
    QImage picture(area * kRatio, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, (x + y) % 2 ? Qt::red : Qt::blue);
    w->kphoto->graphics().drawPicture(picture, 0, 0, area.width(), area.height(), 0, 0,
                                      picture.width(), picture.height());
    QImage shown = w->kphoto->grab().toImage().convertToFormat(picture.format());
    QCOMPARE(shown.size(), picture.size());
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, picture);
}

// The whole program runs at the display scale of a high-density screen.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
    QApplication app(argc, argv);
    TestPixelRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pixelratio.moc"
