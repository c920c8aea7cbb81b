// Makes the program's own start-up, main.cpp as it stands with every extra, note its first
// painted main window and quit: the stamp joins the application as it is made.
#include <QCoreApplication>

#include "firstpaint.h"

namespace {

void stampFirstPaint() {
    (new FirstPaint)->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(stampFirstPaint)
