#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "platform/services.h"

namespace {

// Centres box over the window, but wholly on the window's screen.
void placeOver(QWidget* box, const QWidget* window) {
    box->adjustSize();
    QRect place = box->rect();
    place.moveCenter(window->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width())));
        place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height())));
    }
    box->move(place.topLeft());
}

}  // namespace

void QtDialogs::message(const QString& text, std::function<void()> afterwards) {
    // The box belongs to no window, so it outlives the one it was asked from (the settings window
    // closes right after a save that failed); it only appears over it.
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Korimbo"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    if (const QWidget* over = QApplication::activeWindow()) placeOver(box, over);
    QObject::connect(box, &QMessageBox::finished, box, [afterwards = std::move(afterwards)] {
        if (afterwards) afterwards();
    });
    box->show();
}

bool QtDialogs::chooseColor(const QString& prompt, QColor& colour) {
    const QColor chosen = QColorDialog::getColor(colour, QApplication::activeWindow(), prompt);
    if (!chosen.isValid()) return false;
    colour = chosen;
    return true;
}

QString QtDialogs::openFile(const QString& folder) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), {}, folder);
}

QStringList QtDialogs::fontNames() {
    return QFontDatabase::families();
}

bool QtDialogs::askNumber(const QString& prompt, int low, int high, int& value) {
    bool ok = false;
    const int chosen = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("Korimbo"),
                                            prompt, value, low, high, 1, &ok);
    if (ok) value = chosen;
    return ok;
}

QString QtDialogs::saveFile(const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), suggested, filter);
}

Dialogs& dialogs() {
    return *services().dialogs;
}
