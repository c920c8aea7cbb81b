#include "extras/extrasettings.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/files.h"

namespace extras {

namespace {

// Only a regular file is read: a pipe or a device in its place would hang or mislead start-up.
bool readable(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QVariant stored(const QString& key) {
    const QString path = iniPath();
    if (!readable(path)) return {};
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return {};
    return settings.value(key);
}

}  // namespace

QString iniPath() {
    return files::appChild(QStringLiteral("korimbo.ini"));
}

bool flag(const QString& key, bool fallback) {
    const QString value = stored(key).toString().trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1")) return true;
    if (value == QLatin1String("false") || value == QLatin1String("0")) return false;
    return fallback;
}

int number(const QString& key, int low, int high, int fallback) {
    bool ok = false;
    const int value = stored(key).toString().trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

QString text(const QString& key, const QString& fallback) {
    const QVariant value = stored(key);
    return value.isValid() ? value.toString() : fallback;
}

void store(const QString& key, const QVariant& value) {
    const QString path = iniPath();
    const QFileInfo info(path);
    // Only our own regular file is written: never through a link, never over a pipe or a device.
    if (info.isSymLink() || (info.exists() && !info.isFile())) return;
    // A damaged file would keep its damage; what it held reads as the defaults anyway.
    if (info.exists()) {
        QSettings check(path, QSettings::IniFormat);
        if (check.status() == QSettings::FormatError) QFile::remove(path);
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }
    emit notifier().changed(key);
}

Notifier& notifier() {
    static Notifier instance;
    return instance;
}

}  // namespace extras
