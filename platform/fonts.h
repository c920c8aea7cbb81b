#pragma once

#include <QFont>
#include <QString>

// The Japanese text font that stands for "Osaka", and the application font for "System".
QString japaneseFamily();
QFont osaka(int pixels);
QFont systemFont(int pixels);
// Makes the Japanese family the application font at its own size, as a Japanese desktop has it:
// a Latin default would send every kana through a search for a fallback font.
void useJapaneseApplicationFont();

class QWidget;
// Lowers the control's font size until text fits its box, beside reserved pixels (a check box's
// mark); wrapped text may take several lines. Names in other fonts than the designed one can be
// wider, and a cut-off label helps nobody.
void shrinkToFit(QWidget* control, const QString& text, bool wrap, int reserved = 0);
