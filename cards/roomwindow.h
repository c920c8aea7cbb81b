#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;

namespace cards {

class Room;

// ゲーム → 会場のリーチとビンゴ (Ctrl+R), for the host: the room's counts, the cards at ビンゴ by
// number with the draw that completed each (the winners confirmed marked), and the number still
// in the drum that would complete the most. It follows the room while it is open.
class RoomWindow : public QWidget {
    Q_OBJECT
public:
    RoomWindow(Room& room, QWidget* parent);
    // The window of the room, opened or brought to the front.
    static RoomWindow* open(Room& room, QWidget* parent);

    QLabel* counts() const { return m_counts; }
    QListWidget* bingos() const { return m_bingos; }
    QLabel* next() const { return m_next; }
    QLabel* note() const { return m_note; }

private:
    void refresh();

    Room& m_room;
    QLabel* m_counts;
    QListWidget* m_bingos;
    QLabel* m_next;
    QLabel* m_note;
    QStringList m_rows;
};

}  // namespace cards
