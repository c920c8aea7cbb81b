// The audience window as screens are plugged in and pulled out while it is open: the window
// system's own signals, raised through Qt's window-system interface.
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "audience/audience.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"

namespace {

const QRect kLaptop(0, 0, 1366, 768);

// A screen that can be plugged in and pulled out; the laptop's own screen stays.
class PluggedScreen final : public QPlatformScreen {
public:
    PluggedScreen(QString name, const QRect& area) : m_name(std::move(name)), m_area(area) {}
    QRect geometry() const override { return m_area; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return m_name; }

private:
    QString m_name;
    QRect m_area;
};

// Whatever the window system has still to tell has been told.
void settle() {
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

// Plugs screens in and pulls them out; those still in are pulled out at the end.
class Sockets {
public:
    ~Sockets() {
        while (!m_in.empty()) pullOut(m_in.back());
    }
    PluggedScreen* plugIn(const QString& name, const QRect& area) {
        auto* screen = new PluggedScreen(name, area);
        QWindowSystemInterface::handleScreenAdded(screen);
        m_in.push_back(screen);
        settle();
        return screen;
    }
    // The window system deletes the screen.
    void pullOut(PluggedScreen* screen) {
        std::erase(m_in, screen);
        QWindowSystemInterface::handleScreenRemoved(screen);
        settle();
    }

private:
    std::vector<PluggedScreen*> m_in;
};

// The main window on the laptop at its top left, the projector plugged in, the audience open.
struct Hall {
    explicit Hall(Fixture& f, Sockets& sockets, const QRect& projector = {1366, 0, 1920, 1080})
        : w(f.open()) {
        w->move(0, 0);
        this->projector = sockets.plugIn(QStringLiteral("HDMI-1"), projector);
        audience::install(gameOf(w), hubOf(w));
        audience::toggle(gameOf(w));
        // The offscreen platform activates every window shown; a real one does not.
        w->activateWindow();
        settle();
    }
    QWidget* window() const { return audience::openWindow(gameOf(w)); }

    MainWin* w;
    PluggedScreen* projector;
};

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void pulledOutThenBack();
    void sameNameToldApart();
    void anotherScreenLeavesItAlone();
};

void TestScreens::pulledOutThenBack() {
    // The projector pulled out takes the window at once onto the laptop, windowed beside the
    // host's window and without its focus; plugged in again, it takes the window back.
    Fixture f;
    Sockets sockets;
    Hall hall(f, sockets);
    QWidget* window = hall.window();
    QCOMPARE(window->screen()->name(), QString("HDMI-1"));
    QVERIFY(window->isFullScreen());
    QCOMPARE(QApplication::activeWindow(), hall.w);
    sockets.pullOut(hall.projector);
    QCOMPARE(window->screen()->name(), QString("laptop"));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isFullScreen());
    QVERIFY2(!window->frameGeometry().intersects(hall.w->frameGeometry()),
             qPrintable(QStringLiteral("%1 over the host's %2")
                            .arg(QDebug::toString(window->frameGeometry()),
                                 QDebug::toString(hall.w->frameGeometry()))));
    QVERIFY(kLaptop.contains(window->geometry()));
    QCOMPARE(QApplication::activeWindow(), hall.w);
    sockets.plugIn(QStringLiteral("HDMI-1"), QRect(1366, 0, 1920, 1080));
    QCOMPARE(window->screen()->name(), QString("HDMI-1"));
    QVERIFY(window->isFullScreen());
    QCOMPARE(window->geometry(), QRect(1366, 0, 1920, 1080));
    QCOMPARE(QApplication::activeWindow(), hall.w);
}

void TestScreens::sameNameToldApart() {
    // Of two screens of one name, only the one the window was placed on takes it back.
    Fixture f;
    Sockets sockets;
    Hall hall(f, sockets, QRect(1366, 0, 1280, 720));
    QWidget* window = hall.window();
    sockets.pullOut(hall.projector);
    QCOMPARE(window->screen()->name(), QString("laptop"));
    PluggedScreen* other = sockets.plugIn(QStringLiteral("HDMI-1"), QRect(1366, 0, 1920, 1080));
    QCOMPARE(window->screen()->name(), QString("laptop"));
    QVERIFY(!window->isFullScreen());
    sockets.plugIn(QStringLiteral("HDMI-1"), QRect(3286, 0, 1280, 720));
    QCOMPARE(window->screen()->name(), QString("laptop"));
    sockets.pullOut(other);
    sockets.plugIn(QStringLiteral("HDMI-1"), QRect(1366, 0, 1280, 720));
    QCOMPARE(window->screen()->geometry(), QRect(1366, 0, 1280, 720));
    QVERIFY(window->isFullScreen());
}

void TestScreens::anotherScreenLeavesItAlone() {
    // A screen that comes or goes other than the window's own leaves it where it is.
    Fixture f;
    Sockets sockets;
    Hall hall(f, sockets);
    QWidget* window = hall.window();
    PluggedScreen* wall = sockets.plugIn(QStringLiteral("DP-2"), QRect(3286, 0, 3840, 2160));
    QCOMPARE(window->screen()->name(), QString("HDMI-1"));
    QVERIFY(window->isFullScreen());
    sockets.pullOut(wall);
    QCOMPARE(window->screen()->name(), QString("HDMI-1"));
    QCOMPARE(window->geometry(), QRect(1366, 0, 1920, 1080));
}

// The program starts with the laptop's screen alone.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QFile layout(dir.filePath("screens.json"));
    if (!layout.open(QIODevice::WriteOnly)) return 1;
    layout.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
                     "height": 768, "dpr": 1, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    layout.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + layout.fileName().toUtf8());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
