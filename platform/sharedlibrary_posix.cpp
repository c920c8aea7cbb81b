#include "platform/sharedlibrary.h"

QString sharedLibraryName(const QString& name) {
    return name;
}

QString sharedLibraryRemedy(const QString& package) {
    return QStringLiteral("パッケージ %1 を入れてください。").arg(package);
}
