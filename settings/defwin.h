#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class LittleArrows;
class Rectangle;
class StaticText;

// The settings window. It owns no settings of its own: it shows the main window's values and
// writes them back, some at once and the rest when one of its apply buttons runs set.
class DefWin : public QWidget {
    Q_OBJECT
public:
    DefWin();

    // Controls, by section from top to bottom. moji holds the labels at their indices; the
    // indices 11, 12 and 18 are not used.
    std::array<StaticText*, 22> moji{};
    QLineEdit* cmax;
    LittleArrows* LittleArrows1;
    QComboBox* yokolist;
    QComboBox* fontlist;
    QComboBox* bunreilist;
    QLineEdit* terop;
    QCheckBox* fullscr;
    QCheckBox* imgcheck;
    QComboBox* imglist;
    QCheckBox* hasback;
    Rectangle* bcolor;
    std::array<QCheckBox*, 3> soundBtn{};
    std::array<QLineEdit*, 3> sName{};
    std::array<QPushButton*, 3> sget{};
    std::array<QComboBox*, 2> sousa{};
    std::array<QSlider*, 2> kan{};
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton1;

    // Copies the applied settings into the main window; with keepGame 0 it also starts a new
    // game. Then saves the settings and closes the window.
    void set(int keepGame);
    // Puts the main window's settings in force into the controls.
    void fill();

    // Window and control events.
    void Open();
    void fontlist_Open();
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void fontlist_Change();
    void imglist_Change();
    void bunreilist_Change();
    void sget_Action(int index);
    void sousa_Change(int index);
    void bcolor_MouseDown();
    void hasback_Action();
    void imgcheck_Action();
    void soundBtn_Action(int index);
    void fullscr_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    // Stores what the controls hold; false, with nothing stored, when the highest number is
    // out of range.
    bool apply();
    void resetGame();
};

// The open settings window, or a new one whose Open has run.
DefWin* defWin();
// True while a settings window is open (for callers that must not create one).
bool hasDefWin();
