/*
 * Builds the settings page for the guests' server and keeps its status current. The widgets only
 * store settings; the service hears of them through the settings' own change signal and answers
 * with statusChanged, which redraws the status text and the QR code. So the page does not start or
 * stop the server itself.
 */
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
#include "platform/dialogs.h"
#include "platform/firewall.h"

namespace guests {

namespace {

// Where guests open the page, or why they cannot yet.
QString whereText(const GuestService& service) {
    // statusText() comes here only when at least one address is open; without one for phones, that
    // is the loopback address.
    if (service.url().isEmpty())
        return QStringLiteral(
                   "このパソコンは会場のネットワークにつながっていません。\n"
                   "つなぐと、ここに参加者用のアドレスが出ます。\n"
                   "このパソコンの中だけで開けるアドレス：") +
               service.localUrl();
    return QStringLiteral(
               "参加者は同じネットワークにつないだスマートフォンで、\n"
               "このQRコードを読むか次のアドレスを開きます：\n") +
           service.urls().join('\n');
}

// The order of the cases matters: off, then nothing listened on (still starting, or failed), then
// open. If the port opened on one address and not on another, the problem stands above the address
// that works.
QString statusText(const GuestService& service) {
    if (!service.isOn()) return QStringLiteral("オフです。ポートは開いていません。");
    const QString problem = service.problem();
    if (service.localUrl().isEmpty() && service.url().isEmpty())
        return problem.isEmpty() ? QStringLiteral("開始しています...") : problem;
    return problem.isEmpty() ? whereText(service) : problem + "\n\n" + whereText(service);
}

void showStatus(const GuestService& service, QLabel* text, QLabel* code) {
    text->setText(statusText(service));
    const QImage image = service.url().isEmpty() ? QImage() : qrCode(service.url(), 4);
    code->setPixmap(QPixmap::fromImage(image));
    // Without an address for phones the image is null, and the label is hidden.
    code->setVisible(!image.isNull());
}

void askToRenew() {
    // A sentence a line, so that no line breaks inside a word.
    dialogs().ask(QStringLiteral("アクセスコードを変えると、"
                                 "いま開いている参加者のページは動かなくなります。\n"
                                 "参加者には新しいQRコードかアドレスで開き直してもらいます。\n"
                                 "変えますか？"),
                  {QStringLiteral("変える"), QStringLiteral("やめる")}, 1, [](int answer) {
                      // The answer is the button's index: 0 is 変える, and any other leaves the code
                      // as it is.
                      if (answer == 0) renewAccessCode();
                  });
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
    // The same bounds and default as in GuestService::apply(); if they differed, the page could
    // show a port other than the one used.
    port->setValue(extras::number(QStringLiteral("guests/port"), 1024, 65535, 8760));
    form->addRow(QStringLiteral("ポート"), port);
    layout->addLayout(form);
    auto* duringGame = new QCheckBox(QStringLiteral("QRコードをゲーム中も観客用画面に出す"), page);
    duringGame->setChecked(extras::flag(QStringLiteral("guests/codeDuringGame"), false));
    QObject::connect(duringGame, &QCheckBox::toggled, [](bool checked) {
        extras::store(QStringLiteral("guests/codeDuringGame"), checked);
    });
    layout->addWidget(duringGame);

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
    // Asked once, while the page is built; an empty notice adds no label.
    if (const QString notice = firewallNotice(); !notice.isEmpty()) {
        auto* firewall = new QLabel(notice, page);
        firewall->setObjectName(QStringLiteral("firewall"));
        firewall->setWordWrap(true);
        layout->addWidget(firewall);
    }
    layout->addStretch();

    // Connected after the stored value was set, so opening the page stores nothing.
    QObject::connect(on, &QCheckBox::toggled,
                     [](bool checked) { extras::store(QStringLiteral("guests/on"), checked); });
    // Waits for Enter or the loss of focus. Storing at each keystroke would restart the server on
    // the way: typing 50123 passes 5012, itself a valid port.
    QObject::connect(port, &QSpinBox::editingFinished,
                     [port] { extras::store(QStringLiteral("guests/port"), port->value()); });
    QObject::connect(renew, &QPushButton::clicked, askToRenew);
    // With page as the context, the connection ends when the page is destroyed, so the labels are
    // not used after that.
    QObject::connect(service, &GuestService::statusChanged, page,
                     [service, text, code] { showStatus(*service, text, code); });
    // The signal tells only of later changes, so the first status is drawn here.
    showStatus(*service, text, code);
    return page;
}

}  // namespace guests
