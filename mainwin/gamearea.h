#pragma once

#include <QColor>
#include <QWidget>

// The area that holds the game layout: brushed metal, or a plain colour when one is in use.
class GameArea : public QWidget {
    Q_OBJECT
public:
    explicit GameArea(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColour(bool used, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_used = false;
    QColor m_colour = Qt::white;
};
