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

// Where the window was when it last closed.
struct Remembered {
    QString screen;
    QSize size;
    bool fullScreen = false;
};

struct Placement {
    int screen = 0;
    // The window's own geometry; in full screen, the one it returns to.
    QRect geometry;
    bool fullScreen = false;
};

// The remembered screen and size while that screen is there. Otherwise, with several screens,
// full screen on the first one that does not hold the main window; with one, a window of
// 960 × 540 in its middle.
Placement choosePlacement(const std::vector<Screen>& screens, int mainScreen,
                          const std::optional<Remembered>& remembered);

std::optional<Remembered> rememberedPlacement();
void rememberPlacement(const Remembered& placement);

}  // namespace audience
