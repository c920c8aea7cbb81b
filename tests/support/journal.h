#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "extras/hub.h"
#include "journal/journal.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"

// The main window with the journal, which asks its question at start when there is one.
inline MainWin* openWithJournal(Fixture& f) {
    MainWin* w = f.open();
    journal::install(gameOf(w), hubOf(w));
    return w;
}

// The window gone as a crash takes it, without closing (so without saving the settings), and the
// program started again.
inline MainWin* crashAndRestart(Fixture& f, MainWin* w) {
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return openWithJournal(f);
}

// The entry of the ゲーム menu with the given text.
inline QAction* gameEntry(MainWin* w, const QString& text) {
    for (QAction* action : (&hubOf(w))->menu()->actions())
        if (action->text() == text) return action;
    qFatal("no entry %s in the game menu", qPrintable(text));
}

// The ゲーム menu opened, which brings its entries up to date.
inline void openGameMenu(MainWin* w) {
    emit(&hubOf(w))->menu()->aboutToShow();
}
