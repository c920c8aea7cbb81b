/*
 * Shows the draws in a table and answers whether a given number has come. A sort proxy sits
 * between HistoryModel and the table, so switching the order leaves the journal's record alone.
 * The search looks in the record itself and uses the proxy just to find the row to select. Changes
 * in the rows run the search again, so the answer follows the game while the window is open.
 */
#include "journal/historywindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "extras/closing.h"
#include "game/game.h"
#include "journal/gamejournal.h"
#include "journal/historymodel.h"

namespace journal {

namespace {

// Where number lies in the draw, from 1; 0 when it has not been drawn.
int positionOf(const GameJournal& journal, int number) {
    const auto& draws = journal.game().draws;
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].number == number) return int(i) + 1;
    return 0;
}

}  // namespace

HistoryWindow::HistoryWindow(GameJournal* journal, QWidget* parent)
    : QWidget(parent, Qt::Window), m_journal(journal) {
    // Closing destroys the window, so the next opening builds a new one from the journal's current
    // state.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("抽選履歴"));
    search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("番号を検索"));
    // Six digits always fit an int, so a longer number cannot overflow in find().
    search->setMaxLength(6);
    answer = new QLabel(this);
    byNumber = new QPushButton(QStringLiteral("番号順"), this);
    byNumber->setCheckable(true);
    sorted = new QSortFilterProxyModel(this);
    // The proxy owns the model, and the window owns the proxy, so they go together.
    sorted->setSourceModel(new HistoryModel(journal, sorted));
    sorted->setSortRole(Qt::UserRole);
    table = new QTableView(this);
    table->setModel(sorted);
    table->setSortingEnabled(true);
    table->sortByColumn(HistoryModel::Position, Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(search);
    top->addWidget(byNumber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(answer);
    layout->addWidget(table);
    extras::closesLikeADialog(this, layout);
    // The layout has to be in place by now: tableWidth() reads its margins, and sizeHint() counts
    // its widgets.
    resize(std::max(sizeHint().width(), tableWidth(fitColumns())), 560);

    connect(search, &QLineEdit::textChanged, this, &HistoryWindow::find);
    connect(byNumber, &QPushButton::toggled, this, &HistoryWindow::sort);
    connect(sorted, &QAbstractItemModel::rowsInserted, this, &HistoryWindow::followTheEnd);
    // A typed number may be drawn or taken back while its answer is on show, so the search runs
    // again on each such change.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(sorted, change, this, &HistoryWindow::find);
    connect(sorted, &QAbstractItemModel::modelReset, this, &HistoryWindow::find);
}

// Each column as wide as its heading or its widest value, whichever is wider; the width of all.
int HistoryWindow::fitColumns() {
    const QFontMetrics metrics(table->font());
    const int padding = 16;
    // Sample texts in the order of the Column enum stand for the widest values, which saves
    // measuring thousands of rows. The colour column holds a swatch as wide as the table's icons.
    const int widest[HistoryModel::Columns] = {
        metrics.horizontalAdvance(QStringLiteral("9999")),
        metrics.horizontalAdvance(QStringLiteral("9999")), table->iconSize().width(),
        metrics.horizontalAdvance(QStringLiteral("00:00:00"))};
    QHeaderView* header = table->horizontalHeader();
    int total = 0;
    for (int column = 0; column < HistoryModel::Columns; ++column) {
        header->resizeSection(column,
                              std::max(header->sectionSizeHint(column), widest[column] + padding));
        total += header->sectionSize(column);
    }
    return total;
}

// The table with every column whole beside the vertical scroll bar, and the window's margins.
int HistoryWindow::tableWidth(int columns) const {
    const QMargins margins = layout()->contentsMargins();
    // The frame counts twice, for left and right. The scroll bar's width is set aside even while
    // none is shown, so its appearance does not cover the last column.
    return columns + 2 * table->frameWidth() +
           table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) +
           margins.left() + margins.right();
}

void HistoryWindow::find() {
    const QString typed = search->text().trimmed();
    bool ok = false;
    const int number = typed.toInt(&ok);
    if (typed.isEmpty()) {
        answer->clear();
    } else if (!ok || number < 1) {
        answer->setText(QStringLiteral("番号を数字で入力してください"));
    } else if (const int position = positionOf(*m_journal, number)) {
        answer->setText(QStringLiteral("%1 は抽選済み（%2 番目）").arg(number).arg(position));
        // The position counts from 1 in drawing order, while the table may be sorted otherwise.
        // With draws 7, 3, 12, a search for 3 gives position 2 and source row 1, which the proxy
        // maps to row 0 when sorted by number.
        const QModelIndex row =
            sorted->mapFromSource(sorted->sourceModel()->index(position - 1, 0));
        table->selectRow(row.row());
        table->scrollTo(row);
    } else if (number > m_journal->face().max()) {
        answer->setText(QStringLiteral("%1 はこのゲームにありません（1〜%2）")
                            .arg(number)
                            .arg(m_journal->face().max()));
    } else {
        answer->setText(QStringLiteral("%1 はまだ").arg(number));
    }
}

void HistoryWindow::sort(bool numberOrder) {
    // Releasing the button comes here with false and brings back the drawing order.
    table->sortByColumn(numberOrder ? HistoryModel::Number : HistoryModel::Position,
                        Qt::AscendingOrder);
}

// In drawing order the newest number comes in at the bottom, where the eye follows it.
void HistoryWindow::followTheEnd() {
    // With a search typed in, scrolling down would carry the found row out of sight.
    if (!byNumber->isChecked() && search->text().isEmpty()) table->scrollToBottom();
}

}  // namespace journal
