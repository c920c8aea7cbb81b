#include <algorithm>

#include "cards/card.h"
#include "extras/extrasettings.h"

namespace cards {

namespace {

const QString kPatternKey = QStringLiteral("cards/pattern");

struct Named {
    Pattern pattern;
    const char* key;
    const char* name;
};

// The keys are what korimbo.ini keeps and the guests' page reads; they never change.
const Named kNamed[] = {
    {Pattern::OneLine, "line", "1 列（たて・よこ・ななめ）"},
    {Pattern::TwoLines, "two-lines", "2 列"},
    {Pattern::Corners, "corners", "四隅"},
    {Pattern::Cross, "x", "X（ななめ 2 本）"},
    {Pattern::Whole, "whole", "全部（カード全面）"},
};

const Named& named(Pattern pattern) {
    for (const Named& entry : kNamed)
        if (entry.pattern == pattern) return entry;
    // Reached only by a pattern missing from the table, so a new one needs a row there.
    return kNamed[0];
}

QList<Cell> cellsOfLines(const QList<int>& lines) {
    QList<Cell> cells;
    for (const int line : lines)
        for (const Cell cell : cellsOf(line)) {
            // Lines that cross share a cell, which is kept once: the two diagonals give 9 cells,
            // not 10.
            const bool known = std::any_of(cells.begin(), cells.end(), [cell](Cell kept) {
                return kept.row == cell.row && kept.column == cell.column;
            });
            if (!known) cells << cell;
        }
    return cells;
}

Shape ofLines(const QList<int>& lines) {
    return {cellsOfLines(lines), lines};
}

QList<Shape> everyPairOfLines() {
    QList<Shape> shapes;
    for (int first = 0; first < kLines; ++first)
        for (int second = first + 1; second < kLines; ++second) shapes << ofLines({first, second});
    return shapes;
}

Shape wholeCard() {
    Shape whole;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) whole.cells << Cell{row, column};
    return whole;
}

}  // namespace

const QList<Pattern>& patterns() {
    static const QList<Pattern> all{Pattern::OneLine, Pattern::TwoLines, Pattern::Corners,
                                    Pattern::Cross, Pattern::Whole};
    return all;
}

QString patternKey(Pattern pattern) {
    return QString::fromLatin1(named(pattern).key);
}

QString patternName(Pattern pattern) {
    return QString::fromUtf8(named(pattern).name);
}

Pattern patternOfKey(const QString& key) {
    for (const Named& entry : kNamed)
        if (key == QLatin1String(entry.key)) return entry.pattern;
    // An empty or unknown key, as in a setting edited by hand, falls back to one line.
    return Pattern::OneLine;
}

Pattern pattern() {
    return patternOfKey(extras::text(kPatternKey).trimmed());
}

void setPattern(Pattern pattern) {
    extras::store(kPatternKey, patternKey(pattern));
}

// The lists are built at the first call and live until the program ends, so the reference stays
// valid for callers.
const QList<Shape>& shapesOf(Pattern pattern) {
    static const QList<Shape> oneLine = [] {
        QList<Shape> lines;
        for (int line = 0; line < kLines; ++line) lines << ofLines({line});
        return lines;
    }();
    static const QList<Shape> twoLines = everyPairOfLines();
    // The corners lie on no common line, so this shape has cells but an empty list of lines.
    static const QList<Shape> corners{Shape{{{0, 0}, {0, 4}, {4, 0}, {4, 4}}, {}}};
    static const QList<Shape> cross{ofLines({10, 11})};
    static const QList<Shape> whole{wholeCard()};
    switch (pattern) {
        case Pattern::TwoLines:
            return twoLines;
        case Pattern::Corners:
            return corners;
        case Pattern::Cross:
            return cross;
        case Pattern::Whole:
            return whole;
        case Pattern::OneLine:
            break;
    }
    return oneLine;
}

// Shapes, then cells, then row and column: the corners give [[[0,0],[0,4],[4,0],[4,4]]].
QJsonArray shapesJson(Pattern pattern) {
    QJsonArray shapes;
    for (const Shape& shape : shapesOf(pattern)) {
        QJsonArray cells;
        for (const Cell cell : shape.cells) cells.append(QJsonArray{cell.row, cell.column});
        shapes.append(cells);
    }
    return shapes;
}

}  // namespace cards
