#include "audience/placement.h"

#include "extras/extrasettings.h"

namespace audience {

namespace {

const QSize kWindowSize(960, 540);
const QSize kSmallest(160, 90);

QRect centred(const QRect& area, const QSize& size) {
    // Cut to the area first: 960 × 540 on a screen of 800 × 600 becomes 800 × 540.
    QRect window(QPoint(), size.boundedTo(area.size()));
    window.moveCenter(area.center());
    return window;
}

qint64 areaOf(const Screen& screen) {
    // Widened before multiplying, so that the product is not computed in int.
    return qint64(screen.area.width()) * screen.area.height();
}

int otherScreen(const std::vector<Screen>& screens, int mainScreen,
                const std::optional<Remembered>& remembered) {
    // With two screens a single candidate is left, so the remembered name could change nothing.
    if (remembered && screens.size() > 2) {
        for (size_t i = 0; i < screens.size(); ++i)
            if (int(i) != mainScreen && screens[i].name == remembered->screen) return int(i);
    }
    // Strictly larger wins, so of equal screens the first stays. The result is -1 if no other
    // screen exists, which the caller rules out by having at least two.
    int chosen = -1;
    for (size_t i = 0; i < screens.size(); ++i)
        if (int(i) != mainScreen &&
            (chosen < 0 || areaOf(screens[i]) > areaOf(screens[size_t(chosen)])))
            chosen = int(i);
    return chosen;
}

// The largest window of the size's shape, no larger than size, that fits into room.
QSize fitted(const QSize& size, const QSize& room) {
    return size.width() <= room.width() && size.height() <= room.height()
               ? size
               : size.scaled(room, Qt::KeepAspectRatio);
}

// Of the four strips of the screen beside the host's window, the one where the window is largest.
QRect besideHost(const QRect& area, const QRect& host, const QSize& size) {
    const QRect room = host.intersected(area);
    if (room.isEmpty()) return centred(area, size);
    const QRect strips[] = {
        {area.left(), area.top(), room.left() - area.left(), area.height()},
        {room.right() + 1, area.top(), area.right() - room.right(), area.height()},
        {area.left(), area.top(), area.width(), room.top() - area.top()},
        {area.left(), room.bottom() + 1, area.width(), area.bottom() - room.bottom()}};
    QRect best;
    for (const QRect& strip : strips) {
        if (strip.isEmpty()) continue;
        const QSize window = fitted(size, strip.size());
        if (qint64(window.width()) * window.height() > qint64(best.width()) * best.height())
            best = centred(strip, window);
    }
    return best.width() >= kSmallest.width() && best.height() >= kSmallest.height()
               ? best
               : centred(area, size);
}

}  // namespace

int findScreen(const std::vector<Screen>& screens, const Screen& placedOn) {
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i].name == placedOn.name && screens[i].area == placedOn.area) return int(i);
    return -1;
}

std::optional<Placement> followScreens(const std::vector<Screen>& screens, int mainScreen, int on,
                                       const Screen& placedOn, bool placedFullScreen,
                                       const QRect& host, const QSize& size) {
    if (screens.empty()) return std::nullopt;
    const int placed = findScreen(screens, placedOn);
    if (placed >= 0 && placed != on && placed != mainScreen)
        return Placement{placed, centred(screens[size_t(placed)].area, size), placedFullScreen};
    if (on >= 0) return std::nullopt;
    mainScreen = std::clamp(mainScreen, 0, int(screens.size()) - 1);
    if (screens.size() > 1) return choosePlacement(screens, mainScreen, std::nullopt);
    return Placement{mainScreen, besideHost(screens[size_t(mainScreen)].area, host, size), false};
}

Placement choosePlacement(const std::vector<Screen>& screens, int mainScreen,
                          const std::optional<Remembered>& remembered) {
    const QSize size = remembered ? remembered->size : kWindowSize;
    if (screens.empty()) return {0, QRect(QPoint(), size), false};
    if (screens.size() == 1) return {0, centred(screens[0].area, size), false};
    // A main screen out of range counts as the nearest index: -1 becomes 0, and screen 0 is then
    // passed over.
    const int chosen =
        otherScreen(screens, std::clamp(mainScreen, 0, int(screens.size()) - 1), remembered);
    return {chosen, centred(screens[size_t(chosen)].area, size), true};
}

std::optional<Remembered> rememberedPlacement() {
    const QString screen = extras::text(QStringLiteral("audience/screen"));
    // The screen's name marks whether a placement is stored; without it the sizes are not read.
    if (screen.isEmpty()) return std::nullopt;
    const QSize size(
        extras::number(QStringLiteral("audience/width"), 160, 16384, kWindowSize.width()),
        extras::number(QStringLiteral("audience/height"), 90, 16384, kWindowSize.height()));
    return Remembered{screen, size};
}

void rememberPlacement(const Remembered& placement) {
    extras::store(QStringLiteral("audience/screen"), placement.screen);
    extras::store(QStringLiteral("audience/width"), placement.size.width());
    extras::store(QStringLiteral("audience/height"), placement.size.height());
}

bool wasOpen() {
    return extras::flag(QStringLiteral("audience/open"), false);
}

void rememberOpen(bool open) {
    extras::store(QStringLiteral("audience/open"), open);
}

}  // namespace audience
