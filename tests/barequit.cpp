// A bare Qt window with the same quit as Korimbo's (ファイル → 終了, Ctrl+Q, closing every window):
// beside it, the Windows end-to-end script times how long Korimbo's own quit takes.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("barequit"));
    window.resize(800, 600);
    QAction* quit =
        window.menuBar()->addMenu(QStringLiteral("ファイル"))->addAction(QStringLiteral("終了"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, &app, &QApplication::closeAllWindows);
    window.show();
    return app.exec();
}
