#include "mainwin/mainwin.h"

void MainWin::loaddef() {
    max = 75;
    yoko = 6;
    terop = QStringLiteral("Lets BINGO");
    backimg.clear();
    sousa[2] = 12;
}

void MainWin::savedef() {}
