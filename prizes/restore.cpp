/*
 * Applies remembered piece counts to the prize list, matching rows by file name, and returns the
 * files it could not find there.
 */
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/text.h"

namespace {

int catalogueRow(const Listbox& catalogue, const QString& file) {
    for (int row = 0; row < catalogue.rowCount(); ++row)
        if (catalogue.cell(row, 2) == file) return row;
    return -1;
}

}  // namespace

QStringList MainWin::restoreStock(const std::vector<std::pair<QString, int>>& left) {
    QStringList missing;
    for (const auto& [file, pieces] : left) {
        // Looked up afresh for each entry, because removeRow shifts the rows below. Counts are
        // only lowered: 5 remembered against 3 listed leaves 3.
        const int row = catalogueRow(*klist, file);
        if (row < 0)
            missing << file;
        else if (pieces == 0)
            klist->removeRow(row);
        else if (pieces < stock(row))
            klist->setCell(row, 1, text::str(pieces));
    }
    kmax = klist->rowCount();
    return missing;
}
