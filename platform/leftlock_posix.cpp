#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>

#include "platform/leftlock.h"

bool removeLeftLock(QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    return lock.getLockInfo(&pid, &host, nullptr) && pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == QSysInfo::machineHostName()) && lock.removeStaleLockFile();
}
