#pragma once

namespace journal {

class GameJournal;

// 最後の番号を取り消す: a number is drawn and nothing runs on the ball.
bool canTakeBack(const GameJournal& journal);
// Asks 「N を取り消しますか？」 and on yes takes the last number back.
void offerTakeBack(GameJournal* journal);

}  // namespace journal
