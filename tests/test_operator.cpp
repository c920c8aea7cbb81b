#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/app.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "prizes/keihinwin.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"

namespace {

const QString kGameStart = QStringLiteral("ゲーム開始");
const QString kStop = QStringLiteral("ストップ");
const QString kSelecting = QStringLiteral("選択中！");
const QString kStart = QStringLiteral("スタート");

int pick(std::mt19937& g, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(g);
}

// ---- What the operator can do ----

enum class Act {
    Start,
    Space,
    Prize,
    Intro,
    Check,
    PrizeList,
    PrizeListClose,
    Continuous,
    Settings,
    Menu,
    Resize,
    Pointer,
    Wait,
    Highest,
    Up,
    Down,
    Columns,
    Font,
    Example,
    Message,
    FullScreen,
    PictureOn,
    Picture,
    ColourOn,
    Colour,
    SoundOn,
    SoundName,
    Choose,
    PrizeMode,
    StopMode,
    StopCount,
    Interval,
    Close,
    Keep,
    Reset
};

// The steps from Highest on are done in the settings window.
bool inSettingsWindow(Act act) {
    return act >= Act::Highest;
}

struct Step {
    Act act;
    int value = 0;
};

struct ActName {
    Act act;
    const char* name;
    bool hasValue;
};

const ActName kActNames[] = {
    {Act::Start, "start", false},
    {Act::Space, "space", false},
    {Act::Prize, "prize", false},
    {Act::Intro, "intro", false},
    {Act::Check, "check", false},
    {Act::PrizeList, "prize-list", false},
    {Act::PrizeListClose, "prize-list-close", false},
    {Act::Continuous, "continuous", false},
    {Act::Settings, "settings", false},
    {Act::Menu, "menu", false},
    {Act::Resize, "resize", true},
    {Act::Pointer, "pointer", true},
    {Act::Wait, "wait", true},
    {Act::Highest, "highest", true},
    {Act::Up, "up", false},
    {Act::Down, "down", false},
    {Act::Columns, "columns", true},
    {Act::Font, "font", true},
    {Act::Example, "example", true},
    {Act::Message, "message", true},
    {Act::FullScreen, "full-screen", false},
    {Act::PictureOn, "picture-on", false},
    {Act::Picture, "picture", true},
    {Act::ColourOn, "colour-on", false},
    {Act::Colour, "colour", true},
    {Act::SoundOn, "sound-on", true},
    {Act::SoundName, "sound-name", true},
    {Act::Choose, "choose", true},
    {Act::PrizeMode, "prize-mode", true},
    {Act::StopMode, "stop-mode", true},
    {Act::StopCount, "stop-count", true},
    {Act::Interval, "interval", true},
    {Act::Close, "close", false},
    {Act::Keep, "apply-keep", false},
    {Act::Reset, "apply-reset", false},
};

const ActName& nameOf(Act act) {
    return *std::find_if(std::begin(kActNames), std::end(kActNames),
                         [act](const ActName& n) { return n.act == act; });
}

QString print(const std::vector<Step>& steps) {
    QStringList words;
    for (const Step& s : steps) {
        const ActName& n = nameOf(s.act);
        words << (n.hasValue ? QStringLiteral("%1 %2").arg(n.name).arg(s.value) : n.name);
    }
    return words.join(QStringLiteral("; "));
}

std::vector<Step> parseSteps(const QString& text) {
    std::vector<Step> steps;
    for (const QString& word : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = word.simplified().split(' ');
        const auto n = std::find_if(std::begin(kActNames), std::end(kActNames),
                                    [&](const ActName& a) { return parts[0] == a.name; });
        if (n == std::end(kActNames)) qFatal("unknown step %s", qPrintable(word));
        steps.push_back({n->act, parts.size() > 1 ? parts[1].toInt() : 0});
    }
    return steps;
}

// ---- The game the operator is given ----

struct Setup {
    unsigned seed = 1;
    int max = 75;
    int stopMode = 0;
    int stopCount = 12;
    int interval = 1;
    int prizeMode = 0;
    int prizes = 3;
    int sounds = 1;
};

QString print(const Setup& s) {
    return QStringLiteral("seed=%1 max=%2 stop=%3 count=%4 interval=%5 mode=%6 prizes=%7 sounds=%8")
        .arg(s.seed)
        .arg(s.max)
        .arg(s.stopMode)
        .arg(s.stopCount)
        .arg(s.interval)
        .arg(s.prizeMode)
        .arg(s.prizes)
        .arg(s.sounds);
}

Setup parseSetup(const QString& text) {
    Setup s;
    for (const QString& pair : text.split(' ', Qt::SkipEmptyParts)) {
        const QString key = pair.section('=', 0, 0);
        const int value = pair.section('=', 1).toInt();
        if (key == "seed")
            s.seed = unsigned(value);
        else if (key == "max")
            s.max = value;
        else if (key == "stop")
            s.stopMode = value;
        else if (key == "count")
            s.stopCount = value;
        else if (key == "interval")
            s.interval = value;
        else if (key == "mode")
            s.prizeMode = value;
        else if (key == "prizes")
            s.prizes = value;
        else if (key == "sounds")
            s.sounds = value;
    }
    return s;
}

Setup randomSetup(unsigned seed) {
    std::mt19937 g(seed);
    Setup s;
    s.seed = seed;
    // Mostly short games, so that the end of the game comes up often; now and then the full range.
    const int band = pick(g, 0, 9);
    s.max = band < 5 ? pick(g, 1, 10) : band < 8 ? pick(g, 11, 120) : pick(g, 121, 9999);
    s.stopMode = pick(g, 0, 1);
    s.stopCount = pick(g, 3, 30);
    s.interval = pick(g, 0, 5);
    s.prizeMode = pick(g, 0, 2);
    s.prizes = pick(g, 0, 40);
    s.sounds = pick(g, 0, 1);
    return s;
}

// Prize file names that follow the rule and many that do not.
void addPrize(Fixture& f, std::mt19937& g, int i) {
    const QString n = QString::number(i), q = QString::number(pick(g, 1, 5));
    switch (pick(g, 0, 11)) {
        case 0:
            f.makePicture("item/景品" + n + "_" + q + ".png", 28, 20, Qt::red);
            break;
        case 1:
            f.makePicture("item/景品" + n + ".png", 28, 20, Qt::green);
            break;
        case 2:
            f.makePicture("item/a" + n + "_b_c_" + q + ".png", 28, 20, Qt::blue);
            break;
        case 3:
            f.makePicture("item/Dr" + n + ".Fish_" + q + ".jpg", 28, 20, Qt::cyan, "JPG");
            break;
        case 4:
            f.makePicture("item/_" + q + "_" + n + ".png", 28, 20, Qt::gray);
            break;
        case 5:
            f.makePicture("item/.h" + n + "_" + q + ".png", 28, 20, Qt::black);
            break;
        case 6:
            f.makePicture("item/🎁" + n + "_" + q + ".png", 28, 20, Qt::yellow);
            break;
        case 7:
            f.makePicture("item/z" + n + "_" + QString::number(-pick(g, 0, 2)) + ".png", 28, 20,
                          Qt::white);
            break;
        case 8:
            f.makePicture("item/h" + n + "_99999999999.png", 28, 20, Qt::magenta);
            break;
        case 9:
            f.makeFolder("item/box" + n + "_" + q);
            break;
        case 10:
            f.write("item/t" + n + "_" + q + ".jpg", "not a picture");
            break;
        default:
            f.makePicture("item/券" + n + "_" + q, 28, 20, Qt::darkRed);
            break;
    }
}

void writeGame(Fixture& f, const Setup& s) {
    std::mt19937 g(s.seed ^ 0x5eedu);
    for (int i = 0; i < s.prizes; ++i) addPrize(f, g, i);
    f.makePicture("images/back1.png", 40, 40, Qt::blue);
    f.makePicture("images/back2.jpg", 40, 40, Qt::yellow, "JPG");
    f.write("images/notes.png", "not a picture");
    if (s.sounds)
        for (const char* name : {"sound/num.wav", "sound/prize.wav", "sound/bgm.wav"})
            f.makeWav(name);
    f.makeWav("elsewhere/far.wav");
    const auto on = [&g] { return QString::number(pick(g, 0, 1)); };
    f.writeDef(defFile({{1, QString::number(s.max)},
                        {5, "num.wav"},
                        {6, "prize.wav"},
                        {7, "bgm.wav"},
                        {9, QString::number(s.prizeMode)},
                        {10, QString::number(s.stopMode)},
                        {11, QString::number(s.stopCount)},
                        {16, on()},
                        {17, on()},
                        {18, on()},
                        {19, on()},
                        {21, QString::number(s.interval)}}));
    f.random.seed(s.seed);
    f.dialogs.fonts = {"Noto Sans CJK JP", "DejaVu Sans", "NoSuchFont"};
}

// ---- The operator: acts only where a person at the screen could ----

const QStringList kMessages = {"",   "Lets BINGO", "おめでとう",
                               "🎉🎉", " ",          QString(300, QChar(u'長'))};
const QStringList kSoundNames = {"",        "num.wav",        "prize.wav",
                                 "bgm.wav", "../outside.wav", "missing.wav"};

KeihinWin* openPrizeList() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<KeihinWin*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

DefWin* openSettings() {
    return hasDefWin() && defWin()->isVisible() ? defWin() : nullptr;
}

bool usable(const QWidget* control) {
    return control->isVisible() && control->isEnabled();
}

bool press(QAbstractButton* button) {
    if (!usable(button)) return false;
    button->click();
    return true;
}

bool choose(QComboBox* popup, int row) {
    if (row < 0 || row >= popup->count()) return false;
    popup->setCurrentIndex(row);
    return true;
}

class Operator {
public:
    explicit Operator(const Setup& setup) : m_fixture(std::make_unique<Fixture>()) {
        writeGame(*m_fixture, setup);
        m_w = m_fixture->open();
    }
    Fixture& fixture() { return *m_fixture; }
    MainWin* window() const { return m_w; }

    // Does what the step says if the operator can do it now; false when it cannot be done.
    bool perform(const Step& s) {
        const bool done = inSettingsWindow(s.act) ? onSettingsWindow(s) : onMainWindow(s);
        if (done) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }

    // What could be done now, so that random steps are rarely wasted.
    bool possible(Act act) const {
        switch (act) {
            case Act::Start:
                return usable(m_w->startBtn);
            case Act::Prize:
                return usable(m_w->sentakuBtn);
            case Act::Intro:
                return usable(m_w->shokaiBtn);
            case Act::Check:
                return usable(m_w->kakuBtn);
            case Act::PrizeList:
                return usable(m_w->kkakuBtn);
            case Act::PrizeListClose:
                return openPrizeList() != nullptr;
            case Act::Continuous:
                return usable(m_w->autoBox);
            case Act::Settings:
                return usable(m_w->setBtn);
            case Act::Menu:
                return m_w->menuBarVisible();
            case Act::Resize:
                return !m_w->isFullScreenMode();
            case Act::Space:
            case Act::Pointer:
            case Act::Wait:
                return true;
            default:
                return openSettings() != nullptr;
        }
    }

private:
    bool onMainWindow(const Step& s) {
        switch (s.act) {
            case Act::Start:
                return press(m_w->startBtn);
            case Act::Space:
                QTest::keyClick(m_w, Qt::Key_Space);
                return true;
            case Act::Prize:
                return press(m_w->sentakuBtn);
            case Act::Intro:
                return press(m_w->shokaiBtn);
            case Act::Check:
                return press(m_w->kakuBtn);
            case Act::PrizeList:
                return press(m_w->kkakuBtn);
            case Act::PrizeListClose:
                return openPrizeList() && press(openPrizeList()->PushButton2);
            case Act::Continuous:
                return press(m_w->autoBox);
            case Act::Settings:
                return press(m_w->setBtn);
            case Act::Menu:
                if (!m_w->menuBarVisible()) return false;
                menuBar1()->prefmenu->trigger();
                return true;
            case Act::Resize:
                return resize(s.value);
            case Act::Pointer:
                return point(s.value);
            default:
                return false;
        }
    }

    bool resize(int value) {
        if (m_w->isFullScreenMode()) return false;
        m_w->resize(64 + value / 10000 % 2000, 64 + value % 10000 % 2000);
        QCoreApplication::processEvents();
        return true;
    }

    bool point(int y) {
        const QPoint at(100, y);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(m_w->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_w, &move);
        return true;
    }

    bool onSettingsWindow(const Step& s) {
        DefWin* d = openSettings();
        if (!d) return false;
        const int v = s.value;
        switch (s.act) {
            case Act::Highest:
                d->cmax->setText(QString::number(v));
                return true;
            case Act::Up:
                return arrow(d, Qt::UpArrow);
            case Act::Down:
                return arrow(d, Qt::DownArrow);
            case Act::Columns:
                return choose(d->yokolist, v);
            case Act::Font:
                return choose(d->fontlist, v);
            case Act::Example:
                return choose(d->bunreilist, v);
            case Act::Message:
                d->terop->setText(kMessages.value(v));
                return true;
            case Act::FullScreen:
                d->fullscr->click();
                QCoreApplication::processEvents();
                return true;
            case Act::PictureOn:
                d->imgcheck->click();
                return true;
            case Act::Picture:
                return choose(d->imglist, v);
            case Act::ColourOn:
                d->hasback->click();
                return true;
            case Act::Colour:
                return colour(d, v);
            case Act::SoundOn:
                d->soundBtn[v % 3]->click();
                return true;
            case Act::SoundName:
                d->sName[v / 10 % 3]->setText(kSoundNames.value(v % 10));
                return true;
            case Act::Choose:
                return chooseSound(d, v);
            case Act::PrizeMode:
                return choose(d->sousa[0], v);
            case Act::StopMode:
                return choose(d->sousa[1], v);
            case Act::StopCount:
                d->kan[1]->setValue(v);
                return true;
            case Act::Interval:
                d->kan[0]->setValue(v);
                return true;
            case Act::Close:
                d->PushButton2->click();
                return true;
            case Act::Keep:
                d->PushButton3->click();
                return true;
            case Act::Reset:
                d->PushButton1->click();
                return true;
            default:
                return false;
        }
    }

    static bool arrow(DefWin* d, Qt::ArrowType type) {
        for (QToolButton* button : d->LittleArrows1->findChildren<QToolButton*>())
            if (button->arrowType() == type) button->click();
        return true;
    }

    bool colour(DefWin* d, int rgb) {
        if (rgb < 0)
            m_fixture->dialogs.nextColour.reset();
        else
            m_fixture->dialogs.nextColour = QColor::fromRgb(QRgb(rgb));
        QTest::mouseClick(d->bcolor, Qt::LeftButton);
        return true;
    }

    bool chooseSound(DefWin* d, int v) {
        const QStringList files = {
            "", m_fixture->path("sound/num.wav"), m_fixture->path("sound/bgm.wav"),
            m_fixture->path("images/notes.png"), m_fixture->path("elsewhere/far.wav")};
        m_fixture->dialogs.nextFile = files.value(v % 10);
        d->sget[v / 10 % 3]->click();
        return true;
    }

    std::unique_ptr<Fixture> m_fixture;
    MainWin* m_w;
};

// ---- The rules every step keeps ----

struct Broken {
    QString rule;
    QString detail;
};

using Catalogue = std::vector<QStringList>;

// True when after is before less one piece of one prize: its count one lower, or the row gone
// when it held the last piece.
bool onePieceLess(const Catalogue& before, const Catalogue& after) {
    if (after.size() + 1 == before.size()) {
        for (size_t r = 0; r < before.size(); ++r) {
            Catalogue rest = before;
            rest.erase(rest.begin() + qsizetype(r));
            if (rest == after) return text::val(before[r][1]) <= 1;
        }
        return false;
    }
    if (after.size() != before.size()) return false;
    int changed = 0;
    bool fell = true;
    for (size_t r = 0; r < before.size(); ++r) {
        if (before[r] == after[r]) continue;
        ++changed;
        fell = before[r][0] == after[r][0] && before[r][2] == after[r][2] &&
               text::val(after[r][1]) == text::val(before[r][1]) - 1;
    }
    return changed == 1 && fell;
}

class Rules {
public:
    Rules(Fixture& f, MainWin* w) : m_f(f), m_w(w), m_catalogue(w->klist->rows()) { remember(); }

    qint64 passed() const { return m_passed; }

    std::vector<Broken> afterStep(const Step& step) {
        m_broken.clear();
        const bool rebuilt = step.act == Act::Reset && !hasDefWin();
        dueRules();
        history(rebuilt);
        buttons(rebuilt);
        stock(rebuilt);
        keys(step);
        ending();
        if (rebuilt) newGame();
        arm(rebuilt);
        remember();
        return m_broken;
    }

    // The next moment at which a rule with a time limit falls due.
    std::optional<qint64> nextDue() const {
        std::optional<qint64> next;
        for (const auto& due : {m_stopDue, m_prizeDue, m_introDue})
            if (due && (!next || *due < *next)) next = due;
        return next;
    }

    std::vector<Broken> atDue() {
        m_broken.clear();
        dueRules();
        return m_broken;
    }

private:
    void expect(bool ok, const char* rule, const QString& detail = {}) {
        if (ok)
            ++m_passed;
        else
            m_broken.push_back({QString::fromUtf8(rule), detail});
    }

    bool spinning() const { return m_w->sTimer.mode() != Timer::Off; }
    bool drawing() const { return m_w->findtimer.mode() != Timer::Off; }
    bool selecting() const { return spinning() && m_w->startBtn->text() == kSelecting; }
    bool introducing() const { return m_w->no->isHidden(); }
    qint64 now() const { return m_f.clock.now(); }
    int marks() const { return int(std::count(m_w->p.begin(), m_w->p.end(), 1)); }

    void history(bool rebuilt) {
        const int rows = m_w->clist->rowCount();
        const int known = rebuilt ? 0 : int(m_history.size());
        expect(rows >= known, "the draw history only grows", QString::number(rows));
        QSet<int> seen;
        for (int i = 0; i < rows; ++i) {
            const QString cell = m_w->clist->cell(i, 0);
            const int n = text::val(cell);
            const bool plain = text::str(n) == cell && n >= 1 && n <= int(m_w->p.size());
            expect(plain, "the history holds plain numbers", cell);
            expect(!seen.contains(n), "no number is drawn twice", cell);
            seen.insert(n);
            expect(plain && m_w->p[n - 1] == 1, "every drawn number is marked", cell);
            if (i < known)
                expect(cell == m_history[i], "the draw history only grows", cell);
            else
                expect(n <= m_w->max, "no number above the highest is drawn",
                       cell + " > " + QString::number(m_w->max));
        }
        expect(marks() == rows, "the marks equal the history",
               QStringLiteral("%1 marks, %2 rows").arg(marks()).arg(rows));
    }

    void buttons(bool rebuilt) {
        const QString caption = m_w->startBtn->text();
        const bool enabled = m_w->startBtn->isEnabled();
        const bool running = caption == kStop || caption == kSelecting;
        const QString state =
            caption + (spinning() ? " spinning" : "") + (drawing() ? " drawing" : "");
        expect(QStringList{kGameStart, kStop, kSelecting, kStart}.contains(caption),
               "the start button shows one of its four captions", caption);
        expect(spinning() == running, "the caption tells whether a spin runs", state);
        expect(caption != kSelecting || !enabled, "the start button rests while selecting", state);
        expect(caption != kStop || enabled, "the start button can stop a running spin", state);
        expect(!drawing() || !enabled, "the start button rests during a prize draw", state);
        const QPushButton* five[] = {m_w->sentakuBtn, m_w->setBtn, m_w->kkakuBtn, m_w->shokaiBtn,
                                     m_w->kakuBtn};
        const bool quiet =
            std::none_of(std::begin(five), std::end(five), [](auto b) { return b->isEnabled(); });
        expect(!(spinning() || drawing()) || quiet,
               "the five buttons rest during a spin or a prize draw", state);
        expect((m_w->sentakuBtn->text() == kSelecting) == drawing(),
               "the prize button's caption tells whether a prize draw runs",
               m_w->sentakuBtn->text());
        // A new game keeps the prize button resting until its first number.
        const bool ended = !rebuilt && (m_wasSpinning || m_wasDrawing) && !spinning() && !drawing();
        const bool back =
            std::all_of(std::begin(five), std::end(five), [](auto b) { return b->isEnabled(); });
        expect(!ended || back, "the five buttons come back when a spin or prize draw ends", state);
    }

    void stock(bool rebuilt) {
        const Catalogue rows = m_w->klist->rows();
        const QStringList& log = m_f.sound.log();
        const auto finished =
            std::count(log.begin() + m_logSeen, log.end(), QStringLiteral("play jan.wav"));
        if (rebuilt)
            expect(rows == m_catalogue, "a rebuild restores the whole catalogue");
        else if (finished == 0)
            expect(rows == m_stock, "the stock changes only when a prize draw ends");
        else
            expect(finished == 1 && onePieceLess(m_stock, rows),
                   "a finished prize draw takes exactly one piece", QString::number(finished));
    }

    void newGame() {
        const MainWin& w = *m_w;
        expect(w.clist->rowCount() == 0 && marks() == 0, "a new game has drawn nothing");
        expect(w.startBtn->text() == kGameStart && w.startBtn->isEnabled(),
               "a new game shows an enabled game start", w.startBtn->text());
        expect(w.opent.mode() == Timer::Multiple, "a new game plays the opening message");
        expect(!w.autoBox->isChecked(), "a new game starts without continuous draw");
        expect(w.ktext->text().isEmpty(), "a new game shows no prize text", w.ktext->text());
        expect(!w.sentakuBtn->isEnabled(), "a new game waits for a number before a prize draw");
        expect(w.kmax == w.klist->rowCount(), "a new game introduces its prizes from the first");
        expect(w.sTimer.mode() == Timer::Off, "a new game has no spin running");
        expect(w.findtimer.mode() == Timer::Off, "a new game has no prize draw running");
        expect(w.autoTimer.mode() == Timer::Off, "a new game has no continuous draw pending");
        expect(introducing() == m_wasIntroducing, "a reset lets a running introduction go on");
        expect(w.ketu->isHidden() == m_bannerWasHidden, "a reset leaves the banner as it was");
    }

    // With the prize functions off the prize button is hidden, and the space bar draws no prize.
    void keys(const Step& step) {
        if (step.act != Act::Space || !m_w->sentakuBtn->isHidden()) return;
        expect(drawing() == m_wasDrawing,
               "the space bar draws no prize while the prize functions are off");
    }

    // The game is finished only when no number from 1 to the highest is left.
    void ending() {
        const QStringList& messages = m_f.dialogs.messages;
        const auto finished = std::count(messages.begin() + m_messagesSeen, messages.end(),
                                         QStringLiteral("終了！！"));
        if (finished == 0) return;
        const int highest = std::clamp(m_w->max, 0, int(m_w->p.size()));
        const int left = int(std::count(m_w->p.begin(), m_w->p.begin() + highest, 0));
        expect(left == 0, "the game is finished only when no number up to the highest is left",
               QStringLiteral("%1 left").arg(left));
    }

    // A rule that falls due is checked once, then waits to be armed again.
    void dueRules() {
        if (m_stopDue && now() >= *m_stopDue) {
            expect(!selecting(), "a stopped spin settles within its stop count");
            m_stopDue.reset();
        }
        if (m_prizeDue && now() >= *m_prizeDue) {
            expect(!drawing(), "a prize draw ends within 3.2 s");
            m_prizeDue.reset();
        }
        if (m_introDue && now() >= *m_introDue) {
            expect(!introducing(), "an introduction ends within its prize count plus one second");
            m_introDue.reset();
        }
    }

    void arm(bool rebuilt) {
        if (!selecting()) {
            m_stopDue.reset();
        } else if (!m_stopDue) {
            // The countdown's ticks come after the running period and then 8 ms later each time.
            const qint64 n = m_w->sousa[2], period = m_w->sTimer.period();
            m_stopDue = now() + n * period + 4 * n * (n - 1);
        }
        if (!drawing())
            m_prizeDue.reset();
        else if (!m_prizeDue)
            m_prizeDue = now() + 3200;
        if (!introducing() || m_w->ktime.mode() != Timer::Multiple)
            m_introDue.reset();
        else if (!m_introDue || rebuilt)
            m_introDue = now() + (m_w->klist->rowCount() + 1) * 1000;
    }

    void remember() {
        m_history.clear();
        for (int i = 0; i < m_w->clist->rowCount(); ++i) m_history << m_w->clist->cell(i, 0);
        m_stock = m_w->klist->rows();
        m_logSeen = m_f.sound.log().size();
        m_wasSpinning = spinning();
        m_wasDrawing = drawing();
        m_wasIntroducing = introducing();
        m_bannerWasHidden = m_w->ketu->isHidden();
        m_messagesSeen = m_f.dialogs.messages.size();
    }

    Fixture& m_f;
    MainWin* m_w;
    const Catalogue m_catalogue;
    QStringList m_history;
    Catalogue m_stock;
    qsizetype m_logSeen = 0, m_messagesSeen = 0;
    bool m_wasSpinning = false, m_wasDrawing = false, m_wasIntroducing = false;
    bool m_bannerWasHidden = true;
    std::optional<qint64> m_stopDue, m_prizeDue, m_introDue;
    std::vector<Broken> m_broken;
    qint64 m_passed = 0;
};

// ---- Games ----

class Game {
public:
    explicit Game(const Setup& setup)
        : m_operator(setup), m_rules(m_operator.fixture(), m_operator.window()) {}

    const Operator& player() const { return m_operator; }
    qint64 passed() const { return m_rules.passed(); }

    // Takes the step and checks every rule; returns the rules it broke.
    std::vector<Broken> take(const Step& step) {
        if (step.act == Act::Wait) return wait(step);
        return m_operator.perform(step) ? m_rules.afterStep(step) : std::vector<Broken>{};
    }

private:
    // Time passes; a rule that falls due meanwhile is checked at its moment.
    std::vector<Broken> wait(const Step& step) {
        Fixture& f = m_operator.fixture();
        const qint64 end = f.clock.now() + step.value;
        std::vector<Broken> broken;
        for (auto due = m_rules.nextDue(); due && *due < end; due = m_rules.nextDue()) {
            f.advance(std::max<qint64>(*due - f.clock.now(), 0));
            for (const Broken& b : m_rules.atDue()) broken.push_back(b);
        }
        f.advance(end - f.clock.now());
        for (const Broken& b : m_rules.afterStep(step)) broken.push_back(b);
        return broken;
    }

    Operator m_operator;
    Rules m_rules;
};

using Matters = std::function<bool(const QString& rule)>;

// The first broken rule that matters when the steps are played on a fresh game.
std::optional<Broken> replay(const Setup& setup, const std::vector<Step>& steps,
                             const Matters& matters) {
    Game game(setup);
    for (const Step& step : steps)
        for (const Broken& b : game.take(step))
            if (matters(b.rule)) return b;
    return std::nullopt;
}

// Deletes steps, larger runs first, for as long as the rule stays broken.
std::vector<Step> shrink(const Setup& setup, std::vector<Step> steps, const QString& rule) {
    const Matters same = [&rule](const QString& r) { return r == rule; };
    for (size_t run = std::max<size_t>(steps.size() / 2, 1);; run = std::max<size_t>(run / 2, 1)) {
        bool removed = false;
        for (size_t at = 0; at + run <= steps.size();) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + qsizetype(at), shorter.begin() + qsizetype(at + run));
            if (replay(setup, shorter, same)) {
                steps = shorter;
                removed = true;
            } else {
                at += run;
            }
        }
        if (run == 1 && !removed) return steps;
    }
}

struct Weighted {
    Act act;
    int weight;
};

const Weighted kWeights[] = {
    {Act::Start, 20},         {Act::Space, 4},      {Act::Prize, 6},
    {Act::Intro, 4},          {Act::Check, 2},      {Act::PrizeList, 2},
    {Act::PrizeListClose, 2}, {Act::Continuous, 5}, {Act::Settings, 3},
    {Act::Menu, 2},           {Act::Resize, 1},     {Act::Pointer, 2},
    {Act::Wait, 30},          {Act::Highest, 3},    {Act::Up, 1},
    {Act::Down, 1},           {Act::Columns, 1},    {Act::Font, 1},
    {Act::Example, 1},        {Act::Message, 1},    {Act::FullScreen, 1},
    {Act::PictureOn, 1},      {Act::Picture, 1},    {Act::ColourOn, 1},
    {Act::Colour, 1},         {Act::SoundOn, 1},    {Act::SoundName, 1},
    {Act::Choose, 1},         {Act::PrizeMode, 1},  {Act::StopMode, 2},
    {Act::StopCount, 1},      {Act::Interval, 1},   {Act::Close, 3},
    {Act::Keep, 4},           {Act::Reset, 4},
};

int randomValue(std::mt19937& g, Act act) {
    switch (act) {
        case Act::Resize:
            return pick(g, 0, 1999) * 10000 + pick(g, 0, 1999);
        case Act::Pointer:
            return pick(g, 0, 120);
        case Act::Wait: {
            const int band = pick(g, 0, 9);
            return band < 6   ? pick(g, 1, 300)
                   : band < 9 ? pick(g, 300, 3000)
                              : pick(g, 3000, 12000);
        }
        case Act::Highest: {
            const int values[] = {pick(g, 1, 12),
                                  pick(g, 1, 120),
                                  pick(g, 1, 9999),
                                  pick(g, -3, 0),
                                  pick(g, 10000, 10003),
                                  9999,
                                  1};
            return values[pick(g, 0, 6)];
        }
        case Act::Columns:
            return pick(g, 0, 5);
        case Act::Font:
        case Act::Picture:
        case Act::SoundOn:
            return pick(g, 0, 2);
        case Act::Example:
            return pick(g, 0, 9);
        case Act::Message:
            return pick(g, 0, int(kMessages.size()) - 1);
        case Act::Colour:
            return pick(g, 0, 3) == 0 ? -1 : pick(g, 0, 0xFFFFFF);
        case Act::SoundName:
            return pick(g, 0, 2) * 10 + pick(g, 0, int(kSoundNames.size()) - 1);
        case Act::Choose:
            return pick(g, 0, 2) * 10 + pick(g, 0, 4);
        case Act::PrizeMode:
            return pick(g, 0, 2);
        case Act::StopMode:
            return pick(g, 0, 1);
        case Act::StopCount:
            return pick(g, 3, 30);
        case Act::Interval:
            return pick(g, 1, 5);
        default:
            return 0;
    }
}

Step randomStep(std::mt19937& g, const Operator& player) {
    std::vector<Weighted> open;
    int total = 0;
    for (const Weighted& w : kWeights)
        if (player.possible(w.act)) {
            open.push_back(w);
            total += w.weight;
        }
    int at = pick(g, 0, total - 1);
    for (const Weighted& w : open) {
        if (at < w.weight) return {w.act, randomValue(g, w.act)};
        at -= w.weight;
    }
    return {Act::Wait, 100};
}

struct Finding {
    Broken broken;
    Setup setup;
    std::vector<Step> steps;
};

struct Tally {
    qint64 steps = 0;
    qint64 checks = 0;
    int games = 0;
};

// Plays random steps on the setup; the first broken rule not yet known ends the game.
std::optional<Finding> explore(const Setup& setup, int length, const QSet<QString>& known,
                               Tally& tally) {
    Game game(setup);
    std::mt19937 g(setup.seed * 7919u + 1u);
    std::vector<Step> taken;
    std::optional<Finding> finding;
    for (int i = 0; i < length && !finding; ++i) {
        taken.push_back(randomStep(g, game.player()));
        for (const Broken& b : game.take(taken.back()))
            if (!known.contains(b.rule) && !finding) finding = Finding{b, setup, taken};
        ++tally.steps;
    }
    tally.checks += game.passed();
    ++tally.games;
    return finding;
}

// About 100 s under the sanitizers (some 500 steps a second), within the two minutes that
// continuous integration gives this test.
constexpr int kDefaultSteps = 50000;

// The offscreen platform cannot raise windows and says so each time the settings window opens.
QtMessageHandler loudHandler = nullptr;

void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QStringLiteral("does not support raise()")))
        loudHandler(type, context, message);
}

}  // namespace

class TestOperator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { loudHandler = qInstallMessageHandler(quietRaise); }
    void randomOperatorKeepsTheRules();
    void regressions_data();
    void regressions();
};

void TestOperator::randomOperatorKeepsTheRules() {
    // Whatever an operator does, in any order and on any settings, the game keeps its rules.
    const int wanted = qEnvironmentVariableIntValue("KORIMBO_OPERATOR_STEPS");
    const qint64 budget = wanted > 0 ? wanted : kDefaultSteps;
    QElapsedTimer elapsed;
    elapsed.start();
    Tally tally;
    QSet<QString> known;
    QStringList report;
    for (unsigned seed = 1; tally.steps < budget; ++seed) {
        const Setup setup = randomSetup(seed);
        std::mt19937 g(seed);
        const int length = int(std::min<qint64>(pick(g, 20, 400), budget - tally.steps));
        std::optional<Finding> finding = explore(setup, length, known, tally);
        if (!finding) continue;
        known << finding->broken.rule;
        finding->steps = shrink(setup, finding->steps, finding->broken.rule);
        report << QStringLiteral(
                      "rule broken: %1 (%2)\n  QTest::newRow(\"%1\") << \"%3\"\n      << \"%4\";")
                      .arg(finding->broken.rule, finding->broken.detail, print(setup),
                           print(finding->steps));
        qWarning().noquote() << report.last();
    }
    qInfo().noquote() << QStringLiteral(
                             "operator: %1 steps, %2 invariant checks passed, %3 games, %4 s")
                             .arg(tally.steps)
                             .arg(tally.checks)
                             .arg(tally.games)
                             .arg(elapsed.elapsed() / 1000.0, 0, 'f', 1);
    QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
}

void TestOperator::regressions_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("steps");
    const QString game = "seed=6 max=75 stop=0 count=12 interval=5 mode=0 prizes=3 sounds=0";
    QTest::newRow("a plain game") << game << "start; wait 1000; prize; wait 3200; start; wait 1000";
    QTest::newRow("reset while a spin runs") << game << "menu; start; apply-reset";
    QTest::newRow("reset while a prize draw runs")
        << game << "start; wait 1000; prize; menu; apply-reset";
    QTest::newRow("reset while an introduction runs") << game << "settings; intro; apply-reset";
    QTest::newRow("reset while a continuous draw is pending")
        << game << "continuous; start; wait 1000; settings; apply-reset";
    QTest::newRow("reset after a prize draw")
        << game << "start; wait 1000; prize; wait 3200; settings; apply-reset";
    QTest::newRow("continuous draw switched on during a prize draw")
        << game << "start; wait 1000; prize; continuous";
    QTest::newRow("continuous draw switched off while selecting")
        << game << "start; continuous; start; continuous";
    QTest::newRow("continuous switched on after the highest fell below the drawn during a spin")
        << "seed=143 max=96 stop=1 count=28 interval=2 mode=2 prizes=17 sounds=0"
        << "start; start; wait 6000; settings; highest 1; start; apply-keep; "
           "continuous; wait 10000";
    QTest::newRow("continuous switched on while a stop is counted down past the highest")
        << game
        << "start; wait 1000; settings; highest 1; start; apply-keep; start; continuous; "
           "wait 5000";
    QTest::newRow("highest lowered under the shown number on the last tick of a stop")
        << game << "settings; start; start; wait 800; highest 1; apply-keep; wait 2000";
    QTest::newRow("highest lowered below the drawn during a spin")
        << "seed=3 max=2 stop=0 count=12 interval=1 mode=0 prizes=0 sounds=0"
        << "start; wait 1000; settings; start; wait 100; highest 1; apply-keep; wait 1000";
}

void TestOperator::regressions() {
    // Operator sequences that once broke a rule keep every rule.
    QFETCH(QString, setup);
    QFETCH(QString, steps);
    const auto broken =
        replay(parseSetup(setup), parseSteps(steps), [](const QString&) { return true; });
    QVERIFY2(!broken, broken ? qPrintable(broken->rule + ": " + broken->detail) : "");
}

QTEST_MAIN(TestOperator)
#include "test_operator.moc"
