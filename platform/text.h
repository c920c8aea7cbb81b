#pragma once

#include <QString>

// Text operations counted in characters (Unicode code points), never bytes or UTF-16 units.
namespace text {

int len(const QString& s);
QString left(const QString& s, int count);
// Characters from position start (counting from 1), count of them (all when count < 0).
QString mid(const QString& s, int start, int count = -1);
// Field n (from 1) of s cut at every sep; the whole text for n = 1 without sep, empty past the end.
QString nthField(const QString& s, const QString& sep, int n);
// The leading decimal number of s, truncated toward zero; 0 when there is none.
int val(const QString& s);
QString str(int n);

}  // namespace text
