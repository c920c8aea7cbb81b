#include "guests/settingspage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "extras/extrasettings.h"
#include "guests/accesscode.h"
#include "guests/qrcode.h"
#include "guests/service.h"
#include "platform/firewall.h"

namespace guests {

namespace {

QString statusText(const GuestService& service) {
    if (!service.isOn()) return QStringLiteral("オフです。ポートは開いていません。");
    if (!service.problem().isEmpty()) return service.problem();
    if (service.localUrl().isEmpty() && service.url().isEmpty())
        return QStringLiteral("開始しています...");
    if (service.url().isEmpty())
        return QStringLiteral(
                   "このパソコンは会場のネットワークにつながっていません。つなぐと、ここに"
                   "参加者用のアドレスが出ます。\nこのパソコンの中だけで開けるアドレス: ") +
               service.localUrl();
    return QStringLiteral(
               "参加者は同じネットワークにつないだスマートフォンで、このQRコードを読むか"
               "次のアドレスを開きます:\n") +
           service.urls().join('\n');
}

void showStatus(const GuestService& service, QLabel* text, QLabel* code) {
    text->setText(statusText(service));
    const QImage image = service.url().isEmpty() ? QImage() : qrCode(service.url(), 4);
    code->setPixmap(QPixmap::fromImage(image));
    code->setVisible(!image.isNull());
}

}  // namespace

QWidget* makeSettingsPage(GuestService* service) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* on =
        new QCheckBox(QStringLiteral("参加者用ページを開く（会場のネットワークの中だけ）"), page);
    on->setChecked(extras::flag(QStringLiteral("guests/on"), false));
    layout->addWidget(on);

    auto* form = new QFormLayout;
    auto* port = new QSpinBox(page);
    port->setRange(1024, 65535);
    port->setValue(extras::number(QStringLiteral("guests/port"), 1024, 65535, 8760));
    form->addRow(QStringLiteral("ポート"), port);
    layout->addLayout(form);

    auto* text = new QLabel(page);
    text->setObjectName(QStringLiteral("address"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* code = new QLabel(page);
    code->setObjectName(QStringLiteral("qr"));
    layout->addWidget(code, 0, Qt::AlignHCenter);
    auto* renew = new QPushButton(QStringLiteral("アクセスコードを変える"), page);
    layout->addWidget(renew, 0, Qt::AlignLeft);
    if (const QString notice = firewallNotice(); !notice.isEmpty()) {
        auto* firewall = new QLabel(notice, page);
        firewall->setObjectName(QStringLiteral("firewall"));
        firewall->setWordWrap(true);
        layout->addWidget(firewall);
    }
    layout->addStretch();

    QObject::connect(on, &QCheckBox::toggled,
                     [](bool checked) { extras::store(QStringLiteral("guests/on"), checked); });
    QObject::connect(port, &QSpinBox::editingFinished,
                     [port] { extras::store(QStringLiteral("guests/port"), port->value()); });
    QObject::connect(renew, &QPushButton::clicked, [] { renewAccessCode(); });
    QObject::connect(service, &GuestService::statusChanged, page,
                     [service, text, code] { showStatus(*service, text, code); });
    showStatus(*service, text, code);
    return page;
}

}  // namespace guests
