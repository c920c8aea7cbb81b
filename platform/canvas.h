#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/graphics.h"

// A widget with a backdrop picture and a drawing surface that lasts until the next repaint.
// A repaint (and a backdrop change) clears the surface and raises paint(). The surface has the
// screen's pixel ratio and is drawn on in the widget's own (logical) pixels.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    Graphics& graphics();
    const QImage& backdrop() const { return m_backdrop; }
    void setBackdrop(const QImage& picture);
    // Clears the surface and raises paint(): a repaint of the canvas.
    void refresh();
    // The surface as drawn so far, in device pixels.
    const QImage& surface();

signals:
    void paint();
    // The backdrop changed, the surface was cleared, or it is about to be drawn on.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the surface to the widget at its screen's pixel ratio; true when it was made anew
    // (and so cleared).
    bool fitSurface();

    QImage m_backdrop;
    QImage m_surface;
    std::unique_ptr<Graphics> m_graphics;
};
