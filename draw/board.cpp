#include <algorithm>

#include "mainwin/boardgeometry.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/text.h"

namespace {

// Walks the board's cells left to right, row by row, drawing a disc with its number centred.
class BoardPen {
public:
    BoardPen(Graphics& g, int columns, int canvasHeight)
        : m_g(g), m_columns(columns), m_height(canvasHeight) {}

    // The cells only move down, so once one lies wholly below the canvas no later one shows.
    bool belowCanvas() const { return board::cell(m_cell, m_columns).top() >= m_height; }

    // The cell advances only when a disc is drawn, so skipped numbers leave no gaps: with 3 and 7
    // drawn, kakuBtn_Action() fills cells 0 and 1.
    void draw(const QString& number, const QColor& fill) {
        drawDisc(board::cell(m_cell, m_columns), number, fill);
        ++m_cell;
    }

private:
    void drawDisc(const QRect& at, const QString& number, const QColor& fill) {
        const int diameter = at.width();
        const double w = m_g.textWidth(number);
        m_g.setForeColor(fill);
        m_g.fillOval(at.x(), at.y(), diameter, diameter);
        m_g.setForeColor(QColor(255, 255, 255));
        const double half = diameter / 2.0;
        // Half the text width is taken off the disc's middle, and the text is set a third of its
        // height below the middle.
        m_g.drawEdgedString(number, int(at.x() + half - w / 2.0),
                            int(at.y() + half + m_g.textHeight() / 3.0), board::kDigitEdge);
        m_g.drawOval(at.x(), at.y(), diameter, diameter);
    }

    Graphics& m_g;
    int m_columns;
    int m_height;
    int m_cell = 0;
};

}  // namespace

void MainWin::disp() {
    setNumberCheck(false);
    Graphics& g = result->graphics();
    textsizeSet();
    BoardPen pen(g, columns(), result->height());
    for (int i = 0; i < clist->rowCount() && !pen.belowCanvas(); ++i)
        pen.draw(clist->cell(i, 0), historyColour(i));
}

// Columns 1 to 3 hold red, green and blue as text; clamping keeps QColor valid, so 300 counts as
// 255.
QColor MainWin::historyColour(int row) const {
    return QColor(std::clamp(text::val(clist->cell(row, 1)), 0, 255),
                  std::clamp(text::val(clist->cell(row, 2)), 0, 255),
                  std::clamp(text::val(clist->cell(row, 3)), 0, 255));
}

void MainWin::kakuBtn_Action() {
    Graphics& g = result->graphics();
    textsizeSet();
    BoardPen pen(g, columns(), result->height());
    const int last = std::min(max, int(p.size()));
    for (int i = 0; i < last && !pen.belowCanvas(); ++i)
        if (p[i] == 1) pen.draw(text::str(i + 1), QColor(0, 0, 0));
    setNumberCheck(true);
}

void MainWin::setNumberCheck(bool shown) {
    if (m_numberCheck == shown) return;
    m_numberCheck = shown;
    emit numberCheckChanged(shown);
}

void MainWin::result_Paint() {
    disp();
}
