#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// ゲーム → 申告一覧...: the phones' claims in order of arrival, each checked against the numbers
// out, and the host's answers. It follows the claims and the draw while it is open.
namespace guests {

class HostClaims;

class ClaimsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClaimsWindow(HostClaims& claims);
    // The main window's claims list, opened or brought to the front.
    static ClaimsWindow* open(HostClaims& claims);

    QTreeWidget* list() const { return m_list; }

private:
    void refresh();
    void followSelection();
    int selectedOrder() const;
    // The first claim not answered yet, or the first of all.
    QTreeWidgetItem* firstOpen() const;

    HostClaims& m_claims;
    QTreeWidget* m_list;
    QLabel* m_note;
    QLabel* m_dealNotes;
    QPushButton* m_show;
    QPushButton* m_win;
    QPushButton* m_refuse;
};

}  // namespace guests
