#pragma once

#include <QColor>

// Numerals that read on a disc of any colour, by WCAG's measure of contrast.
namespace audience {

// The contrast of two colours as WCAG measures it, from 1 (the same) to 21 (black on white).
double contrast(const QColor& one, const QColor& other);

// Black or white, whichever stands out more from the disc: one of the two always reaches 4.5:1.
QColor numeralOn(const QColor& disc);

}  // namespace audience
