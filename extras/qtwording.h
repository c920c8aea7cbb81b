#pragma once

// Corrects Qt's own Japanese where it is wrong (the menus show "Ctrl+Backspae" for
// Ctrl+Backspace), by a translation asked before Qt's; everything else stays Qt's. Called after
// Qt's translation is loaded.
namespace extras {

void correctQtWording();

}  // namespace extras
