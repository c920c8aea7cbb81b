#include "journal/gamejournal.h"

#include <QFile>
#include <QHash>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <utility>

#include "cards/cards.h"
#include "extras/extrasettings.h"
#include "journal/gamefile.h"
#include "journal/winners.h"
#include "mainwin/mainwin.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "platform/text.h"

namespace journal {

namespace {

QStringList catalogueFiles(const MainWin& w) {
    QStringList names;
    for (int row = 0; row < w.klist->rowCount(); ++row) names << w.klist->cell(row, 2);
    return names;
}

// Pieces left of a catalogue row, counted as a prize draw counts them.
int piecesLeft(const MainWin& w, int row) {
    return std::max(text::val(w.klist->cell(row, 1)), 1);
}

int catalogueRow(const MainWin& w, const QString& file) {
    for (int row = 0; row < w.klist->rowCount(); ++row)
        if (w.klist->cell(row, 2) == file) return row;
    return -1;
}

QString someNames(const QStringList& names) {
    const QString shown = names.mid(0, 3).join(QStringLiteral("、"));
    return names.size() > 3 ? shown + QStringLiteral(" ほか") : shown;
}

}  // namespace

GameJournal::GameJournal(MainWin* window)
    : QObject(window), m_window(window), m_autosave(extras::flag(autosaveKey, true)) {
    m_game.max = window->max;
    m_startFiles = catalogueFiles(*window);
    connect(window, &MainWin::numberSettled, this,
            [this](int number, QColor colour) { onSettled(number, colour); });
    connect(window, &MainWin::numberTakenBack, this, &GameJournal::onTakenBack);
    connect(window, &MainWin::prizeWon, this, &GameJournal::onPrizeWon);
    connect(window, &MainWin::newGame, this, &GameJournal::onNewGame);
    connect(window, &MainWin::gameFinished, this, &GameJournal::onFinished);
    connect(&extras::notifier(), &extras::Notifier::changed, this, &GameJournal::onSetting);
    connect(&cards::confirmations(), &cards::Confirmations::confirmed, this,
            [this](const QString& card) { m_confirmed = card; });
    connect(&cards::confirmations(), &cards::Confirmations::withdrawn, this,
            [this](const QString& card) {
                if (m_confirmed == card) m_confirmed.clear();
            });
}

GameJournal* GameJournal::of(MainWin* window) {
    return window->findChild<GameJournal*>(QString(), Qt::FindDirectChildrenOnly);
}

const QString GameJournal::autosaveKey = QStringLiteral("journal/autosave");
const QString GameJournal::gamesKey = QStringLiteral("journal/games");

int GameJournal::numbered() {
    if (m_game.number == 0) {
        m_game.number = extras::number(gamesKey, 0, INT_MAX - 1, 0) + 1;
        extras::store(gamesKey, m_game.number);
    }
    return m_game.number;
}

bool GameJournal::idle() const {
    const MainWin& w = *m_window;
    return w.sTimer.mode() == Timer::Off && w.findtimer.mode() == Timer::Off &&
           w.ktime.mode() == Timer::Off && w.autoTimer.mode() == Timer::Off && !w.no->isHidden() &&
           !w.autoBox->isChecked();
}

void GameJournal::onSettled(int number, QColor colour) {
    numbered();
    m_game.draws.push_back({number, colour, localTimeNow()});
    m_numberLines.add(m_game.draws.back());
    emit drawAdded();
    save();
}

void GameJournal::onTakenBack(int number) {
    if (m_game.draws.empty() || m_game.draws.back().number != number) return;
    m_game.draws.pop_back();
    m_numberLines.removeLast();
    m_game.finished = false;
    emit drawRemoved();
    save();
}

void GameJournal::onPrizeWon(const QString& name, int left) {
    const PrizeWin win{
        QDateTime::currentDateTime(),          name,      left, int(m_game.draws.size()),
        std::exchange(m_confirmed, QString()), numbered()};
    m_game.wins.push_back(win);
    takeStock();
    save();
    if (!appendWinner(recordPath(), win))
        dialogs().message(QStringLiteral("当選を record.csv に書き込めませんでした。\n"
                                         "フォルダの書き込み権限と空き容量を確かめてください。"),
                          {});
}

void GameJournal::onNewGame() {
    if (!m_game.draws.empty()) keepAsPrevious(m_game);
    m_game = GameRecord{};
    m_confirmed.clear();
    m_numberLines.rebuild(m_game.draws);
    m_startFiles = catalogueFiles(*m_window);
    emit gameReplaced();
    save();
}

void GameJournal::onFinished() {
    if (m_game.finished) return;
    m_game.finished = true;
    save();
}

void GameJournal::onSetting(const QString& key) {
    if (key != autosaveKey) return;
    m_autosave = extras::flag(autosaveKey, true);
    save();
}

void GameJournal::keepAsPrevious(const GameRecord& game) {
    if (writeGame(previousPath(), game))
        m_previousDraws = int(game.draws.size());
    else
        dialogs().message(QStringLiteral("終わったゲームを game-previous.txt に残せませんでした。"),
                          {});
}

void GameJournal::takeStock() {
    QHash<QString, int> left;
    for (int row = 0; row < m_window->klist->rowCount(); ++row)
        left.insert(m_window->klist->cell(row, 2), piecesLeft(*m_window, row));
    m_game.stock.clear();
    for (const QString& file : m_startFiles) m_game.stock.push_back({file, left.value(file, 0)});
}

void GameJournal::applyStock(const std::vector<Stock>& stock, QStringList& dropped) {
    MainWin& w = *m_window;
    QStringList missing;
    for (const Stock& prize : stock) {
        const int row = catalogueRow(w, prize.file);
        if (row < 0) {
            missing << prize.file;
        } else if (prize.left == 0) {
            w.klist->removeRow(row);
        } else if (prize.left < piecesLeft(w, row)) {
            w.klist->setCell(row, 1, text::str(prize.left));
        }
    }
    w.kmax = w.klist->rowCount();
    if (!missing.isEmpty())
        dropped << QStringLiteral("item フォルダにない景品 %1 件（%2）")
                       .arg(missing.size())
                       .arg(someNames(missing));
}

void GameJournal::restore(const GameRecord& saved, QStringList& dropped) {
    MainWin& w = *m_window;
    w.max = saved.max;
    w.loadk();
    m_startFiles = catalogueFiles(w);
    applyStock(saved.stock, dropped);
    std::vector<Draw> draws;
    draws.reserve(saved.draws.size());
    for (const DrawnNumber& drawn : saved.draws) draws.push_back({drawn.number, drawn.colour});
    w.restoreGame(draws);
    m_game = saved;
    m_game.finished = false;
    m_confirmed.clear();
    // A folder whose korimbo.ini was lost must not give this game's number to a new one.
    if (saved.number > extras::number(gamesKey, 0, INT_MAX - 1, 0))
        extras::store(gamesKey, saved.number);
    m_numberLines.rebuild(m_game.draws);
    takeStock();
    emit gameReplaced();
    save();
}

void GameJournal::save() {
    // A game no longer kept up to date would be offered at the next start as it was long ago.
    if (!m_autosave) {
        QFile::remove(gamePath());
        return;
    }
    m_game.max = m_window->max;
    if (writeGame(gamePath(), m_game.text(m_numberLines.bytes()))) {
        m_saveFailed = false;
        return;
    }
    // One message for a run of failures, or a continuous draw would stack them up.
    if (m_saveFailed) return;
    m_saveFailed = true;
    dialogs().message(QStringLiteral("ゲームを game.txt に保存できませんでした。\n"
                                     "フォルダの書き込み権限と空き容量を確かめてください。"),
                      {});
}

}  // namespace journal
