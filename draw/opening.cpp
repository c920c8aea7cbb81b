/*
 * Animates the opening message in the ball, one step a call: BINGO at count 0, then terop
 * character by character, each in a random colour, before count wraps to 0.
 */
#include "mainwin/mainwin.h"
#include "platform/random.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"

void MainWin::opent_Action() {
    const int red = randomIn(0, 16), green = randomIn(0, 16), blue = randomIn(0, 16);
    back->setFillColor(QColor(14 * red, 14 * green, 14 * blue));
    if (count == 0) {
        no->setTextSize(120);
        no->setText(QStringLiteral("BINGO"));
    } else {
        no->setTextSize(240);
        no->setText(text::mid(terop, count, 1));
    }
    if (count >= text::len(terop))
        count = 0;
    else
        ++count;
}
