#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace prize {

// The picture area of a prize, as big as the rule for prize pictures says a picture is.
inline constexpr QSize area{280, 200};

// How a prize shows in its picture area. A picture that fits is given as it is, to be drawn at
// the area's top-left corner; a larger one comes scaled down to fit and centred on a clear area,
// and a file that is no readable picture gives a plain card with the prize's name.
QImage face(const QString& path, const QString& name);
// A face as big as the area covers all of it: the area is cleared first, so nothing of the prize
// shown before stays beside it.
bool coversArea(const QImage& face);

}  // namespace prize
