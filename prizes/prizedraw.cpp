#include "mainwin/mainwin.h"

void MainWin::kehinselect() {}
void MainWin::sentakuBtn_Action() { kehinselect(); }
void MainWin::findtimer_Action() {}
