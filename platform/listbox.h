#pragma once

#include <QStringList>
#include <QTreeView>
#include <vector>

class ListModel;

// Rows of text cells. Hidden lists (the draw history, the prize catalogue) are the same class.
class Listbox : public QTreeView {
    Q_OBJECT
public:
    Listbox(int columns, QWidget* parent = nullptr);

    void addRow(const QString& first);
    void removeRow(int row);
    void deleteAllRows();
    int rowCount() const;
    // Index of the row added last, -1 when there is none.
    int lastIndex() const { return m_lastIndex; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    std::vector<QStringList> rows() const;

    // Selected row, -1 for none; setting it raises change().
    int listIndex() const;
    void setListIndex(int row);

    void setHeading(const QStringList& titles);
    // Widths such as "*,30,0": "*" takes what the others leave, 0 hides the column.
    void setColumnWidths(const QString& widths);
    void setColumnAlignment(int column, Qt::Alignment alignment);

signals:
    void change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectionMoved();
    void applyColumnWidths();

    ListModel* m_model;
    QString m_widths;
    int m_lastIndex = -1;
    bool m_settingIndex = false;
    // The selected row the last change told of.
    int m_reported = -1;
};
