#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A filled ellipse that also holds other controls.
class Oval : public QWidget {
    Q_OBJECT
public:
    explicit Oval(QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The highlight does not follow the fill colour, so it is drawn once per size and pixel ratio:
    // filling its gradient at every repaint is too slow for the ticks of a spin.
    const QImage& shine();

    QColor m_fill = Qt::black;
    QImage m_shine;
};

// A filled rectangle that reports presses.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);

signals:
    void mouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_fill = Qt::white;
};

// A small pair of up and down arrows.
class LittleArrows : public QWidget {
    Q_OBJECT
public:
    explicit LittleArrows(QWidget* parent = nullptr);

signals:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_up;
    QWidget* m_down;
};
