#pragma once

// A window program typed at a prompt gets no console of its own: what the command line prints
// goes to the console of the prompt it was typed in, as it does on Linux. Output the prompt sent
// elsewhere (a file, a pipe) stays there.
void printToParentConsole();
