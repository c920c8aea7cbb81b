#include "extras/extrasettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <functional>

#include "platform/dialogs.h"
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

// Only our own regular file is written: never through a link, never over a pipe or a device.
bool unwritable(const QFileInfo& info) {
    return info.isSymLink() || (info.exists() && !info.isFile());
}

// The change is made on the file's settings, which are then written at once.
bool change(const QString& key, const std::function<void(QSettings&)>& edit) {
    const QString path = iniPath();
    const QFileInfo info(path);
    if (unwritable(info)) return false;
    // A damaged file would keep its damage; what it held reads as the defaults anyway.
    if (info.exists()) {
        QSettings check(path, QSettings::IniFormat);
        if (check.status() == QSettings::FormatError) QFile::remove(path);
    }
    bool written = false;
    {
        QSettings settings(path, QSettings::IniFormat);
        edit(settings);
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    emit notifier().changed(key);
    return written;
}

}  // namespace

QString iniPath() {
    return files::appChild(QStringLiteral("korimbo.ini"));
}

void tellIfUnwritable() {
    const QFileInfo info(iniPath());
    if (!unwritable(info)) return;
    dialogs().notice(
        QStringLiteral(
            "拡張設定の変更を保存できません：korimbo.ini が通常のファイルではありません\n") +
        QDir::toNativeSeparators(info.filePath()));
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

bool store(const QString& key, const QVariant& value) {
    return change(key, [&](QSettings& settings) { settings.setValue(key, value); });
}

bool forget(const QString& key) {
    return change(key, [&](QSettings& settings) { settings.remove(key); });
}

Notifier& notifier() {
    static Notifier instance;
    return instance;
}

}  // namespace extras
