#pragma once

// A media library may keep threads of its own past the program's use of it: a sound server's
// client caught in a server that never answers, or Media Foundation's workers on Windows, which
// still run the Windows media plug-in's code when the program ends. The libraries' own teardown
// at exit then waits on what those threads hold, for ever. So once the program has closed and
// saved everything of its own, the process ends without that teardown.

// Told by the media thread as it ends, finished within its time or left behind.
void mediaClosed(bool threadFinished);

// The program's last word, said while the toolkit still stands: returns the status to end with,
// or ends the process here with it.
int leaveProcess(int status);
