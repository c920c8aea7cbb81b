#include "cards/seriespage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "cards/cards.h"

namespace cards {

namespace {

const QString kNoSeries = QStringLiteral("（最初にカードを印刷するときに作られます）");

}  // namespace

QWidget* makeSeriesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    auto* field = new QLineEdit(series(), page);
    field->setObjectName(QStringLiteral("series"));
    field->setPlaceholderText(kNoSeries);
    field->setMaxLength(64);
    form->addRow(QStringLiteral("シリーズ番号"), field);
    layout->addLayout(form);
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("seriesNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();

    const auto explain = [note](const QString& text) { note->setText(text); };
    explain(QStringLiteral("シリーズ番号を変えると、同じカード番号でも別のカードになります。"));
    QObject::connect(field, &QLineEdit::editingFinished, page, [field, explain] {
        if (field->text().trimmed() == series()) return;
        if (!setSeries(field->text())) {
            explain(QStringLiteral("シリーズ番号は英字と数字 1〜16 文字です。変更していません。"));
            field->setText(series());
            return;
        }
        field->setText(series());
        explain(
            QStringLiteral(
                "シリーズ番号を %1 にしました。これから印刷・確認するカードはこの番号のものです。")
                .arg(series()));
    });
    return page;
}

}  // namespace cards
