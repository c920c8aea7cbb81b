#pragma once

// A write on this thread to a connection the other end has closed fails with an error instead
// of ending the program (a library writing through its own TLS layer cannot ask for that).
void quietBrokenPipesOnThisThread();
