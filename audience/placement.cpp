/*
 * Chooses the screen and geometry for the audience window and keeps its last placement and open
 * state in the extras settings. choosePlacement works purely on what it is given; the remembered
 * values come from rememberedPlacement, which reads the keys that rememberPlacement writes.
 */
#include "audience/placement.h"

#include "extras/extrasettings.h"

namespace audience {

namespace {

const QSize kWindowSize(960, 540);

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

}  // namespace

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
