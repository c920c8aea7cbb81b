#include "cards/audiencecard.h"

#include <QPainter>

#include "audience/audience.h"
#include "cards/face.h"
#include "cards/verdict.h"

namespace cards {

namespace {

// The card takes most of the hall's height, on white paper over the dimmed game.
constexpr double kShare = 0.94;
constexpr double kPaperMargin = 0.03;

}  // namespace

void showOnAudience(MainWin* window, int number, const QString& series, const Card& card,
                    const Check& check) {
    if (!audience::openWindow(window)) return;
    const QString message = verdictOf(check, 0).headline;
    audience::showOverlay(window, [=](QPainter& painter, const QRectF& area) {
        painter.fillRect(area, QColor(0, 0, 0, 160));
        const double height = area.height() * kShare;
        QRectF paper(0, 0, height * kCardAspect, height);
        paper.moveCenter(area.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(paper, height * 0.02, height * 0.02);
        const double margin = height * kPaperMargin;
        paintCard(painter, paper.adjusted(margin, margin, -margin, -margin), card,
                  {number, series, message}, &check);
    });
}

}  // namespace cards
