#include "keys/keymap.h"

#include <QKeyEvent>

#include "game/game.h"

namespace keys {

namespace {

// Remotes and keyboards send these plainly; with Ctrl, Alt or Meta a key belongs to the menus,
// and a letter with Shift is typed rather than pressed.
bool plain(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift rules out letters only: many keyboards need it for the question mark, which must still
    // reach commandOf.
    const bool letter = event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
    return !(letter && event.modifiers() & Qt::ShiftModifier);
}

void toggleFullScreen(game::Game& game) {
    // The menu bar is set opposite to full screen: entering hides it, leaving shows it again.
    const bool on = !game.fullScreen();
    game.setFullScreen(on);
    game.setMenuBarShown(!on);
}

}  // namespace

Command commandOf(const QKeyEvent& event) {
    if (!plain(event)) return Command::None;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            return Command::Start;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            return Command::Introduction;
        case Qt::Key_B:
        case Qt::Key_Period:
            return Command::NumberCheck;
        case Qt::Key_C:
            return Command::Continuous;
        case Qt::Key_F11:
            return Command::FullScreen;
        case Qt::Key_F1:
        case Qt::Key_Question:
            return Command::KeyList;
        default:
            return Command::None;
    }
}

const QVector<KeyLine>& keyLines() {
    static const QVector<KeyLine> lines = {
        {QStringLiteral("Enter / Page Down / →"), QStringLiteral("ゲーム開始・スタート・ストップ")},
        {QStringLiteral("スペース"), QStringLiteral("景品選択")},
        {QStringLiteral("Page Up / ←"),
         QStringLiteral("景品紹介（クリックで次へのときは次の景品）")},
        {QStringLiteral("B / ."), QStringLiteral("番号確認")},
        {QStringLiteral("C"), QStringLiteral("連続選択の開始・停止")},
        {QStringLiteral("F5"), QStringLiteral("観客用画面の表示・非表示")},
        {QStringLiteral("F11"), QStringLiteral("フルスクリーンの切り替え")},
        {QStringLiteral("F1 / ?"), QStringLiteral("この一覧")},
        {QStringLiteral("Ctrl+K"), QStringLiteral("カードを確認")},
        {QStringLiteral("Ctrl+L"), QStringLiteral("申告一覧")},
        {QStringLiteral("Ctrl+R"), QStringLiteral("会場のリーチとビンゴ")},
        {QStringLiteral("Ctrl+Backspace"), QStringLiteral("最後の番号を取り消す")},
        {QStringLiteral("Ctrl+Q"), QStringLiteral("終了")},
    };
    return lines;
}

bool run(game::Game& game, Command command) {
    switch (command) {
        case Command::Start:
            return game.press(game::Control::Start);
        case Command::Introduction:
            return game.press(game::Control::Introduction);
        case Command::NumberCheck:
            return game.press(game::Control::NumberCheck);
        case Command::Continuous:
            return game.press(game::Control::Continuous);
        case Command::FullScreen:
            toggleFullScreen(game);
            return true;
        // Showing the list needs the window the key was pressed in, which run does not get; the
        // key filter handles it before calling run.
        case Command::KeyList:
        case Command::None:
            return false;
    }
    return false;
}

}  // namespace keys
