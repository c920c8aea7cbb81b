#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace voice {

// How long a WAV file plays, in ms, from its header; -1 for any other file.
qint64 wavLength(const QString& path);

// How long a recording plays: a WAV at once, any other format once the media back end has looked
// at it (while context lives). done gets -1 when neither can tell.
void measureRecording(const QString& path, QObject* context, std::function<void(qint64)> done);

}  // namespace voice
