#include "journal/gamejournal.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <climits>
#include <utility>

#include "cards/confirmations.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "journal/gamefile.h"
#include "journal/previous.h"
#include "journal/winners.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/services.h"

namespace journal {

namespace {

QStringList catalogueFiles(const game::Game& face) {
    QStringList names;
    for (const game::Prize& prize : face.prizes()) names << prize.file;
    return names;
}

// Names three at most: a, b, c, d become a、b、c ほか.
QString someNames(const QStringList& names) {
    const QString shown = names.mid(0, 3).join(QStringLiteral("、"));
    return names.size() > 3 ? shown + QStringLiteral(" ほか") : shown;
}

}  // namespace

GameJournal::GameJournal(game::Game& face)
    : QObject(&face), m_face(face), m_autosave(extras::flag(autosaveKey, true)) {
    m_game.max = face.max();
    m_startFiles = catalogueFiles(face);
    connect(&face, &game::Game::numberSettled, this,
            [this](int number, QColor colour) { onSettled(number, colour); });
    connect(&face, &game::Game::numberTakenBack, this, &GameJournal::onTakenBack);
    connect(&face, &game::Game::prizeWon, this, &GameJournal::onPrizeWon);
    connect(&face, &game::Game::newGame, this, &GameJournal::onNewGame);
    connect(&face, &game::Game::gameFinished, this, &GameJournal::onFinished);
    connect(&extras::notifier(), &extras::Notifier::changed, this, &GameJournal::onSetting);
    connect(&cards::confirmations(), &cards::Confirmations::confirmed, this,
            [this](const QString& card) { m_confirmed = card; });
    connect(&cards::confirmations(), &cards::Confirmations::withdrawn, this,
            [this](const QString& card) {
                // Withdrawing an earlier card must not clear one confirmed since.
                if (m_confirmed == card) m_confirmed.clear();
            });
}

QWidget* GameJournal::window() const {
    return m_face.window();
}

const QString GameJournal::autosaveKey = QStringLiteral("journal/autosave");
const QString GameJournal::gamesKey = QStringLiteral("journal/games");

// Gives the game its number at its first draw or win, so a game with neither uses none up. With 41
// stored, the game becomes 42 and 42 is stored; later calls return 42. The upper bound of INT_MAX
// - 1 leaves room for the + 1.
int GameJournal::numbered() {
    if (m_game.number == 0) {
        m_game.number = extras::number(gamesKey, 0, INT_MAX - 1, 0) + 1;
        extras::store(gamesKey, m_game.number);
    }
    return m_game.number;
}

bool GameJournal::idle() const {
    return m_face.idle();
}

// The record and its lines are complete before drawAdded goes out, so a listener finds the new
// draw there.
void GameJournal::onSettled(int number, QColor colour) {
    numbered();
    m_game.draws.push_back({number, colour, localTimeNow()});
    m_numberLines.add(m_game.draws.back());
    emit drawAdded();
    save();
}

void GameJournal::onTakenBack(int number) {
    // Only the latest draw can be taken back; any other number, or an empty record, changes
    // nothing.
    if (m_game.draws.empty() || m_game.draws.back().number != number) return;
    m_game.draws.pop_back();
    m_numberLines.removeLast();
    // A finished game that loses a number is under way again.
    m_game.finished = false;
    emit drawRemoved();
    save();
}

void GameJournal::onPrizeWon(const QString& name, int left) {
    const PrizeWin win{
        services().clock->wallTime(),          name,      left, int(m_game.draws.size()),
        std::exchange(m_confirmed, QString()), numbered()};
    m_game.wins.push_back(win);
    takeStock();
    save();
    if (!appendWinner(recordPath(), win))
        dialogs().notice(
            QStringLiteral("当選を record.csv に書き込めませんでした。\n"
                           "フォルダの書き込み権限と空き容量を確かめてください。"));
}

void GameJournal::onNewGame() {
    // Must come before the record is replaced. A game without draws is not kept, so it does not
    // push out an earlier one worth keeping.
    if (!m_game.draws.empty()) keepAsPrevious(m_game);
    // The number is 0 again, which makes numbered() take the next one.
    m_game = GameRecord{};
    m_confirmed.clear();
    m_numberLines.rebuild(m_game.draws);
    m_startFiles = catalogueFiles(m_face);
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
    // Turned on, this writes the running game at once; turned off, it removes the file.
    save();
}

void GameJournal::keepAsPrevious(const GameRecord& game) {
    const QString kept = keepPrevious(game.text());
    // On failure the path and count of the earlier previous game stay as they were.
    if (kept.isEmpty()) {
        dialogs().notice(QStringLiteral("終わったゲームを game-previous.txt に残せませんでした。"));
        return;
    }
    setPrevious(kept, int(game.draws.size()));
    if (const QString told = keptElsewhere(kept); !told.isEmpty()) dialogs().notice(told);
}

void GameJournal::setPrevious(const QString& path, int draws) {
    m_previousPath = path;
    m_previousDraws = draws;
}

void GameJournal::numberAfter(int number) {
    number = std::min(number, INT_MAX - 1);
    if (number > extras::number(gamesKey, 0, INT_MAX - 1, 0)) extras::store(gamesKey, number);
}

// Goes by the files the game started with, so a prize no longer in the game's list is recorded
// with 0 instead of vanishing. Started with a and b, and now only a with 2 left: a 2, b 0.
void GameJournal::takeStock() {
    QHash<QString, int> left;
    for (const game::Prize& prize : m_face.prizes()) left.insert(prize.file, prize.left);
    m_game.stock.clear();
    for (const QString& file : m_startFiles) m_game.stock.push_back({file, left.value(file, 0)});
}

void GameJournal::restore(const GameRecord& saved, QStringList& dropped) {
    game::Saved put;
    put.max = saved.max;
    for (const Stock& prize : saved.stock) put.stock.push_back({prize.file, prize.left});
    for (const DrawnNumber& drawn : saved.draws) put.draws.push_back({drawn.number, drawn.colour});
    if (!saved.wins.empty())
        put.lastPrize = game::Won{saved.wins.back().name, saved.wins.back().left};
    const game::Game::Restored restored = m_face.restore(put);
    m_startFiles = restored.catalogue;
    if (!restored.missing.isEmpty())
        dropped << QStringLiteral("item フォルダにない景品 %1 件（%2）")
                       .arg(restored.missing.size())
                       .arg(someNames(restored.missing));
    m_game = saved;
    m_game.finished = false;
    m_confirmed.clear();
    numberAfter(saved.number);
    // A game kept before games had numbers takes the next one, so it is later than those kept.
    numbered();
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
    // Read at each save, since a new game starts from an empty record that does not have it.
    m_game.max = m_face.max();
    if (writeGame(gamePath(), m_game.text(m_numberLines.bytes()))) {
        // Lets the next failure speak again: two failures, a success and a failure give two
        // messages.
        m_saveFailed = false;
        return;
    }
    // One message for a run of failures, or a continuous draw would stack them up.
    if (m_saveFailed) return;
    m_saveFailed = true;
    dialogs().notice(
        QStringLiteral("ゲームを game.txt に保存できませんでした。\n"
                       "フォルダの書き込み権限と空き容量を確かめてください。"));
}

}  // namespace journal
