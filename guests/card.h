#pragma once

#include <QByteArray>
#include <QString>

// A guest's card as the page reads it.
namespace guests {

// {"number", "series", "cells": five rows of five numbers (0 for FREE), "pattern": the pattern of
// play, "lines": for each way to a bingo under it the [row, column] of its cells}; for a card that
// was not handed out, {"number", "series", "refused": why}.
QByteArray cardJson(const QString& series, int number);

}  // namespace guests
