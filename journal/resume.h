#pragma once

namespace journal {

class GameJournal;

// At start: asks whether to play on the game game.txt holds, when it holds one not finished.
void offerResume(GameJournal* journal);
// 直前のゲームに戻す: asks, then brings back the game the last new game replaced.
void offerPrevious(GameJournal* journal);
bool canGoBack(const GameJournal& journal);

}  // namespace journal
