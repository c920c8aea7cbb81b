#pragma once

#include <QStringList>

#include "mainwin/mainwin.h"
#include "platform/text.h"

// A numbered version of the settings: every saved line says which version it belongs to, so a
// settings file torn between two saves shows as a mix of versions.
namespace settingsversion {

// A long message makes each save take long enough to be cut in the middle.
inline QString message(int version) {
    return QStringLiteral("版%1 ").arg(version) + QString(20000, QChar(u'あ'));
}

inline void stamp(MainWin& w, int version) {
    w.max = 1 + version % 9999;
    w.terop = message(version);
    w.backimg = QStringLiteral("back%1.png").arg(version);
    for (int i = 0; i < 3; ++i) w.sName[i] = QStringLiteral("s%1-%2.wav").arg(version).arg(i);
    w.yoko = 3 + version % 6;
    for (int i = 14; i <= 20; ++i) w.sousa[i] = version;
}

// The version the file's lines hold throughout, or -1 when they are not one whole version.
inline int versionOf(const QStringList& lines) {
    if (lines.size() != 29 || !lines[1].startsWith(QStringLiteral("版"))) return -1;
    const int version = text::val(text::mid(lines[1], 2));
    bool whole = lines[0] == text::str(1 + version % 9999) && lines[1] == message(version) &&
                 lines[3] == QStringLiteral("back%1.png").arg(version) &&
                 lines[7] == text::str(3 + version % 6);
    for (int i = 0; i < 3; ++i)
        whole = whole && lines[4 + i] == QStringLiteral("s%1-%2.wav").arg(version).arg(i);
    for (int i = 14; i <= 20; ++i) whole = whole && lines[8 + i] == text::str(version);
    return whole ? version : -1;
}

}  // namespace settingsversion
