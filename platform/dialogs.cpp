/*
 * Shows the program's messages, questions and choosers with Qt's widgets. message, notice and ask
 * build a box that deletes itself on closing, place it through showOver and return at once, with
 * the outcome arriving through the finished signal. The colour, file and number choosers instead
 * run their own event loop and return only when closed, so timers and other events can run inside
 * those calls.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/services.h"

namespace {

// Centres box over the window, but wholly on the window's screen.
void placeOver(QWidget* box, const QWidget* window) {
    // The box has not been shown yet, so its size is settled here before the centring uses it.
    box->adjustSize();
    QRect place = box->rect();
    place.moveCenter(window->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919, a box 400 wide aimed at 1700 goes to 1919 - 400 = 1519. The
        // outer max makes the left and top edges win when the box is larger than the screen.
        place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width())));
        place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height())));
    }
    box->move(place.topLeft());
}

// The box belongs to no window, so it outlives the one it was asked from (the settings window
// closes right after a save that failed); it only appears over it.
QMessageBox* modalBox(const QString& text, QMessageBox::StandardButtons buttons) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Korimbo"), text, buttons);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// A window that belongs to another (a tool window of the game) stands for its owner.
const QWidget* ownerOf(const QWidget* window) {
    while (window && window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

}  // namespace

void QtDialogs::showOver(QMessageBox* box) const {
    // A box in front (an earlier message) stands for nothing of the game's.
    const QWidget* active = QApplication::activeWindow();
    // The window in front may be null here, and then the home window is used. m_home is a
    // QPointer, so a destroyed home gives null and the box is left where Qt puts it.
    if (qobject_cast<const QMessageBox*>(active)) active = nullptr;
    if (const QWidget* over = active ? ownerOf(active) : m_home.data()) placeOver(box, over);
    box->show();
}

void QtDialogs::message(const QString& text, std::function<void()> afterwards) {
    auto* box = modalBox(text, QMessageBox::Ok);
    // The box is the connection's context and finished comes however it is closed, so the
    // callback, which may be empty, runs before the box is deleted.
    QObject::connect(box, &QMessageBox::finished, box, [afterwards = std::move(afterwards)] {
        if (afterwards) afterwards();
    });
    showOver(box);
}

void QtDialogs::notice(const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Korimbo"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Showing the box would otherwise take the keyboard from the window in use.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    showOver(box);
}

void QtDialogs::ask(const QString& text, const QStringList& answers, int defaultAnswer,
                    std::function<void(int)> answered) {
    auto* box = modalBox(text, QMessageBox::NoButton);
    QList<QAbstractButton*> buttons;
    // buttons.size() is the index of the answer being added: with three answers, index 2 gets
    // RejectRole and the two before it AcceptRole.
    for (const QString& answer : answers)
        buttons << box->addButton(answer, buttons.size() == answers.size() - 1
                                              ? QMessageBox::RejectRole
                                              : QMessageBox::AcceptRole);
    // An index out of range, such as -1, leaves the choice of default button to Qt.
    if (defaultAnswer >= 0 && defaultAnswer < buttons.size())
        box->setDefaultButton(static_cast<QPushButton*>(buttons[defaultAnswer]));
    if (!buttons.isEmpty()) box->setEscapeButton(buttons.last());
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, buttons, answered = std::move(answered)] {
                         // The position in buttons is the answer's index. A clicked button that is
                         // not among them counts as the last answer; with no answers at all the
                         // callback gets -1.
                         const int chosen = int(buttons.indexOf(box->clickedButton()));
                         if (answered) answered(chosen < 0 ? int(buttons.size()) - 1 : chosen);
                     });
    showOver(box);
}

bool QtDialogs::chooseColor(const QString& prompt, QColor& colour) {
    // Cancelling gives an invalid colour, and the caller's colour then stays as it was.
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
    // value is also the number first offered, and it is replaced only after OK.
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
