#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"

void MainWin::takeBackLast() {
    const int row = clist->rowCount() - 1;
    if (row < 0) return;
    const int number = text::val(clist->cell(row, 0));
    if (number >= 1 && number <= int(p.size())) p[number - 1] = 0;
    clist->removeRow(row);
    // A number is back in the game, so the opening message that followed its end stops.
    opent.setMode(Timer::Off);
    showLastDrawn();
    cls();
    disp();
    emit numberTakenBack(number);
    emit stateChanged();
}

void MainWin::showLastDrawn() {
    ketu->hide();
    ktext->setText({});
    kphoto->setBackdrop({});
    textsizeSet();
    const int row = clist->rowCount() - 1;
    if (row < 0) {
        no->setText({});
        return;
    }
    back->setFillColor(historyColour(row));
    no->setText(clist->cell(row, 0));
}
