#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTransform>
#include <vector>

#include "audience/discstamps.h"

class MainWin;
class QPainter;

// What the board shows: the background picture, the discs of the draws and, over them, the
// number check.
namespace audience {

struct BoardContent {
    QImage backdrop;
    QSize size;
    QString font;
    int textSize = 1;
    int columns = 6;
    struct Disc {
        QString number;
        QColor fill;
    };
    std::vector<Disc> discs;
    std::vector<Disc> checked;
};

// The board as the main window draws it: the discs from the draw history, the number check from
// the drawn marks.
BoardContent boardContent(const MainWin& window, bool numberCheckShown);

// Draws the board at the scale of a transform from the board's own pixels to the target's, and
// keeps that drawing until the board changes or the scale does.
class BoardPainter {
public:
    // The board changed: the next paint draws it anew.
    void invalidate() { m_layer = QImage(); }
    void paint(QPainter& painter, const QTransform& toTarget, const MainWin& window,
               bool numberCheckShown);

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
