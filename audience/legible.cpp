#include "audience/legible.h"

#include <cmath>

namespace audience {

namespace {

double linear(int component) {
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

}  // namespace

double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one), b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor numeralOn(const QColor& disc) {
    const QColor white(Qt::white), black(Qt::black);
    return contrast(disc, white) >= contrast(disc, black) ? white : black;
}

}  // namespace audience
