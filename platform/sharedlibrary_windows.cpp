#include "platform/sharedlibrary.h"

QString sharedLibraryName(const QString& name) {
    return QStringLiteral("lib") + name;
}

// The library came with the program: a copy without it is incomplete.
QString sharedLibraryRemedy(const QString&) {
    return QStringLiteral("Korimbo を入れ直してください。");
}
