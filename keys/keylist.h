#pragma once

#include <QWidget>

// The list of keys laid over a game window, until the next key.
class KeyList : public QWidget {
    Q_OBJECT
public:
    explicit KeyList(QWidget* window);
    // Covers the window and comes to the top.
    void showOver();

protected:
    void paintEvent(QPaintEvent* event) override;
};
