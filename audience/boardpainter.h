#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTransform>
#include <functional>
#include <vector>

#include "audience/discstamps.h"
#include "game/views.h"

class QPainter;

// What the board shows: the background picture, the discs of the draws and, over them, the
// number check.
namespace audience {

using BoardContent = game::Board;

// Draws the board at the scale of a transform from the board's own pixels to the target's, and
// keeps that drawing until the board changes or the scale does.
class BoardPainter {
public:
    // The board changed: the next paint draws it anew.
    void invalidate() { m_layer = QImage(); }
    // The board is read only when its drawing must be made anew.
    void paint(QPainter& painter, const QTransform& toTarget, const QSize& size,
               const std::function<BoardContent()>& read);

private:
    void drawLayer(const QTransform& toTarget, const QRect& at, qreal ratio,
                   const BoardContent& content);

    const QImage& backdrop(const BoardContent& content, const QSize& pixels);
    void drawDiscs(QPainter& layer, const BoardContent& board,
                   const std::vector<BoardContent::Disc>& discs);

    QImage m_layer;
    QTransform m_layerFor;
    QRect m_layerAt;
    QImage m_backdrop;
    qint64 m_backdropOf = 0;
    QSize m_backdropSize;
    DiscStamps m_stamps;
};

}  // namespace audience
