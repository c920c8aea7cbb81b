#include "platform/tlsroots.h"

QString systemRootsFile() {
    return {};
}
