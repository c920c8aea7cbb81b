#include "journal/journal.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "game/game.h"
#include "journal/gamefile.h"
#include "journal/gamejournal.h"
#include "journal/historywindow.h"
#include "journal/previous.h"
#include "journal/resume.h"
#include "journal/takeback.h"
#include "journal/winners.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace journal {

namespace {

bool openWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

Opener& opener() {
    // One replaceable function for the whole program, set up at first use with the desktop's
    // opener.
    static Opener open = &openWithDesktop;
    return open;
}

// Runs once when the window first shows, after it has been laid out and put on the screen, so
// a question at start appears over the game rather than before it.
class FirstShow : public QObject {
public:
    // As a child of the window it is freed with it, even if the window never shows.
    FirstShow(QWidget* window, std::function<void()> action)
        : QObject(window), m_action(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // Taking the filter off at the first show keeps a later hide and show from running the
            // action again.
            watched->removeEventFilter(this);
            // The show event arrives before the window is painted. The queued call waits for the
            // event loop, and Qt drops it if this object is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_action();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

void whenShown(QWidget* window, std::function<void()> action) {
    // A window already on the screen may send no further show event, so the action runs at once,
    // inside the caller.
    if (window->isVisible())
        action();
    else
        new FirstShow(window, std::move(action));
}

void openHistory(GameJournal* journal) {
    // The window is found among the children instead of through a kept pointer, which would dangle
    // once closing has deleted it. A second request brings the open one to the front.
    auto* shown =
        journal->window()->findChild<HistoryWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) shown = new HistoryWindow(journal, journal->window());
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void openRecord() {
    const QString path = recordPath();
    // The file is made sure of before it is opened; if either step fails, the host gets the path
    // to open it by hand.
    if (!ensureRecord(path) || !opener()(QUrl::fromLocalFile(path)))
        dialogs().notice(
            QStringLiteral("当選記録（record.csv）を開けませんでした。ファイルの場所：\n") +
            QDir::toNativeSeparators(path));
}

QWidget* settingsPage() {
    auto* page = new QWidget;
    auto* autosave = new QCheckBox(QStringLiteral("ゲームを自動保存する"), page);
    autosave->setChecked(extras::flag(GameJournal::autosaveKey, true));
    QObject::connect(autosave, &QCheckBox::toggled,
                     [](bool on) { extras::store(GameJournal::autosaveKey, on); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(autosave);
    layout->addStretch();
    return page;
}

}  // namespace

void setOpener(Opener open) {
    // An empty function must not be stored, since calling an empty std::function throws; the
    // desktop's opener takes its place.
    opener() = open ? std::move(open) : Opener(&openWithDesktop);
}

void install(game::Game& game, ExtrasHub& hub) {
    auto* journal = new GameJournal(game);
    QAction* takeBack = hub.addAction(QStringLiteral("最後の番号を取り消す"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    QAction* previous = hub.addAction(QStringLiteral("直前のゲームに戻す"));
    QAction* history = hub.addAction(QStringLiteral("抽選履歴"));
    QAction* record = hub.addAction(QStringLiteral("当選記録を開く"));
    QObject::connect(takeBack, &QAction::triggered, journal, [journal] { offerTakeBack(journal); });
    QObject::connect(previous, &QAction::triggered, journal, [journal] { offerPrevious(journal); });
    QObject::connect(history, &QAction::triggered, journal, [journal] { openHistory(journal); });
    QObject::connect(record, &QAction::triggered, journal, &openRecord);

    const auto refresh = [journal, takeBack, previous] {
        takeBack->setEnabled(canTakeBack(*journal));
        previous->setEnabled(canGoBack(*journal));
    };
    for (auto event : {&game::Game::ballChanged, &game::Game::boardChanged, &game::Game::newGame,
                       &game::Game::gameFinished})
        QObject::connect(&game, event, journal, refresh);
    QObject::connect(&game, &game::Game::numberSettled, journal, refresh);
    QObject::connect(&game, &game::Game::prizeWon, journal, refresh);
    QObject::connect(&game, &game::Game::continuousChanged, journal, refresh);
    QObject::connect(&game, &game::Game::phaseChanged, journal, refresh);
    QObject::connect(hub.menu(), &QMenu::aboutToShow, journal, refresh);
    hub.addSettingsPage(QStringLiteral("ゲームの記録"), &settingsPage);

    // A kill in the middle of a save leaves its temporary beside the file.
    files::removeLeftoverSaves(gamePath());
    files::removeLeftoverSaves(previousPath());
    const QString kept = latestPrevious();
    if (!kept.isEmpty()) files::removeLeftoverSaves(kept);
    const GameRecord keptGame = loadGame(kept, game.max()).game;
    journal->numberAfter(keptGame.number);
    journal->setPrevious(kept, int(keptGame.draws.size()));
    QPointer<GameJournal> alive(journal);
    whenShown(game.window(), [alive, refresh] {
        if (!alive) return;
        offerResume(alive);
        refresh();
    });
    refresh();
}

}  // namespace journal
