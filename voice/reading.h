#pragma once

#include <QString>

// What is said for a number or a prize, in kana, so every speech engine reads it the same way.
namespace voice {

// The reading of 1 to 9999 ("にじゅうさん" for 23); an empty text outside that range.
QString reading(int number);
// The card column of number in a game up to 75 ("B" to "O"); empty in any other game.
QString columnLetter(int number, int highest);
// What is called for a settled number: with letter, "ビー の じゅうに" in a game up to 75.
QString numberCall(int number, int highest, bool letter);
// What is called for a prize won: "ワイン、あと いっこ", or that it was the last one.
QString prizeCall(const QString& name, int left);

}  // namespace voice
