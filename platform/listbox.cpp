/*
 * Shows a flat table of text rows in a tree view and reports which row is chosen. Listbox passes
 * row and cell work to ListModel, which holds the strings and tells the view of each change. The
 * chosen row is not stored but read from the selection model by listIndex(); m_reported holds the
 * value last announced, against which selectionMoved() compares. Column widths are kept as the
 * text they were given in and worked out again at every resize.
 */
#include "platform/listbox.h"

#include <QAbstractTableModel>
#include <QHeaderView>

// The rows live in a plain vector, so hidden lists of thousands of rows stay cheap to read.
class ListModel final : public QAbstractTableModel {
public:
    explicit ListModel(int columns, QObject* parent)
        : QAbstractTableModel(parent), m_columns(columns) {
        m_alignment.resize(columns, Qt::AlignLeft | Qt::AlignVCenter);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Rows have no children. Without this test the tree view would find the whole table again
        // under each row.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_columns;
    }

    // Takes the text through cell(), which gives an empty string for a place outside the table.
    // Roles not handled here return nothing, which leaves them to the view's defaults.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return cell(index.row(), index.column());
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_alignment[index.column()]);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section >= m_heading.size()) return {};
        if (role == Qt::DisplayRole) return m_heading.at(section);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_alignment[section]);
        return {};
    }

    QString cell(int row, int column) const {
        if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= m_columns) return {};
        return m_rows[row][column];
    }

    // A place outside the table is ignored without a signal.
    void setCell(int row, int column, const QString& text) {
        if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= m_columns) return;
        m_rows[row][column] = text;
        emit dataChanged(index(row, column), index(row, column));
    }

    void addRow(const QString& first) {
        const int row = int(m_rows.size());
        // The begin and end calls must enclose the change to m_rows, so that the view and the
        // selection can adjust their row numbers.
        beginInsertRows({}, row, row);
        QStringList cells;
        for (int c = 0; c < m_columns; ++c) cells << QString();
        // Needs at least one column; the others start empty.
        cells[0] = first;
        m_rows.push_back(cells);
        endInsertRows();
    }

    void removeRow(int row) {
        if (row < 0 || row >= int(m_rows.size())) return;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }

    void clear() {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    void setHeading(const QStringList& titles) {
        m_heading = titles;
        // Covers every column, so titles that a shorter list leaves out are redrawn as blank.
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    }

    void setAlignment(int column, Qt::Alignment alignment) {
        if (column < 0 || column >= m_columns) return;
        // Callers give only the horizontal part; vertical centring is added here.
        m_alignment[column] = alignment | Qt::AlignVCenter;
        // With no rows there is no last index to name.
        if (!m_rows.empty())
            emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column));
    }

    const std::vector<QStringList>& rows() const { return m_rows; }

private:
    int m_columns;
    std::vector<QStringList> m_rows;
    QStringList m_heading;
    std::vector<Qt::Alignment> m_alignment;
};

Listbox::Listbox(int columns, QWidget* parent)
    : QTreeView(parent), m_model(new ListModel(columns, this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    // Lets the view measure one row instead of each, which matters with thousands of them.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderHidden(true);
    // Left on, the stretching would override the width worked out for the last column.
    header()->setStretchLastSection(false);
    // A click and an arrow key move the current row and the selection in either order: the
    // change comes once both agree on a new row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Listbox::selectionMoved);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Listbox::selectionMoved);
}

void Listbox::addRow(const QString& first) {
    m_model->addRow(first);
    // Set to the new row's index: 0 after the first row goes into an empty list.
    m_lastIndex = m_model->rowCount() - 1;
}

void Listbox::removeRow(int row) {
    m_model->removeRow(row);
}

void Listbox::deleteAllRows() {
    m_model->clear();
    m_lastIndex = -1;
}

int Listbox::rowCount() const {
    return m_model->rowCount();
}

QString Listbox::cell(int row, int column) const {
    return m_model->cell(row, column);
}

void Listbox::setCell(int row, int column, const QString& text) {
    m_model->setCell(row, column, text);
}

// Returns a copy, so the caller can change the list while going through it.
std::vector<QStringList> Listbox::rows() const {
    return m_model->rows();
}

// The current row counts only while it is also selected; otherwise the answer is -1, as for an
// empty list.
int Listbox::listIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() && selectionModel()->isRowSelected(current.row()) ? current.row() : -1;
}

void Listbox::setListIndex(int row) {
    // Setting the row raises one change, also when the selection stays as it was.
    m_settingIndex = true;
    // A row outside the list, -1 included, clears the choice.
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        selectionModel()->setCurrentIndex(
            m_model->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_settingIndex = false;
    // Recorded before the signal, so a slot that moves the row is compared with the new value.
    m_reported = listIndex();
    emit change();
}

void Listbox::selectionMoved() {
    // Signals that leave listIndex() at the value already reported are dropped.
    if (m_settingIndex || listIndex() == m_reported) return;
    m_reported = listIndex();
    emit change();
}

void Listbox::setHeading(const QStringList& titles) {
    m_model->setHeading(titles);
    // An empty list of titles hides the header again.
    setHeaderHidden(titles.isEmpty());
}

void Listbox::setColumnWidths(const QString& widths) {
    m_widths = widths;
    applyColumnWidths();
}

void Listbox::setColumnAlignment(int column, Qt::Alignment alignment) {
    m_model->setAlignment(column, alignment);
}

void Listbox::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The base class runs first; the viewport's width then sets the share of the \"*\" column.
    applyColumnWidths();
}

void Listbox::applyColumnWidths() {
    // An empty text leaves the widths as they are.
    if (m_widths.isEmpty()) return;
    const QStringList parts = m_widths.split(',');
    int fixed = 0;
    for (const QString& part : parts)
        if (part.trimmed() != "*") fixed += part.trimmed().toInt();
    // For \"60,*,0\" in a viewport 200 wide, fixed is 60 and the \"*\" column gets 140. When the
    // fixed columns need more than there is, the rest is 0, not negative.
    const int rest = std::max(0, viewport()->width() - fixed);
    for (int c = 0; c < parts.size() && c < m_model->columnCount(); ++c) {
        const QString part = parts[c].trimmed();
        const int width = part == "*" ? rest : part.toInt();
        // Width 0 hides a column, and so does text that is not a number, since toInt() gives 0. A
        // \"*\" column squeezed to nothing returns once a resize leaves it room.
        setColumnHidden(c, width == 0);
        if (width > 0) setColumnWidth(c, width);
    }
}
