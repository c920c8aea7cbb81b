#include <QCoreApplication>

#include "voice/jtalk.h"

namespace voice::jtalk {

Layout systemLayout() {
    return besideProgram(QCoreApplication::applicationDirPath());
}

}  // namespace voice::jtalk
