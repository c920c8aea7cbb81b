/*
 * Fills the prize list from the item folder, one row for each file that is not skipped: column 0
 * holds the name, column 1 the quantity as text and column 2 the file name. prizeFace and stock
 * later work from these cells alone, so the columns must keep their meaning.
 */
#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/text.h"
#include "prizes/prizeface.h"

namespace {

QString itemFolder() {
    return files::appChild(QStringLiteral("item"));
}

bool skipped(const files::Entry& entry) {
    return text::left(entry.name, 1) == QStringLiteral(".") || !entry.visible;
}

}  // namespace

void MainWin::loadk() {
    klist->deleteAllRows();
    const QVector<files::Entry> entries = files::list(itemFolder());
    sentakuBtn->setEnabled(false);
    shokaiBtn->setEnabled(false);
    kmax = 0;
    if (entries.isEmpty()) return;
    shokaiBtn->setEnabled(true);
    for (const files::Entry& entry : entries) {
        if (skipped(entry)) continue;
        // For "pen_3.jpg" the stem is "pen_3", which gives the name "pen" and the quantity "3".
        // Without an underscore the quantity cell stays empty, and stock then counts one piece.
        const QString stem = text::nthField(entry.name, QStringLiteral("."), 1);
        klist->addRow(text::nthField(entry.name, QStringLiteral("_"), 1));
        const int row = klist->lastIndex();
        klist->setCell(row, 1, text::nthField(stem, QStringLiteral("_"), 2));
        klist->setCell(row, 2, entry.name);
    }
    kmax = klist->rowCount();
}

QImage MainWin::prizeFace(int row) const {
    return prize::face(files::child(itemFolder(), klist->cell(row, 2)), klist->cell(row, 0));
}

int MainWin::stock(int row) const {
    const int quantity = text::val(klist->cell(row, 1));
    // A quantity that names no whole number of pieces stands for a single piece.
    return std::max(quantity, 1);
}
