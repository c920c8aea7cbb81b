#include "game/game.h"

#include <QEvent>
#include <QPushButton>
#include <algorithm>

#include "app/app.h"
#include "mainwin/boardgeometry.h"
#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"

namespace game {

namespace {

Label labelOf(const StaticText& label) {
    return {label.QLabel::text(), label.geometry(), label.font(),
            label.palette().color(QPalette::WindowText), label.edgeColor()};
}

QPushButton* buttonOf(const MainWin& w, Control control) {
    switch (control) {
        case Control::Start:
            return w.startBtn;
        case Control::PrizeDraw:
            return w.sentakuBtn;
        case Control::Introduction:
            return w.shokaiBtn;
        case Control::NumberCheck:
            return w.kakuBtn;
        case Control::Continuous:
            return w.autoBox;
    }
    return nullptr;
}

}  // namespace

Game::Game(MainWin* window)
    : QObject(window),
      m_window(window),
      m_phase(phase()),
      m_continuous(continuous()),
      m_look(look()) {
    dialogs().setHome(window);
    follow();
    followControls();
}

// The extras hang on the face, so they go before it and its stage do.
Game::~Game() {
    while (!children().isEmpty()) delete children().first();
}

void Game::follow() {
    MainWin* w = m_window;
    connect(w, &MainWin::numberSettled, this, [this](int number, QColor colour, int position) {
        setNumberCheck(false);
        emit numberSettled(number, colour, position);
        recheck();
    });
    connect(w, &MainWin::numberTakenBack, this, [this](int number) {
        emit numberTakenBack(number);
        recheck();
    });
    connect(w, &MainWin::prizeWon, this, [this](const QString& name, int left) {
        m_lastPrize = Won{name, left};
        emit prizeWon(name, left);
        recheck();
    });
    connect(w, &MainWin::newGame, this, [this] {
        m_lastPrize.reset();
        emit newGame();
        // The first start spins at once, and its click tells of that; a reset waits for one.
        if (!started()) recheck();
    });
    connect(w, &MainWin::gameFinished, this, &Game::gameFinished);
    connect(w, &MainWin::ballChanged, this, [this] {
        emit ballChanged();
        recheck();
    });
    connect(w, &MainWin::boardChanged, this, [this] {
        emit boardChanged();
        recheck();
    });
    // The number check stays on the board until the board is drawn anew.
    connect(w->result, &Canvas::paint, this, [this] { setNumberCheck(false); });
    // The look has no event of its own; each change of it repaints the game area.
    w->content()->installEventFilter(this);
    m_fullScreen = fullScreen();
    m_frame = w;
    m_frame->installEventFilter(this);
}

// A click's own action runs first, so what it changed is seen here.
void Game::followControls() {
    MainWin* w = m_window;
    for (QPushButton* button : {w->startBtn, w->sentakuBtn, w->shokaiBtn, w->autoBox})
        connect(button, &QPushButton::clicked, this, &Game::recheck);
    connect(w->autoBox, &QPushButton::toggled, this, &Game::recheck);
    connect(w->kakuBtn, &QPushButton::clicked, this, [this] {
        setNumberCheck(true);
        emit boardChanged();
    });
}

void Game::recheck() {
    if (const Phase now = phase(); now != m_phase) {
        m_phase = now;
        emit phaseChanged(now);
    }
    if (const bool now = continuous(); now != m_continuous) {
        m_continuous = now;
        emit continuousChanged(now);
    }
}

void Game::setNumberCheck(bool shown) {
    if (m_numberCheck == shown) return;
    m_numberCheck = shown;
    emit numberCheckChanged(shown);
}

// The main window's own events come while it is destroyed too: they are read as a QWidget's.
bool Game::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame) {
        const bool fullScreen = m_frame->windowState() & Qt::WindowFullScreen;
        if (event->type() == QEvent::Resize) placeCorner();
        if (event->type() == QEvent::WindowStateChange && fullScreen != m_fullScreen) {
            m_fullScreen = fullScreen;
            emit fullScreenChanged(m_fullScreen);
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Paint) {
        if (const Look now = look(); !(now == m_look)) {
            m_look = now;
            emit lookChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}

Phase Game::phase() const {
    const MainWin& w = *m_window;
    if (w.no->isHidden()) return Phase::Introduction;
    if (w.findtimer.mode() != Timer::Off) return Phase::PrizeDraw;
    // The start button reads ストップ a moment before a spin's first tick is due.
    if (w.sTimer.mode() != Timer::Off || w.startBtn->text() == caption::stop)
        return w.startBtn->text() == caption::selecting ? Phase::Stopping : Phase::Spinning;
    if (!started()) return Phase::Opening;
    if (w.max > 0 && w.clist->rowCount() >= w.max) return Phase::Finished;
    return Phase::BetweenDraws;
}

bool Game::continuous() const {
    return m_window->autoBox->isChecked() || m_window->autoTimer.mode() != Timer::Off;
}

bool Game::started() const {
    return m_window->startBtn->text() != caption::gameStart;
}

int Game::max() const {
    return m_window->max;
}

std::vector<Drawn> Game::drawn() const {
    const Listbox& history = *m_window->clist;
    std::vector<Drawn> numbers;
    numbers.reserve(size_t(history.rowCount()));
    for (int row = 0; row < history.rowCount(); ++row)
        numbers.push_back({text::val(history.cell(row, 0)), m_window->historyColour(row)});
    return numbers;
}

int Game::drawnCount() const {
    return m_window->clist->rowCount();
}

std::vector<Prize> Game::prizes() const {
    const Listbox& catalogue = *m_window->klist;
    std::vector<Prize> list;
    for (int row = 0; row < catalogue.rowCount(); ++row)
        list.push_back({catalogue.cell(row, 0), m_window->stock(row), catalogue.cell(row, 2)});
    return list;
}

Ball Game::ball() const {
    const MainWin& w = *m_window;
    const BallView view = w.ballView();
    Ball ball;
    ball.size = w.back->size();
    ball.colour = view.ballColour;
    ball.number = labelOf(*w.no);
    ball.numberShown = view.textShown;
    ball.prizeText = labelOf(*w.ktext);
    ball.pictureRect = w.kphoto->geometry();
    ball.picture = view.prizePicture;
    ball.bannerRect = w.ketu->geometry();
    ball.banner = view.banner;
    return ball;
}

QString Game::ballText() const {
    return m_window->no->text();
}

bool Game::numberShown() const {
    return !m_window->no->isHidden();
}

QColor Game::ballColour() const {
    return m_window->back->fillColor();
}

QString Game::prizeText() const {
    return m_window->ktext->text();
}

Board Game::board() const {
    const MainWin& w = *m_window;
    Board board;
    board.backdrop = w.result->backdrop();
    board.size = w.result->size();
    board.font = w.no->font().family();
    board.columns = board::columns(w.yoko);
    board.textSize = board::textSize(w.max, board.columns, w.sousa[13]);
    board.digitEdge = board::kDigitEdge;
    for (const Drawn& number : drawn())
        board.discs.push_back({text::str(number.number), number.colour});
    if (m_numberCheck) {
        const int last = std::clamp(w.max, 0, int(w.p.size()));
        for (int i = 0; i < last; ++i)
            if (w.p[size_t(i)] == 1) board.checked.push_back({text::str(i + 1), Qt::black});
    }
    return board;
}

Look Game::look() const {
    return {m_window->usesBackColor(), m_window->backColor(), m_window->numberFont()};
}

Layout Game::layout() const {
    return {m_window->back->geometry(), m_window->result->geometry()};
}

QString Game::openingText() const {
    return m_window->terop;
}

bool Game::press(Control control) {
    QPushButton* button = buttonOf(*m_window, control);
    if (!button || !button->isEnabled() || !button->isVisibleTo(m_window)) return false;
    button->click();
    return true;
}

void Game::takeBackLast() {
    m_window->takeBackLast();
}

Game::Restored Game::restore(const Saved& saved) {
    m_window->max = saved.max;
    m_window->loadk();
    Restored result;
    for (const Prize& prize : prizes()) result.catalogue << prize.file;
    result.missing = m_window->restoreStock(saved.stock);
    std::vector<Draw> draws;
    draws.reserve(saved.draws.size());
    for (const Drawn& number : saved.draws) draws.push_back({number.number, number.colour});
    m_window->restoreGame(draws);
    m_lastPrize = saved.lastPrize;
    emit restored();
    recheck();
    return result;
}

void Game::holdContinuous() {
    m_window->holdContinuousDraw();
}

void Game::releaseContinuous() {
    m_window->releaseContinuousDraw();
}

QWidget* Game::window() const {
    return m_window;
}

QScreen* Game::screen() const {
    return m_window->screen();
}

QMenuBar* Game::menuBar() const {
    return menuBar1();
}

bool Game::fullScreen() const {
    return m_window->isFullScreenMode();
}

void Game::setFullScreen(bool on) {
    m_window->setFullScreenMode(on);
}

void Game::setMenuBarShown(bool on) {
    m_window->setMenuBarVisible(on);
}

void Game::showInCorner(QWidget* notice) {
    if (std::find(m_corner.begin(), m_corner.end(), notice) == m_corner.end()) {
        notice->setParent(m_frame);
        m_corner.push_back(notice);
    }
    placeCorner();
}

void Game::placeCorner() {
    constexpr int kMargin = 12;
    std::erase_if(m_corner, [](const QPointer<QWidget>& notice) { return notice.isNull(); });
    int top = kMargin;
    for (const QPointer<QWidget>& notice : m_corner) {
        const QSize size = notice->sizeHint();
        notice->setGeometry(m_frame->width() - size.width() - kMargin, top, size.width(),
                            size.height());
        notice->raise();
        top += size.height() + kMargin;
    }
}

}  // namespace game
