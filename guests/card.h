#pragma once

#include <QByteArray>
#include <QString>

// A guest's card as the page reads it.
namespace guests {

// {"number", "series", "cells": five rows of five numbers (0 for FREE), "lines": for each line
// of the card the [row, column] of its five cells}.
QByteArray cardJson(const QString& series, int number);

}  // namespace guests
