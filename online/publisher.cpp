#include "online/publisher.h"

#include <QCoreApplication>
#include <QThread>

#include "game/game.h"

namespace online {

namespace {

// How long quitting gives a link to say goodbye before leaving it behind.
constexpr int kGoodbyeMs = 200;

}  // namespace

Publisher::Publisher(game::Game& game, QObject* parent) : QObject(parent), m_mirror(game) {
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &Publisher::flush);
    follow(game);
    m_mirror.resync();
    m_mirror.take();
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        QThread* thread = m_link ? m_link->thread() : nullptr;
        goOffline();
        if (thread) thread->wait(kGoodbyeMs);
    });
}

// Going away tells nobody: the tab and the service may be gone already.
Publisher::~Publisher() {
    leaveLink();
}

void Publisher::follow(game::Game& game) {
    connect(&game, &game::Game::numberSettled, this, [this](int number, QColor colour, int at) {
        m_mirror.settled(number, colour, at);
        soon();
    });
    connect(&game, &game::Game::numberTakenBack, this, [this](int number) {
        m_mirror.takenBack(number);
        soon();
    });
    connect(&game, &game::Game::newGame, this, [this] {
        m_mirror.newGame();
        soon();
    });
    connect(&game, &game::Game::restored, this, [this] {
        m_mirror.resync();
        soon();
    });
    // The ball changes with every tick of a spin: it is looked at after the tick, not in it.
    const auto refresh = [this] {
        m_refreshDue = true;
        soon();
    };
    connect(&game, &game::Game::ballChanged, this, refresh);
    connect(&game, &game::Game::prizeWon, this, refresh);
    connect(&game, &game::Game::phaseChanged, this, refresh);
}

// The signals of one change come together: they leave as one batch.
void Publisher::soon() {
    if (!m_soon.isActive()) m_soon.start();
}

void Publisher::flush() {
    if (std::exchange(m_refreshDue, false)) m_mirror.refresh();
    std::vector<Message> changes = m_mirror.take();
    if (changes.empty()) return;
    for (const Message& change : changes)
        m_bytesHandedOver += wireSize(m_base + QLatin1Char('/') + change.topic, change.payload);
    if (!m_link) return;
    QMetaObject::invokeMethod(
        m_link, [link = m_link, changes = std::move(changes)] { link->put(changes); });
}

void Publisher::goOnline(const Broker& broker) {
    goOffline();
    m_base = broker.base;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("online"));
    m_link = new Link(broker);
    m_link->moveToThread(thread);
    connect(m_link, &Link::stateChanged, this, &Publisher::onState);
    // A thread left behind on a frozen broker is deleted when it ends at last.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    setStatus(Status::Connecting);
    QMetaObject::invokeMethod(m_link, [link = m_link, all = m_mirror.everything()] {
        link->put(all);
        link->start();
    });
}

void Publisher::goOffline() {
    leaveLink();
    setStatus(Status::Off);
}

// The link says goodbye on its own thread; nothing of it reaches the publisher again.
void Publisher::leaveLink() {
    if (!m_link) return;
    m_link->disconnect(this);
    QMetaObject::invokeMethod(m_link, &Link::stop);
    m_link = nullptr;
}

void Publisher::stayOffline(const QString& reason) {
    goOffline();
    setStatus(Status::Failed, reason);
}

QString Publisher::statusText() const {
    switch (m_status) {
        case Status::Off:
            return QStringLiteral("オフです。");
        case Status::Connecting:
            return QStringLiteral("接続しています...");
        case Status::Connected:
            return QStringLiteral("配信中");
        case Status::Failed:
            return QStringLiteral("接続できません：") + m_reason;
    }
    return {};
}

void Publisher::onState(Link::State state, const QString& reason) {
    switch (state) {
        case Link::State::Connecting:
            return setStatus(Status::Connecting);
        case Link::State::Connected:
            return setStatus(Status::Connected);
        case Link::State::Failed:
            return setStatus(Status::Failed, reason);
    }
}

void Publisher::setStatus(Status status, const QString& reason) {
    if (status == m_status && reason == m_reason) return;
    m_status = status;
    m_reason = reason;
    qInfo("%s", qPrintable(QStringLiteral("オンライン配信：") + statusText()));
    emit statusChanged();
}

}  // namespace online
