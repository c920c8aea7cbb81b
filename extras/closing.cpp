#include "extras/closing.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace extras {

QPushButton* closesLikeADialog(QWidget* window, QBoxLayout* layout) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    auto* close = new QPushButton(QStringLiteral("閉じる"), window);
    // Enter in a field of the window belongs to the field, never to 閉じる.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    return close;
}

}  // namespace extras
