#include "audience/placement.h"

#include "extras/extrasettings.h"

namespace audience {

namespace {

const QSize kWindowSize(960, 540);

QRect centred(const QRect& area, const QSize& size) {
    QRect window(QPoint(), size.boundedTo(area.size()));
    window.moveCenter(area.center());
    return window;
}

}  // namespace

Placement choosePlacement(const std::vector<Screen>& screens, int mainScreen,
                          const std::optional<Remembered>& remembered) {
    if (screens.empty()) return {0, QRect(QPoint(), kWindowSize), false};
    if (remembered) {
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i].name == remembered->screen)
                return {int(i), centred(screens[i].area, remembered->size), remembered->fullScreen};
    }
    int chosen = 0;
    if (screens.size() > 1) chosen = mainScreen == 0 ? 1 : 0;
    return {chosen, centred(screens[size_t(chosen)].area, kWindowSize), screens.size() > 1};
}

std::optional<Remembered> rememberedPlacement() {
    const QString screen = extras::text(QStringLiteral("audience/screen"));
    if (screen.isEmpty()) return std::nullopt;
    const QSize size(
        extras::number(QStringLiteral("audience/width"), 160, 16384, kWindowSize.width()),
        extras::number(QStringLiteral("audience/height"), 90, 16384, kWindowSize.height()));
    return Remembered{screen, size, extras::flag(QStringLiteral("audience/fullscreen"), false)};
}

void rememberPlacement(const Remembered& placement) {
    extras::store(QStringLiteral("audience/screen"), placement.screen);
    extras::store(QStringLiteral("audience/width"), placement.size.width());
    extras::store(QStringLiteral("audience/height"), placement.size.height());
    extras::store(QStringLiteral("audience/fullscreen"), placement.fullScreen);
}

}  // namespace audience
