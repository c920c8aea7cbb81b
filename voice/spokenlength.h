#pragma once

#include <QString>
#include <QtGlobal>

namespace voice {

// How long a synthetic voice takes to say kana at rate (-1 slow to 1 fast), as a generous
// guess from its morae: what an engine that cannot tell in advance is given.
qint64 spokenLength(const QString& kana, double rate);

}  // namespace voice
