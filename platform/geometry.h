#pragma once

#include <QWidget>

// Places a control from window coordinates, also when it lies inside a container whose own window
// position is containerLeft, containerTop.
void place(QWidget* control, int left, int top, int width, int height, int containerLeft = 0,
           int containerTop = 0);
