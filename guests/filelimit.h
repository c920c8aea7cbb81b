#pragma once

// Each phone's connection is an open file: a desktop session often allows a process only 1024.
namespace guests {

// Raises the number of files this process may open towards wanted, as far as the system allows,
// and returns the number it may open now.
int raiseFileLimit(int wanted);

}  // namespace guests
