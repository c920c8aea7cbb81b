#pragma once

#include <QByteArray>

// The Qt platform for a run that opens no window, such as printing cards: Linux's offscreen one,
// or on Windows Windows' own, since Qt's offscreen platform has no fonts there.
QByteArray windowlessPlatform();
