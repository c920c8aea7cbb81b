#include "mainwin/mainwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindowStateChangeEvent>

#include "app/app.h"
#include "mainwin/gamearea.h"

namespace {
// The QPointer turns null when the window is deleted, which WA_DeleteOnClose does on closing; a
// later mainWin() then builds a new window.
QPointer<MainWin>& sharedMainWin() {
    static QPointer<MainWin> window;
    return window;
}
}  // namespace

MainWin* mainWin() {
    if (!sharedMainWin()) {
        // Stored before Open runs, so a mainWin() call made during Open finds this window instead
        // of creating a second.
        sharedMainWin() = new MainWin;
        sharedMainWin()->Open();
    }
    return sharedMainWin();
}

bool hasMainWin() {
    return !sharedMainWin().isNull();
}

MainWin::MainWin()
    : sTimer(Timer::Off, 100),
      opent(Timer::Multiple, 500),
      ktime(Timer::Off, 1000),
      findtimer(Timer::Off, 250),
      autoTimer(Timer::Off, 1500) {
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowProperties();
    createControls();
    qApp->installEventFilter(this);
}

MainWin::~MainWin() = default;

void MainWin::Open() {
    loaddef();
    loadk();
    if (sousa[7] == 1) setimgDisp();
    cr = QString(QChar(13));
    musicplay(sousa[10] == 1);
}

void MainWin::Close() {
    savedef();
}

void MainWin::closeEvent(QCloseEvent* event) {
    // A repeated close event must not save again.
    if (!m_closed) {
        m_closed = true;
        Close();
    }
    event->accept();
}

bool MainWin::KeyDown(const QString& key) {
    // With the prize functions off the host hid the prize button: the space bar draws no prize.
    if (!key.isEmpty() && key.at(0).unicode() == 32 && sentakuBtn->isEnabled() &&
        !sentakuBtn->isHidden())
        kehinselect();
    return false;
}

void MainWin::keyPressEvent(QKeyEvent* event) {
    KeyDown(event->text());
    QWidget::keyPressEvent(event);
}

void MainWin::MouseMove(int, int y) {
    if (!isFullScreenMode()) return;
    // At exactly y = 60 neither test holds and the bar stays as it is.
    if (!menuBarVisible() && y < 60) setMenuBarVisible(true);
    if (menuBarVisible() && y > 60) setMenuBarVisible(false);
}

bool MainWin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // The event's own position is relative to the child under the pointer, hence the
            // mapping from global coordinates.
            const QPoint at =
                mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            MouseMove(at.x(), at.y());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWin::btnset(bool enable) {
    for (QPushButton* button : {sentakuBtn, setBtn, kkakuBtn, shokaiBtn, kakuBtn})
        button->setEnabled(enable);
}

void MainWin::setBtn_Action() {
    defWinshow();
}

void MainWin::prefmenu_Action() {
    defWinshow();
}

void MainWin::setUsesBackColor(bool on) {
    m_usesBackColor = on;
    static_cast<GameArea*>(m_content)->setColour(m_usesBackColor, m_backColor);
    emit lookChanged();
}

void MainWin::setBackColor(const QColor& colour) {
    m_backColor = colour;
    static_cast<GameArea*>(m_content)->setColour(m_usesBackColor, m_backColor);
    emit lookChanged();
}

bool MainWin::isFullScreenMode() const {
    return windowState() & Qt::WindowFullScreen;
}

void MainWin::setFullScreenMode(bool on) {
    if (on == isFullScreenMode()) return;
    // Only the full-screen bit changes, so a maximized window is still maximized after leaving
    // full screen.
    setWindowState(on ? (windowState() | Qt::WindowFullScreen)
                      : (windowState() & ~Qt::WindowFullScreen));
    layoutContent();
}

bool MainWin::menuBarVisible() const {
    return !menuBar1()->isHidden();
}

void MainWin::setMenuBarVisible(bool on) {
    menuBar1()->setVisible(on);
    layoutContent();
}

void MainWin::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    layoutContent();
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasFullScreen = change->oldState() & Qt::WindowFullScreen;
    if (wasFullScreen != isFullScreenMode()) emit fullScreenChanged(isFullScreenMode());
}
