#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace game {
class Game;
}
class QAction;
class QMenu;

// What the extras of one main window share: the ゲーム menu, the pages of 拡張設定 and the
// corner of the window for their notices.
class ExtrasHub : public QObject {
    Q_OBJECT
public:
    // Adds the ゲーム menu to the game's menu bar.
    explicit ExtrasHub(game::Game& game);

    QWidget* window() const { return m_window; }
    QMenu* menu() const { return m_menu; }
    // An entry of ゲーム, above 拡張設定...; its keys work with the menu bar hidden too.
    QAction* addAction(const QString& text, const QKeySequence& keys = {});
    // What the menu's title says besides its name, 「ゲーム（申告 2）」; empty for the name alone.
    void setMenuNote(const QString& note);

    // A page of 拡張設定, made anew each time the window opens; it applies its changes at once.
    using PageMaker = std::function<QWidget*()>;
    void addSettingsPage(const QString& title, PageMaker make);
    // Opens 拡張設定, or brings it to the front.
    void openSettings();
    QWidget* settingsWindow() const { return m_settings; }

    // Keeps an extra's own small notice in the top right corner of the main window, over the
    // game, while it lives; placed anew when the window changes size, and when shown again
    // (after a change of its text).
    void showInCorner(QWidget* notice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCorner();

    struct Page {
        QString title;
        PageMaker make;
    };
    QWidget* m_window;
    QMenu* m_menu;
    QAction* m_settingsEntry;
    std::vector<Page> m_pages;
    QPointer<QWidget> m_settings;
    std::vector<QPointer<QWidget>> m_corner;
};
