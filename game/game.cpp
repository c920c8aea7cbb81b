#include "game/game.h"

#include <QPushButton>
#include <algorithm>

#include "app/app.h"
#include "mainwin/boardgeometry.h"
#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/files.h"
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
    // Reached only by a value outside the enum; press then answers false.
    return nullptr;
}

}  // namespace

Game::Game(MainWin* window)
    : QObject(window),
      m_window(window),
      m_phase(phase()),
      m_continuous(continuous()),
      m_look(look()) {
    follow();
}

// The extras hang on the face, so they go before it and its stage do.
Game::~Game() {
    while (!children().isEmpty()) delete children().first();
}

void Game::follow() {
    MainWin* w = m_window;
    connect(w, &MainWin::numberSettled, this, &Game::numberSettled);
    connect(w, &MainWin::numberChosen, this, &Game::numberChosen);
    connect(w, &MainWin::numberTakenBack, this, &Game::numberTakenBack);
    connect(w, &MainWin::prizeWon, this, [this](const QString& name, int left) {
        m_lastPrize = Won{name, left};
        emit prizeWon(name, left);
    });
    connect(w, &MainWin::prizeShown, this, [this](const QString& file) {
        m_prizeFile = files::child(files::appChild(QStringLiteral("item")), file);
    });
    connect(w, &MainWin::newGame, this, [this] {
        m_lastPrize.reset();
        emit newGame();
    });
    connect(w, &MainWin::gameFinished, this, &Game::gameFinished);
    connect(w, &MainWin::ballChanged, this, &Game::ballChanged);
    connect(w, &MainWin::boardChanged, this, &Game::boardChanged);
    connect(w, &MainWin::numberCheckChanged, this, &Game::numberCheckChanged);
    connect(w, &MainWin::fullScreenChanged, this, &Game::fullScreenChanged);
    connect(w, &MainWin::stateChanged, this, &Game::readState);
    connect(w, &MainWin::lookChanged, this, [this] {
        if (const Look now = look(); !(now == m_look)) {
            m_look = now;
            emit lookChanged();
        }
    });
}

void Game::readState() {
    if (const Phase now = phase(); now != m_phase) {
        m_phase = now;
        emit phaseChanged(now);
    }
    if (const bool now = continuous(); now != m_continuous) {
        m_continuous = now;
        emit continuousChanged(now);
    }
}

Phase Game::phase() const {
    const MainWin& w = *m_window;
    if (w.no->isHidden()) return Phase::Introduction;
    if (w.findtimer.mode() != Timer::Off) return Phase::PrizeDraw;
    // The start button reads ストップ a moment before a spin's first tick is due.
    if (w.sTimer.mode() != Timer::Off || w.startBtn->text() == caption::stop)
        return w.startBtn->text() == caption::selecting ? Phase::Stopping : Phase::Spinning;
    if (!started()) return Phase::Opening;
    // Without the test for a positive max, a max of 0 would count as finished with an empty
    // history, since 0 >= 0.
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
    // One row index gives both number and colour, so the history list and the window's colours
    // must keep the same order.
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
    ball.pictureFile = m_prizeFile;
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

ShownBall Game::shownBall() const {
    const Timer& opening = m_window->opent;
    if (opening.mode() != Timer::Off) return {{}, {}, {}, openingText(), opening.period()};
    QString prize = m_window->ktext->text();
    prize.replace(QChar('\r'), QChar('\n'));
    return {numberShown() ? ballText() : QString(), m_window->back->fillColor(), prize, {}, 0};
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
    if (w.numberCheckShown()) {
        const int last = std::clamp(w.max, 0, int(w.p.size()));
        for (int i = 0; i < last; ++i)
            if (w.p[size_t(i)] == 1) board.checked.push_back({text::str(i + 1), Qt::black});
    }
    return board;
}

bool Game::numberCheckShown() const {
    return m_window->numberCheckShown();
}

Look Game::look() const {
    return {m_window->usesBackColor(), m_window->backColor(), m_window->numberFont()};
}

QString Game::openingText() const {
    return m_window->terop;
}

bool Game::press(Control control) {
    QPushButton* button = buttonOf(*m_window, control);
    // isVisibleTo asks whether the button would show if the window did, so a hidden window alone
    // does not refuse the press.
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

}  // namespace game
