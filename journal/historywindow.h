#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace journal {

class GameJournal;

// 抽選履歴: every number drawn, kept up to date while the game goes on, sortable by number, with
// a search for one number.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(GameJournal* journal, QWidget* parent);

    QLineEdit* search;
    QLabel* answer;
    QPushButton* byNumber;
    QTableView* table;
    QSortFilterProxyModel* sorted;

private:
    int fitColumns();
    int tableWidth(int columns) const;
    void find();
    void sort(bool numberOrder);
    void followTheEnd();

    GameJournal* m_journal;
};

}  // namespace journal
