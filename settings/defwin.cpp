#include "mainwin/mainwin.h"

void MainWin::defWinshow() {}
