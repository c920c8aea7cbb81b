#include "mainwin/mainwin.h"

void MainWin::shokaiBtn_Action() {}
void MainWin::ktime_Action() {}
