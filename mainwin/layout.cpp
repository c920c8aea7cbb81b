#include <QFontDatabase>
#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>

#include "app/app.h"
#include "mainwin/boardgeometry.h"
#include "mainwin/captions.h"
#include "mainwin/gamearea.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "platform/shapes.h"
#include "platform/statictext.h"

namespace {

// Design positions of the two containers, from which their controls are placed.
constexpr int kBackLeft = 20, kBackTop = 25;
constexpr int kContLeft = 14, kContTop = 445;
const QColor kTextEdge(0, 0, 0, 170);

// The button belongs to its parent, which deletes it; the caller only places and connects it.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(font);
    // Buttons never take the keyboard focus, so the space bar always reaches the window.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

StaticText* makeText(QWidget* parent, const QString& text, const QFont& font,
                     const QColor& colour) {
    auto* label = new StaticText(parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

}  // namespace

void MainWin::applyWindowProperties() {
    setWindowTitle(QStringLiteral("Korimbo"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    menuBar1()->setParent(this);
    // A hidden menu bar (full screen) takes its shortcuts with it; the window keeps quitting alive.
    addAction(menuBar1()->FileQuit);
    m_content = new GameArea(this);
    m_numberFont = japaneseFamily();
    // The menu bar's height is added so that the game area still gets 583 pixels while the bar is
    // shown.
    resize(814, 583 + menuBar1()->sizeHint().height());
}

void MainWin::createControls() {
    QWidget* area = m_content;
    contBox = new QGroupBox(area);
    contBox->setFont(osaka(12));
    place(contBox, 14, 445, 427, 123);

    back = new Oval(area);
    back->setFillColor(QColor(0x40, 0x80, 0x00));
    place(back, 20, 25, 421, 415);

    clist = new Listbox(4, area);
    clist->setFont(osaka(12));
    place(clist, 5, 4, 79, 50);
    clist->hide();

    result = new Canvas(area);
    // Much taller than the starting window: the board reaches down to 819, and the area clips what
    // does not fit.
    place(result, 455, 16, 335, 803);
    connect(result, &Canvas::paint, this, &MainWin::result_Paint);

    sTimer.setAction([this] { sTimer_Action(); });
    opent.setAction([this] { opent_Action(); });

    kakuBtn = makeButton(contBox, QStringLiteral("番号確認"), osaka(12));
    place(kakuBtn, 226, 507, 85, 22, kContLeft, kContTop);
    // Positions inside a container are written on the same scale as the container's own, so its
    // corner goes along: 226, 455 lies 212 right of and 10 below 14, 445.
    startBtn = makeButton(contBox, caption::gameStart, systemFont(16));
    place(startBtn, 226, 455, 201, 40, kContLeft, kContTop);
    sentakuBtn = makeButton(contBox, caption::prizeSelect, systemFont(16));
    place(sentakuBtn, 22, 455, 196, 40, kContLeft, kContTop);

    // Made after the board, which it partly overlaps, because Qt stacks later siblings on top.
    klist = new Listbox(3, area);
    klist->setFont(osaka(12));
    place(klist, 335, 14, 292, 58);
    klist->hide();

    kphoto = new Canvas(back);
    place(kphoto, 87, 105, 280, 200, kBackLeft, kBackTop);
    ktext = makeText(back, QString(), systemFont(30), QColor(0xBA, 0xBA, 0xBA));
    ktext->setWordWrap(true);
    // The light grey prize text and the white number would vanish on a light ball.
    ktext->setEdgeColor(kTextEdge);
    place(ktext, 22, 311, 416, 108, kBackLeft, kBackTop);

    shokaiBtn = makeButton(contBox, QStringLiteral("景品紹介"), osaka(12));
    place(shokaiBtn, 150, 507, 68, 22, kContLeft, kContTop);
    ktime.setAction([this] { ktime_Action(); });
    setBtn = makeButton(contBox, QStringLiteral("設定"), osaka(12));
    place(setBtn, 22, 507, 47, 22, kContLeft, kContTop);
    findtimer.setAction([this] { findtimer_Action(); });
    autoTimer.setAction([this] { autoTimer_Action(); });

    autoBox = makeButton(contBox, caption::continuousOff, osaka(12));
    autoBox->setCheckable(true);
    place(autoBox, 319, 507, 106, 24, kContLeft, kContTop);

    cwright = makeText(contBox, QStringLiteral("Korimbo  ビンゴ＆景品抽選"), osaka(12),
                       QColor(0x19, 0x19, 0x19));
    place(cwright, 30, 546, 397, 17, kContLeft, kContTop);

    kkakuBtn = makeButton(contBox, QStringLiteral("景品確認"), osaka(12));
    place(kkakuBtn, 76, 507, 68, 22, kContLeft, kContTop);

    no = makeText(back, QStringLiteral("55"), osaka(200), Qt::white);
    // A font made from the family name alone has the default size, so the size of 200 is set after
    // it.
    no->setFont(QFont(m_numberFont));
    no->setEdgeColor(kTextEdge);
    no->setTextSize(200);
    place(no, 20, 91, 421, 349, kBackLeft, kBackTop);

    // Created after the number, so the banner lies above it where the two overlap.
    ketu = new Canvas(back);
    place(ketu, 131, 25, 205, 77, kBackLeft, kBackTop);
    ketu->setBackdrop(kete());
    ketu->hide();

    connect(kakuBtn, &QPushButton::clicked, this, &MainWin::kakuBtn_Action);
    connect(startBtn, &QPushButton::clicked, this, &MainWin::startBtn_Action);
    connect(sentakuBtn, &QPushButton::clicked, this, &MainWin::sentakuBtn_Action);
    connect(shokaiBtn, &QPushButton::clicked, this, &MainWin::shokaiBtn_Action);
    connect(setBtn, &QPushButton::clicked, this, &MainWin::setBtn_Action);
    // clicked, unlike toggled, stays silent when code calls setChecked, so changing the button's
    // state that way does not run the action.
    connect(autoBox, &QPushButton::clicked, this, &MainWin::autoBox_Action);
    connect(kkakuBtn, &QPushButton::clicked, this, &MainWin::kkakuBtn_Action);
    connect(menuBar1()->prefmenu, &QAction::triggered, this, &MainWin::prefmenu_Action);
    // Connects to the ball's parts and the board, so all of them must exist by now.
    announceChanges();

    // Moves over any control reach MouseMove, which shows the menu bar in full screen.
    setMouseTracking(true);
    // Tracking is not passed on to children, and the search finds only widgets already made, so
    // this stays last.
    for (QWidget* widget : findChildren<QWidget*>()) widget->setMouseTracking(true);
}

void MainWin::setNumberFont(const QString& family) {
    m_numberFont = family;
    // A name that is not installed would leave the choice to Qt, which may pick any script face.
    QFont font(QFontDatabase::hasFamily(family) ? family : japaneseFamily());
    font.setPixelSize(no->textSize());
    no->setFont(font);
    emit lookChanged();
}

void MainWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void MainWin::layoutContent() {
    MenuBar1* bar = menuBar1();
    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, width(), barHeight);
    // The bar and the area are siblings that overlap in full screen, so the bar has to be on top.
    bar->raise();
    // In full screen the menu bar lies over the game, so the layout never jumps when it shows.
    const int top = !isFullScreenMode() && menuBarVisible() ? barHeight : 0;
    m_content->setGeometry(0, top, width(), height() - top);
    Resized();
}

void MainWin::Resized() {
    // Until max is set, the controls keep the places createControls gave them.
    if (max == 0) return;
    // Half the room beyond 800 by 580 goes to each side: an area of 814 by 583 gives 7 and 1, so
    // the board moves to 462, 17. A smaller area gives negative shifts and is cut evenly on both
    // sides.
    const int dx = int((m_content->width() - 800) / 2.0);
    const int dy = int((m_content->height() - 580) / 2.0);
    result->move(455 + dx, 16 + dy);
    back->move(20 + dx, 14 + dy);
    // Only the containers move; the buttons here, like the parts of the ball, are children and go
    // along.
    contBox->move(20 + dx, 450 + dy);
}

void MainWin::textsizeSet() {
    Graphics& g = result->graphics();
    g.setTextFont(no->font().family());
    g.setTextSize(200);
    // The lower bound of 1 keeps the division below from failing when the font reports no width.
    const double zero = std::max(g.textWidth(QStringLiteral("0")), 1.0);
    // Narrow digits get a larger scale: a zero 100 pixels wide at size 200 gives 120, one 120 wide
    // gives 110. At 120, a max of 75 on 5 columns makes 41 for the discs and 240 for the ball.
    sousa[13] = int(200.0 / zero * 30.0 + 60.0);
    g.setTextSize(board::textSize(max, columns(), sousa[13]));
    no->setTextSize(board::ballTextSize(max, sousa[13]));
}

void MainWin::setimgDisp() {
    const QString folder = files::appChild(QStringLiteral("images"));
    result->setBackdrop(openPicture(files::child(folder, backimg)));
}

void MainWin::redraw() {
    update();
    // The search goes through all levels, so the canvases inside the ball are refreshed as well as
    // the board.
    for (Canvas* canvas : findChildren<Canvas*>()) canvas->refresh();
}

int MainWin::stopCount() const {
    // Never below 2, whatever the setting holds.
    return std::max(sousa[2], 2);
}

int MainWin::columns() const {
    // Use this rather than yoko, which may lie outside the 3 to 8 the board can show.
    return board::columns(yoko);
}
