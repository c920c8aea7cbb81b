/*
 * Each lookup searches only the window's direct children, so later calls share the object that the
 * first one had to make.
 */
#include "tests/support/extras.h"

#include "mainwin/mainwin.h"

game::Game& gameOf(MainWin* window) {
    if (auto* game = window->findChild<game::Game*>(QString(), Qt::FindDirectChildrenOnly))
        return *game;
    return *new game::Game(window);
}

ExtrasHub& hubOf(MainWin* window) {
    if (auto* hub = window->findChild<ExtrasHub*>(QString(), Qt::FindDirectChildrenOnly))
        return *hub;
    return *new ExtrasHub(gameOf(window));
}
