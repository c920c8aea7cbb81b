#include "mainwin/mainwin.h"

void MainWin::autoBox_Action() {}

void MainWin::autoTimer_Action() { pushselect(); }
