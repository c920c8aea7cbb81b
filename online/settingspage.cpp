/*
 * Builds the tab for online publishing. Its switches and fields start from the stored settings and
 * write back to them; they do not call the service, which listens for changed settings itself. The
 * publishing password is the exception: its button goes straight to the service, which asks for it
 * in a dialog. In return the status label follows the signals of the publisher and the service.
 */
#include "online/settingspage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "extras/extrasettings.h"
#include "online/eventcode.h"
#include "online/pagewriter.h"
#include "online/service.h"
#include "online/setup.h"
#include "platform/dialogs.h"

namespace online {

namespace {

QCheckBox* addSwitch(QVBoxLayout* layout, const QString& text, const QString& key) {
    auto* box = new QCheckBox(text);
    // The name is the key without its first part: "online/code" would give "code". addField names
    // its fields the same way.
    box->setObjectName(key.section(QLatin1Char('/'), 1));
    // Set before the connection is made, so showing the stored value does not store it again.
    box->setChecked(extras::flag(key, false));
    QObject::connect(box, &QCheckBox::toggled, [key](bool on) { extras::store(key, on); });
    layout->addWidget(box);
    return box;
}

QLineEdit* addField(QFormLayout* form, const QString& label, const QString& key,
                    const QString& example = {}) {
    auto* field = new QLineEdit(extras::text(key));
    field->setObjectName(key.section(QLatin1Char('/'), 1));
    field->setPlaceholderText(example);
    // This signal also comes when the field merely loses focus. Comparing first avoids storing an
    // unchanged value, which for the broker or the user would make the service drop its link and
    // connect anew. Spaces around the text do not count as a change.
    QObject::connect(field, &QLineEdit::editingFinished, [field, key] {
        if (field->text().trimmed() != extras::text(key).trimmed())
            extras::store(key, field->text().trimmed());
    });
    form->addRow(label, field);
    return field;
}

QWidget* topicRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // "/#" is MQTT's wildcard for a topic and everything below it, which takes in all the
    // sub-topics of the game. The text can be selected for copying.
    auto* topic = new QLabel(topicOf(eventCode()) + QStringLiteral("/#"));
    topic->setObjectName(QStringLiteral("topic"));
    topic->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* renew = new QPushButton(QStringLiteral("イベントコードを変える..."));
    layout->addWidget(topic, 1);
    layout->addWidget(renew);
    QObject::connect(renew, &QPushButton::clicked, topic, [topic] {
        dialogs().ask(QStringLiteral("イベントコードを変えると、書き出したページとQRコードはこの"
                                     "ゲームを見られなくなります。ページを書き出し直してください。"
                                     "\n\n変えますか？"),
                      {QStringLiteral("変える"), QStringLiteral("やめる")}, 1, [topic](int answer) {
                          // Answer 0 is the first button, 「変える」; any other answer keeps the code.
                          // The label is set from the code that renewEventCode returns, so it
                          // shows the new topic at once.
                          if (answer == 0)
                              topic->setText(topicOf(renewEventCode()) + QStringLiteral("/#"));
                      });
    });
    return row;
}

}  // namespace

// The page comes back without a parent, so the caller has to place or own it. The layouts and
// widgets added here end up belonging to it.
QWidget* makeSettingsPage(Service* service) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    addSwitch(layout,
              QStringLiteral("オンラインで配信する（MQTT ブローカーを通して、どこからでも）"),
              key::on);

    auto* form = new QFormLayout;
    addField(form, QStringLiteral("ブローカー（Korimbo 用）"), key::broker,
             QStringLiteral("mqtts://broker.example.com:8883"));
    addField(form, QStringLiteral("配信用のユーザー"), key::user);
    // A button and not a field, because a field would write the password into the settings; this
    // one goes to the keyring or stays in memory.
    auto* password = new QPushButton(QStringLiteral("配信用のパスワードを入れる..."));
    password->setObjectName(QStringLiteral("password"));
    form->addRow(QString(), password);
    // A page in a browser reaches the broker through WebSockets, hence an address of its own. This
    // address and the page's user and password are built into the written file: changing them
    // leaves the running link alone, and takes effect for guests only with a newly written page.
    addField(form, QStringLiteral("ブローカー（ページ用 WebSocket）"), key::socket,
             QStringLiteral("wss://broker.example.com:8081"));
    addField(form, QStringLiteral("ページの読み取り専用ユーザー"), key::pageUser);
    addField(form, QStringLiteral("そのパスワード（公開されます）"), key::pagePassword);
    addField(form, QStringLiteral("ページを置くアドレス"), key::pageUrl,
             QStringLiteral("https://example.com/bingo-online.html"));
    form->addRow(QStringLiteral("トピック"), topicRow());
    layout->addLayout(form);

    auto* status = new QLabel;
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status);
    auto* write = new QPushButton(QStringLiteral("オンライン用ページを書き出す..."));
    write->setObjectName(QStringLiteral("write"));
    layout->addWidget(write, 0, Qt::AlignLeft);
    addSwitch(layout, QStringLiteral("観客用画面にオンライン用のQRコードを出す"), key::onAudience);
    layout->addStretch();

    // The note about where the password is kept goes on a second line below the status, and
    // without a note there is no empty line.
    const auto showStatus = [service, status] {
        const QString note = service->passwordNote();
        status->setText(service->publisher().statusText() +
                        (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
    };
    // Either half of the text can change alone, so both signals rebuild the whole. The label is
    // the receiver, so the connections end with it.
    QObject::connect(&service->publisher(), &Publisher::statusChanged, status, showStatus);
    QObject::connect(service, &Service::passwordNoteChanged, status, showStatus);
    QObject::connect(password, &QPushButton::clicked, service,
                     [service] { service->askPassword(); });
    QObject::connect(write, &QPushButton::clicked, [] { writeOnlinePage(); });
    // The signals tell only of later changes, so the present status is filled in once by hand.
    showStatus();
    return page;
}

}  // namespace online
