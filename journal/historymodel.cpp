/*
 * Presents the journal's draws as a table without copying them: cells are read from the journal's
 * record when a view asks. The model itself holds just the row count it last announced, and the
 * journal's signals make it compare that count with the record and report the difference. A
 * replaced game resets the whole model.
 */
#include "journal/historymodel.h"

#include "journal/gamejournal.h"

namespace journal {

HistoryModel::HistoryModel(GameJournal* journal, QObject* parent)
    : QAbstractTableModel(parent), m_journal(journal) {
    m_rows = int(journal->game().draws.size());
    connect(journal, &GameJournal::drawAdded, this, &HistoryModel::follow);
    connect(journal, &GameJournal::drawRemoved, this, &HistoryModel::follow);
    // A replaced game may have as many draws as the old one, so comparing counts would miss the
    // change.
    connect(journal, &GameJournal::gameReplaced, this, [this] {
        beginResetModel();
        m_rows = int(m_journal->game().draws.size());
        endResetModel();
    });
}

// The journal has added or taken back draws at the end; the rows follow.
void HistoryModel::follow() {
    const int rows = int(m_journal->game().draws.size());
    if (rows > m_rows) {
        // Qt wants the first and last row, both included: going from 5 draws to 6 inserts rows 5
        // to 5, and from 5 to 3 removes rows 3 to 4. m_rows changes between the begin and end
        // calls, so rowCount agrees with what was announced.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const auto& draws = m_journal->game().draws;
    // The record changes before follow() reports it, so after a draw is taken back a view may
    // still ask for a row that is gone.
    if (!index.isValid() || index.row() >= int(draws.size())) return {};
    const DrawnNumber& drawn = draws[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case Position:
                return index.row() + 1;
            case Number:
                return drawn.number;
            case Time:
                // Cuts the clock time out of the ISO text: "2026-12-18T19:40:05" gives "19:40:05",
                // and an empty time stays empty.
                return drawn.time.mid(11, 8);
            default:
                return {};
        }
    }
    // Numbers are handed over as numbers, so 10 sorts after 9. Times sort by their full text, date
    // first, which keeps a game played past midnight in order.
    if (role == Qt::UserRole) {
        switch (index.column()) {
            case Position:
                return index.row();
            case Number:
                return drawn.number;
            case Colour:
                return drawn.colour.rgb();
            default:
                return drawn.time;
        }
    }
    if (role == Qt::DecorationRole && index.column() == Colour) return drawn.colour;
    if (role == Qt::TextAlignmentRole)
        return index.column() == Time ? int(Qt::AlignCenter)
                                      : int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The headings stand in the order of the Column enum; value() gives an empty string for a
    // section outside the list.
    static const QStringList titles{QStringLiteral("順番"), QStringLiteral("番号"),
                                    QStringLiteral("色"), QStringLiteral("時刻")};
    return titles.value(section);
}

}  // namespace journal
