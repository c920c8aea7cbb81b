#include "platform/brokenpipe.h"

// Windows has no SIGPIPE: a write to a closed connection fails with an error already.
void quietBrokenPipesOnThisThread() {}
