#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The brushed metal of the window's look for an area of the given height, one pixel wide: each
// row of the area is one shade.
QImage brushedMetalColumn(int height);

// The area that holds the game layout: brushed metal, or a plain colour when one is in use.
class GameArea : public QWidget {
    Q_OBJECT
public:
    // Every pixel is painted, so nothing behind the area is painted first.
    explicit GameArea(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setColour(bool used, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Drawn once per size: every streak drawn at every repaint makes each spin tick far too slow.
    const QImage& metal();
    // The area's size, but never more than the largest screen's.
    QSize metalSize() const;

    QImage m_metal;
    bool m_used = false;
    QColor m_colour = Qt::white;
};
