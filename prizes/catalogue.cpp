#include "mainwin/mainwin.h"

void MainWin::loadk() {}
