#pragma once

#include <QAbstractTableModel>

namespace journal {

class GameJournal;

// The numbers of the game in drawing order: position, number, ball colour, time. Sort role
// Qt::UserRole gives each column's value to sort by.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Number, Colour, Time, Columns };

    explicit HistoryModel(GameJournal* journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void follow();

    GameJournal* m_journal;
    int m_rows = 0;
};

}  // namespace journal
