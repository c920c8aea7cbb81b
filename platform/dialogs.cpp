#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/services.h"

void QtDialogs::message(const QString& text, std::function<void()> afterwards) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Korimbo"), text,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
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

QString QtDialogs::openFile() {
    return QFileDialog::getOpenFileName(QApplication::activeWindow());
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
