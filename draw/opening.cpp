#include "mainwin/mainwin.h"

void MainWin::opent_Action() {}
