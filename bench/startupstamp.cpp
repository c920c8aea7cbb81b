// Makes the program's own start-up, main.cpp as it stands with every extra, note its first
// painted main window and quit: the stamp joins the application as it is made. With
// KORIMBO_PROBE_WINDOWS=2 it quits once the audience window, opening again, has painted too.
#include <QCoreApplication>
#include <algorithm>

#include "firstpaint.h"

namespace {

void stampFirstPaint() {
    const int windows = std::max(1, qEnvironmentVariableIntValue("KORIMBO_PROBE_WINDOWS"));
    (new FirstPaint(windows))->setParent(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(stampFirstPaint)
