#pragma once

#include <QWidget>

class Canvas;
class Listbox;
class QPushButton;
class StaticText;

// Lists the prizes still in stock with a small picture of the selected one. It shows a copy of
// the catalogue taken when the window is made and changes nothing in the game.
class KeihinWin : public QWidget {
    Q_OBJECT
public:
    KeihinWin();

    void setitem();

    // Window events.
    void Open();

    // Control handlers.
    void itemlist_Change();
    void PushButton2_Action();

    Listbox* itemlist;
    Canvas* itemimg;
    StaticText* moji;
    QPushButton* PushButton2;

private:
    void createControls();
};

// The open confirmation window, or a new one whose Open has run.
KeihinWin* keihinWin();
