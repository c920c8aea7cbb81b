#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "platform/sound.h"
#include "platform/timer.h"

class QGroupBox;
class QImage;
class StaticText;
class QPushButton;
class Canvas;
class Listbox;
class Oval;

// What the ball shows at one moment, for windows and pages that mirror it.
struct BallView {
    QString text;  // a number, a letter of the opening message, or nothing
    QString font;
    int textSize = 0;
    QColor ballColour;
    bool textShown = true;  // the introduction hides the number
    QImage prizePicture;    // the picture area as shown: its backdrop with the drawing over it
    QString prizeText;      // lines broken by a carriage return
    bool banner = false;    // the 大当たり banner
};

// One number of the draw history with the ball colour it settled in.
struct Draw {
    int number = 0;
    QColor colour;
};

// The game window. Its state record and controls are public: the settings window and the prize
// confirmation window own no state and work on the main window through mainWin().
class MainWin : public QWidget {
    Q_OBJECT
public:
    MainWin();
    ~MainWin() override;

    // State record, in its declared order.
    int max = 0;
    std::array<int, 10001> p{};
    int count = 0;
    QString terop;
    QString backimg;
    int kmax = 0;
    int openTmode = 0;
    QString openText;
    QString cr;
    std::array<QString, 3> sName;
    std::array<std::unique_ptr<Sound>, 5> msound;
    int yoko = 0;
    int cmax = 0;
    std::array<int, 21> sousa{};
    std::array<bool, 3> sflag{};
    bool renzokuf = false;

    // Controls, in creation order (later ones lie above earlier ones).
    QGroupBox* contBox;
    Oval* back;
    Listbox* clist;
    Canvas* result;
    Timer sTimer;
    Timer opent;
    QPushButton* kakuBtn;
    QPushButton* startBtn;
    QPushButton* sentakuBtn;
    Listbox* klist;
    Canvas* kphoto;
    StaticText* ktext;
    QPushButton* shokaiBtn;
    Timer ktime;
    QPushButton* setBtn;
    Timer findtimer;
    Timer autoTimer;
    QPushButton* autoBox;
    StaticText* cwright;
    QPushButton* kkakuBtn;
    StaticText* no;
    Canvas* ketu;

    // Methods.
    void plot();
    void disp();
    void cls();
    void savedef();
    void loaddef();
    void loadk();
    void pushselect();
    void musicplay(bool on);
    void defWinshow();
    void kehinselect();
    void btnset(bool enable);
    void textsizeSet();
    void setimgDisp();

    // Window events.
    void Open();
    void Close();
    bool KeyDown(const QString& key);
    void MouseMove(int x, int y);
    void Resized();

    // Control and menu handlers.
    void result_Paint();
    void sTimer_Action();
    void opent_Action();
    void kakuBtn_Action();
    void startBtn_Action();
    void sentakuBtn_Action();
    void shokaiBtn_Action();
    void ktime_Action();
    void setBtn_Action();
    void findtimer_Action();
    void autoTimer_Action();
    void autoBox_Action();
    void kkakuBtn_Action();
    void prefmenu_Action();

    // Window state that the settings mirror in sousa.
    bool usesBackColor() const { return m_usesBackColor; }
    void setUsesBackColor(bool on);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    bool isFullScreenMode() const;
    void setFullScreenMode(bool on);
    bool menuBarVisible() const;
    void setMenuBarVisible(bool on);
    // The font name of the number display, kept as given even when it is not installed.
    QString numberFont() const { return m_numberFont; }
    void setNumberFont(const QString& family);
    // The area below the menu bar that holds the game layout.
    QWidget* content() const { return m_content; }
    // Repaints the window and every canvas on it.
    void redraw();
    // End a running prize draw or prize introduction, as their own last steps do.
    void finishPrizeDraw();
    void endIntroduction();
    BallView ballView() const;
    // The number check is on the board, in place of the discs of the history.
    bool numberCheckShown() const { return m_numberCheck; }
    // The ball colour of a row of the draw history.
    QColor historyColour(int row) const;
    // Pieces left of a catalogue row, at least one.
    int stock(int row) const;
    // Lowers the catalogue's stock to a saved game's: pieces left by picture name; a prize with
    // none left leaves the list. Returns the names no longer in the folder.
    QStringList restoreStock(const std::vector<std::pair<QString, int>>& left);
    // Takes the last drawn number off the board and out of the draw, so it can come again; the
    // ball shows the number before it. Announces numberTakenBack.
    void takeBackLast();
    // Puts a saved game's draws back in their order, as if each had just settled, ready for the
    // next number. Announces no settles: listeners read the history from clist.
    void restoreGame(const std::vector<Draw>& draws);
    // Adds a settled number to the draw history and marks it drawn, announcing nothing.
    void addToHistory(const Draw& draw);
    // An extra holds the continuous draw while it needs quiet (a number still being called): the
    // pause before the next spin then begins when the last hold is released, not at the settle.
    void holdContinuousDraw();
    void releaseContinuousDraw();
    // Begins the pause before the next spin of the continuous draw, or leaves it to the release.
    void startContinuousPause();

signals:
    // The game's events, announced for whoever listens; the game itself never depends on them.
    // A spin settled on number in colour; position counts the draws from 1.
    void numberSettled(int number, QColor colour, int position);
    // The ball shows the number the spin settles on at its next tick.
    void numberChosen(int number);
    void numberTakenBack(int number);
    // A prize draw settled on name, with left pieces still in stock (0 for the last one).
    void prizeWon(QString name, int left);
    // The picture area shows the prize whose picture is file in the item folder.
    void prizeShown(QString file);
    // The first start of a game, and a reset that begins a new one.
    void newGame();
    // The drawn numbers ran out: "終了！！".
    void gameFinished();
    // Anything the ball shows changed; ballView() tells what it shows now.
    void ballChanged();
    // The board was cleared or drawn on (the discs, or the number check).
    void boardChanged();
    // What the game is doing may have changed: a spin, its stop press, a prize draw, an
    // introduction or the continuous draw began or ended, a number joined or left the history,
    // the highest number changed, or the game was set up anew.
    void stateChanged();
    // The background colour, the metal or the number font was set.
    void lookChanged();
    // The number check was drawn on the board, or the board was cleared or drawn anew over it.
    void numberCheckChanged(bool shown);
    void fullScreenChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Helpers of the feature folders (each folder keeps its own block).
    // draw/:
    // The ball shows the number last drawn, or nothing when none is.
    void showLastDrawn();
    void setNumberCheck(bool shown);
    // prizes/:
    // How a catalogue row shows in the picture area (prizes/prizeface.h).
    QImage prizeFace(int row) const;
    void paintPrizeBall();
    void settlePrize(int row);
    // settings/:

private:
    void applyWindowProperties();
    void createControls();
    void announceChanges();
    void layoutContent();
    QImage prizePictureView() const;
    // Guards that keep hand-edited values from breaking the draw and the board.
    int stopCount() const;
    int columns() const;

    QWidget* m_content = nullptr;
    bool m_usesBackColor = false;
    QColor m_backColor = Qt::white;
    QString m_numberFont;
    bool m_closed = false;
    // The last save failed and the operator has been told.
    bool m_saveFailing = false;
    int m_continuousHolds = 0;
    bool m_pauseWaits = false;
    bool m_numberCheck = false;
};

// The open main window, or a new one whose Open has run.
MainWin* mainWin();
// True while a main window exists (for callers that must not create one).
bool hasMainWin();
