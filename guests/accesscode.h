#pragma once

#include <QString>

// The short code in the page's address: a guess of the port alone shows nothing.
namespace guests {

// The code kept in korimbo.ini ("guests/code"); a missing or unsound one is replaced by a new one.
QString accessCode();
// Makes a new code, keeps it and returns it: the old address stops working.
QString renewAccessCode();
// Whether text has the form of a code: kCodeLength letters of the code alphabet, or
// kKeptCodeLength, as codes were made before.
bool isAccessCode(const QString& text);

constexpr int kCodeLength = 8;
constexpr int kKeptCodeLength = 6;

}  // namespace guests
