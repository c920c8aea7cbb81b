#include "online/eventcode.h"

#include <QRandomGenerator>

#include "extras/extrasettings.h"

namespace online {

namespace {

const QString key = QStringLiteral("online/code");
// Lower case letters and digits that are not read as one another (no 0/o, 1/l/i, 2/z, 5/s, 8/b).
const QString alphabet = QStringLiteral("34679acdefghjkmnpqrtuvwxy");

}  // namespace

bool isEventCode(const QString& text) {
    if (text.size() != kEventCodeLength) return false;
    for (const QChar c : text)
        if (!alphabet.contains(c)) return false;
    return true;
}

QString eventCode() {
    const QString kept = extras::text(key);
    return isEventCode(kept) ? kept : renewEventCode();
}

QString renewEventCode() {
    QString code;
    for (int i = 0; i < kEventCodeLength; ++i)
        code += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    extras::store(key, code);
    return code;
}

QString topicOf(const QString& code) {
    return QStringLiteral("korimbo/") + code;
}

}  // namespace online
