#pragma once

#include <QString>

namespace cards {

// The series in use, made and stored first when there is none yet.
QString seriesForPrinting();

}  // namespace cards
