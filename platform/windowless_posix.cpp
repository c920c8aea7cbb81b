/*
 * Names the Qt platform plugin that draws without a display server.
 */
#include "platform/windowless.h"

QByteArray windowlessPlatform() {
    return QByteArrayLiteral("offscreen");
}
