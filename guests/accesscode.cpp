#include "guests/accesscode.h"

#include <QRandomGenerator>

#include "extras/extrasettings.h"

namespace guests {

namespace {

const QString key = QStringLiteral("guests/code");
// Lower case letters and digits that a phone keyboard types without confusion (no 0/o, 1/l/i).
const QString alphabet = QStringLiteral("23456789abcdefghjkmnpqrstuvwxyz");

}  // namespace

bool isAccessCode(const QString& text) {
    if (text.size() != kCodeLength && text.size() != kKeptCodeLength) return false;
    for (const QChar c : text)
        if (!alphabet.contains(c)) return false;
    return true;
}

QString accessCode() {
    const QString kept = extras::text(key);
    return isAccessCode(kept) ? kept : renewAccessCode();
}

QString renewAccessCode() {
    QString code;
    for (int i = 0; i < kCodeLength; ++i)
        code += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    extras::store(key, code);
    return code;
}

}  // namespace guests
