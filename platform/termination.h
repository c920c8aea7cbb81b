#pragma once

class QApplication;

// A logout, a shutdown or Ctrl+C closes the windows the normal way, so the settings are saved:
// on Linux the SIGTERM or SIGINT, on Windows the session's end.
void closeWindowsOnTermination(QApplication& app);
