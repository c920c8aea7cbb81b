#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The extras' own settings, kept in korimbo.ini beside def.txt. A missing or damaged file, or a
// value out of its range, reads as the default; every store is written at once.
namespace extras {

QString iniPath();
// Tells the host, as for def.txt, when a link, a pipe or a folder in the file's place keeps every
// change from being saved.
void tellIfUnwritable();

bool flag(const QString& key, bool fallback);
int number(const QString& key, int low, int high, int fallback);
QString text(const QString& key, const QString& fallback = {});
// Stores value under key and tells the listeners of notifier(); false when it could not be
// written (a read-only folder, a link in the file's place).
bool store(const QString& key, const QVariant& value);
// Takes key out of the file, as if it had never been stored; false when that could not be written.
bool forget(const QString& key);

class Notifier : public QObject {
    Q_OBJECT
signals:
    void changed(const QString& key);
};
Notifier& notifier();

}  // namespace extras
