#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace audience {

struct Screen {
    QString name;
    QRect area;
};

// Where the window was when it last closed: its screen and its own size (never the screen's
// size of full screen).
struct Remembered {
    QString screen;
    QSize size;
};

struct Placement {
    int screen = 0;
    // The window's own geometry; in full screen, the one it returns to.
    QRect geometry;
    bool fullScreen = false;
};

// With one screen, a window of the remembered size (960 × 540 at first) in its middle. With two,
// full screen on the one the main window is not on. With more, full screen on the remembered
// screen while it is there and not the main window's, else on the largest of the others.
Placement choosePlacement(const std::vector<Screen>& screens, int mainScreen,
                          const std::optional<Remembered>& remembered);

std::optional<Remembered> rememberedPlacement();
void rememberPlacement(const Remembered& placement);

// Whether the window was open when the game last ended, however it ended.
bool wasOpen();
void rememberOpen(bool open);

}  // namespace audience
