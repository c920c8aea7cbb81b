#include "extras/hub.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "extras/closing.h"
#include "extras/extrasettings.h"
#include "extras/qtwording.h"
#include "game/game.h"

ExtrasHub::ExtrasHub(game::Game& game) : QObject(game.window()), m_window(game.window()) {
    extras::correctQtWording();
    // Told once the game's window is up, over it.
    QMetaObject::invokeMethod(this, &extras::tellIfUnwritable, Qt::QueuedConnection);
    m_menu = game.menuBar()->addMenu(QStringLiteral("ゲーム"));
    m_menu->addSeparator();
    m_settingsEntry = m_menu->addAction(QStringLiteral("拡張設定..."));
    connect(m_settingsEntry, &QAction::triggered, this, &ExtrasHub::openSettings);
    m_window->installEventFilter(this);
}

QAction* ExtrasHub::addAction(const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, m_menu);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The constructor leaves the separator and 拡張設定 as the last two entries, so size - 2 is the
    // separator. New entries go in above it, in the order they are added.
    m_menu->insertAction(m_menu->actions().at(m_menu->actions().size() - 2), action);
    // The menu bar may be hidden (full screen): the window keeps the shortcut alive.
    if (!keys.isEmpty()) m_window->addAction(action);
    return action;
}

// The title is rebuilt from the bare name each time, so a new note replaces the earlier one.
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

void ExtrasHub::showInCorner(QWidget* notice) {
    if (std::find(m_corner.begin(), m_corner.end(), notice) == m_corner.end()) {
        notice->setParent(m_window);
        m_corner.push_back(notice);
    }
    placeCorner();
}

bool ExtrasHub::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) placeCorner();
    return QObject::eventFilter(watched, event);
}

void ExtrasHub::placeCorner() {
    constexpr int kMargin = 12;
    std::erase_if(m_corner, [](const QPointer<QWidget>& notice) { return notice.isNull(); });
    int top = kMargin;
    for (const QPointer<QWidget>& notice : m_corner) {
        const QSize size = notice->sizeHint();
        notice->setGeometry(m_window->width() - size.width() - kMargin, top, size.width(),
                            size.height());
        notice->raise();
        top += size.height() + kMargin;
    }
}
