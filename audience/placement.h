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

// The screen the window was placed on, among these: by name and area, so that two screens of one
// name are told apart; -1 when it is not there.
int findScreen(const std::vector<Screen>& screens, const Screen& placedOn);

// The open window once the screens have changed; nothing where it stays. on is the screen it is
// on, -1 when that one went away; placedOn the one it was placed on, full screen or not. The
// screen it was placed on takes it back when it is there and the main window is not on it. A
// window whose screen went away goes full screen on another screen than the main window's, or,
// when the main window's is the only one left, windowed of its own size (smaller where it must
// be) in the room beside the host's window, never over it while there is room.
std::optional<Placement> followScreens(const std::vector<Screen>& screens, int mainScreen, int on,
                                       const Screen& placedOn, bool placedFullScreen,
                                       const QRect& host, const QSize& size);

std::optional<Remembered> rememberedPlacement();
void rememberPlacement(const Remembered& placement);

// Whether the window was open when the game last ended, however it ended.
bool wasOpen();
void rememberOpen(bool open);

}  // namespace audience
