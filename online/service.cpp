#include "online/service.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QLineEdit>

#include "cards/card.h"
#include "cards/columns.h"
#include "cards/room.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "online/eventcode.h"
#include "online/secret.h"

namespace online {

namespace {

// The settings that change where or as whom Korimbo publishes.
bool movesTheLink(const QString& changed) {
    // The event code counts too, because goOnline builds the topic from it.
    return changed == key::on || changed == key::broker || changed == key::user ||
           changed == QStringLiteral("online/code");
}

}  // namespace

Service::Service(game::Game& game)
    : QObject(&game), m_game(game), m_publisher(new Publisher(game, this)) {
    // Several settings stored in one go restart the same timer, so they lead to one apply when the
    // event loop runs again.
    m_apply.setSingleShot(true);
    m_apply.setInterval(0);
    connect(&m_apply, &QTimer::timeout, this, &Service::apply);
    connect(&extras::notifier(), &extras::Notifier::changed, this, [this](const QString& changed) {
        if (movesTheLink(changed)) applySoon();
    });
    followCards();
    // The first apply waits for the event loop as well, so the constructor is done before a link
    // starts or a password is asked for.
    applySoon();
}

// The cards are made for one highest number; another game has none.
void Service::followCards() {
    const auto update = [this] {
        const QString series = m_game.max() == cards::kGameMax ? cards::series() : QString();
        m_publisher->mirror().setCards(
            series, series.isEmpty() ? 0 : cards::printedCount(series),
            cards::patternKey(cards::pattern()),
            series.isEmpty() ? QJsonArray() : cards::shapesJson(cards::pattern()));
        m_publisher->flushSoon();
    };
    connect(&extras::notifier(), &extras::Notifier::changed, this, [update](const QString& key) {
        if (key.startsWith(QStringLiteral("cards/"))) update();
    });
    connect(&m_game, &game::Game::newGame, this, update);
    connect(&m_game, &game::Game::restored, this, update);
    update();
    followRoom();
}

void Service::followRoom() {
    const cards::Room& room = cards::roomOf(m_game);
    const auto update = [this, &room] {
        m_publisher->mirror().setRoom(room.reach(), room.bingo(), cards::roomShown());
        m_publisher->flushSoon();
    };
    connect(&room, &cards::Room::changed, this, update);
    connect(&extras::notifier(), &extras::Notifier::changed, this, update);
    update();
}

void Service::apply() {
    // Say apply 3 waits for the keyring and the host switches off: apply 4 goes offline, and the
    // answer for 3 no longer matches and is dropped. Without the number it would go online again.
    const int applied = ++m_applied;
    const Setup kept = setup();
    if (!kept.on) return m_publisher->goOffline();
    if (!kept.brokerAddress().valid())
        return m_publisher->stayOffline(QStringLiteral(
            "ブローカーのアドレスを mqtts://broker.example.com:8883 のように、mqtt:// か "
            "mqtts:// とポート番号をつけて入れてください。"));
    // A broker without a user needs no password, so the keyring is left alone.
    if (kept.user.isEmpty()) return goOnline(kept, QString());
    // Until the answer comes, the publisher keeps the link and status it has.
    findPassword(kept.account(), this, [this, applied, kept](std::optional<QString> password) {
        if (applied != m_applied) return;
        if (password) return goOnline(kept, *password);
        // Set before asking, so a dialog closed without an answer leaves this reason in the tab.
        m_publisher->stayOffline(QStringLiteral("配信用のパスワードがまだありません。"));
        askPassword();
    });
}

void Service::goOnline(const Setup& setup, const QString& password) {
    const Address address = setup.brokerAddress();
    m_publisher->goOnline(
        {address.host, address.port, address.secure(), setup.user, password, topicOf(eventCode())});
}

void Service::askPassword() {
    const Setup kept = setup();
    // Closing deletes the dialog and the QPointer turns null, so a non-null one is still open and
    // is brought forward instead of opening a second.
    if (m_asking) return m_asking->raise();
    m_asking = new QInputDialog(m_game.window());
    m_asking->setAttribute(Qt::WA_DeleteOnClose);
    m_asking->setWindowModality(Qt::NonModal);
    m_asking->setWindowTitle(QStringLiteral("オンライン配信のパスワード"));
    m_asking->setLabelText(QStringLiteral("ブローカー %1 に配信するユーザー「%2」のパスワード：")
                               .arg(kept.brokerAddress().host, kept.user));
    m_asking->setTextEchoMode(QLineEdit::Password);
    // The setup is the one from when the dialog opened: the password is kept for the user its
    // label names, even if the settings change meanwhile.
    connect(m_asking, &QInputDialog::textValueSelected, this, [this, kept](const QString& typed) {
        keepPassword(kept.account(), typed, this, [this](bool inKeyring) {
            m_passwordNote = inKeyring ? QString()
                                       : QStringLiteral(
                                             "キーリングが使えないため、パスワードはこの実行の間"
                                             "だけ覚えています。");
            emit passwordNoteChanged();
            // Needed whether or not the keyring took it: apply finds the password in either place.
            applySoon();
        });
    });
    m_asking->show();
}

}  // namespace online
