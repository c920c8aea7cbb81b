#include "mainwin/mainwin.h"

void MainWin::kkakuBtn_Action() {}
