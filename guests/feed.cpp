#include "guests/feed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/shapes.h"
#include "platform/statictext.h"

namespace guests {

namespace {

QJsonObject ball(const MainWin& w) {
    return {{"text", w.no->isHidden() ? QString() : w.no->text()},
            {"colour", w.back->fillColor().name()},
            {"state", gameState(w)}};
}

QJsonArray drawn(const MainWin& w) {
    QJsonArray numbers;
    for (int row = 0; row < w.clist->rowCount(); ++row) {
        const QColor colour(w.clist->cell(row, 1).toInt(), w.clist->cell(row, 2).toInt(),
                            w.clist->cell(row, 3).toInt());
        numbers.append(QJsonArray{w.clist->cell(row, 0).toInt(), colour.name()});
    }
    return numbers;
}

}  // namespace

QString gameState(const MainWin& w) {
    if (w.sTimer.mode() != Timer::Off) return QStringLiteral("spinning");
    if (w.findtimer.mode() != Timer::Off) return QStringLiteral("prize");
    if (w.startBtn->text() == caption::gameStart) return QStringLiteral("waiting");
    if (w.max > 0 && w.clist->rowCount() >= w.max) return QStringLiteral("finished");
    return QStringLiteral("playing");
}

QByteArray ballJson(const MainWin& w) {
    return QJsonDocument(ball(w)).toJson(QJsonDocument::Compact);
}

QByteArray stateJson(const MainWin& w, const LastPrize* prize, const QString& series) {
    const QJsonValue won =
        prize ? QJsonValue(QJsonObject{{"name", prize->name}, {"left", prize->left}})
              : QJsonValue();
    const QJsonObject state{{"max", w.max},          {"drawn", drawn(w)}, {"prize", won},
                            {"state", gameState(w)}, {"cards", series},   {"ball", ball(w)}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

}  // namespace guests
