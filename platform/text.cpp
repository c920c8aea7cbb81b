/*
 * Cuts and measures text and converts numbers. Where positions are counted the text is first
 * turned into UCS-4, so a character that takes two UTF-16 units in a QString still counts as one.
 */
#include "platform/text.h"

#include <QList>
#include <limits>

namespace text {
namespace {

// Here from counts from 0. A negative from moves to 0 without shortening count, and a range that
// runs past the end gives what there is.
QString fromPoints(const QList<uint>& points, qsizetype from, qsizetype count) {
    if (from < 0) from = 0;
    if (from >= points.size() || count <= 0) return {};
    const auto slice = points.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(slice.constData()), slice.size());
}

}  // namespace

int len(const QString& s) {
    return int(s.toUcs4().size());
}

QString left(const QString& s, int count) {
    return fromPoints(s.toUcs4(), 0, count);
}

QString mid(const QString& s, int start, int count) {
    const auto points = s.toUcs4();
    // For "abcde", start 2 and count 3 become from 1 and count 3, giving "bcd".
    return fromPoints(points, qsizetype(start) - 1, count < 0 ? points.size() : count);
}

QString nthField(const QString& s, const QString& sep, int n) {
    if (n < 1) return {};
    if (sep.isEmpty()) return n == 1 ? s : QString();
    const QStringList pieces = s.split(sep);
    return n <= pieces.size() ? pieces.at(n - 1) : QString();
}

int val(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i].unicode() - '0');
        digits = true;
    }
    if (!digits) return 0;
    // Far too large numbers settle at the ends of int instead of overflowing.
    const double limit = std::numeric_limits<int>::max();
    // The limit is applied before the sign, so the lowest result is -2147483647.
    if (value > limit) value = limit;
    return int(negative ? -value : value);
}

QString str(int n) {
    return QString::number(n);
}

}  // namespace text
