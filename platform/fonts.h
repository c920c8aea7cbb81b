#pragma once

#include <QFont>
#include <QString>

// The Japanese text font that stands for "Osaka", and the application font for "System".
QString japaneseFamily();
QFont osaka(int pixels);
QFont systemFont(int pixels);
