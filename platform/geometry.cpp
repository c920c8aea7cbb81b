/*
 * Turns window coordinates into container ones: left 120 inside a container at 100 becomes 20.
 */
#include "platform/geometry.h"

void place(QWidget* control, int left, int top, int width, int height, int containerLeft,
           int containerTop) {
    control->setGeometry(left - containerLeft, top - containerTop, width, height);
}
