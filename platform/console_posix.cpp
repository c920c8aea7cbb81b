#include "platform/console.h"

void printToParentConsole() {}
