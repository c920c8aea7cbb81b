#include "extras/hub.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "extras/closing.h"
#include "extras/qtwording.h"
#include "game/game.h"

ExtrasHub::ExtrasHub(game::Game& game) : QObject(game.window()), m_window(game.window()) {
    extras::correctQtWording();
    m_menu = game.menuBar()->addMenu(QStringLiteral("ゲーム"));
    m_menu->addSeparator();
    m_settingsEntry = m_menu->addAction(QStringLiteral("拡張設定..."));
    connect(m_settingsEntry, &QAction::triggered, this, &ExtrasHub::openSettings);
}

QAction* ExtrasHub::addAction(const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, m_menu);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_menu->insertAction(m_menu->actions().at(m_menu->actions().size() - 2), action);
    // The menu bar may be hidden (full screen): the window keeps the shortcut alive.
    if (!keys.isEmpty()) m_window->addAction(action);
    return action;
}

void ExtrasHub::setMenuNote(const QString& note) {
    const QString name = QStringLiteral("ゲーム");
    m_menu->setTitle(note.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, note));
}

void ExtrasHub::addSettingsPage(const QString& title, PageMaker make) {
    m_pages.push_back({title, std::move(make)});
}

void ExtrasHub::openSettings() {
    if (!m_settings) {
        auto* dialog = new QDialog(m_window, Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("拡張設定"));
        auto* layout = new QVBoxLayout(dialog);
        auto* tabs = new QTabWidget(dialog);
        // Every tab is in sight: the window is never narrower than the row of them.
        tabs->setUsesScrollButtons(false);
        for (const Page& page : m_pages) tabs->addTab(page.make(), page.title);
        if (m_pages.empty())
            tabs->addTab(new QLabel(QStringLiteral("拡張機能はありません。")), QString());
        layout->addWidget(tabs);
        auto* note = new QLabel(QStringLiteral("変更はすぐに反映されます。"), dialog);
        layout->addWidget(note);
        extras::closesLikeADialog(dialog, layout);
        dialog->resize(dialog->sizeHint().expandedTo(QSize(520, 420)));
        m_settings = dialog;
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}
