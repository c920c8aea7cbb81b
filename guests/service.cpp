#include "guests/service.h"

#include "cards/dealt.h"
#include "cards/room.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "guests/accesscode.h"
#include "guests/feed.h"
#include "guests/localnet.h"
#include "platform/files.h"

namespace guests {

namespace {

// A spinning ball is sampled, at most twice a second; a ball at rest is sent as it changes.
constexpr int kSpinSampleMs = 500;
// The files the program holds besides its guests' connections: its own, its sounds, the ports.
constexpr int kFilesBesides = 256;
const QString onKey = QStringLiteral("guests/on");
const QString portKey = QStringLiteral("guests/port");

// Returns at once; calls queued from one thread run in the order they were made. The call runs
// later, so it must own what it captures.
template <typename F>
void onServer(GuestServer* server, F&& call) {
    QMetaObject::invokeMethod(server, std::forward<F>(call), Qt::QueuedConnection);
}

}  // namespace

GuestService::GuestService(game::Game& game, Limits limits)
    : QObject(&game),
      m_game(game),
      m_server(new GuestServer(limits)),
      m_maxClients(limits.maxClients) {
    m_thread.setObjectName(QStringLiteral("guests"));
    m_server->moveToThread(&m_thread);
    connect(m_server, &GuestServer::listening, this, &GuestService::onListening);
    connect(m_server, &GuestServer::dealNoticed, this, &GuestService::dealNoticed);
    m_thread.start();

    // Several events of one moment (a settle redraws the board) make one message.
    m_stateSoon.setSingleShot(true);
    m_stateSoon.setInterval(0);
    connect(&m_stateSoon, &QTimer::timeout, this, &GuestService::sendState);
    m_ballSoon.setSingleShot(true);
    connect(&m_ballSoon, &QTimer::timeout, this, &GuestService::sendBall);

    const auto stateChanged = [this] { m_stateSoon.start(); };
    connect(&game, &game::Game::numberSettled, this, stateChanged);
    connect(&game, &game::Game::numberTakenBack, this, stateChanged);
    connect(&game, &game::Game::gameFinished, this, stateChanged);
    connect(&game, &game::Game::boardChanged, this, stateChanged);
    connect(&game, &game::Game::prizeWon, this, stateChanged);
    connect(&game, &game::Game::newGame, this, stateChanged);
    connect(&game, &game::Game::restored, this, stateChanged);
    connect(&cards::roomOf(game), &cards::Room::changed, this, stateChanged);
    const auto ballChanged = [this] {
        if (!game::moving(m_game.phase()))
            m_ballSoon.start(0);
        else if (!m_ballSoon.isActive())
            m_ballSoon.start(kSpinSampleMs);
    };
    connect(&game, &game::Game::ballChanged, this, ballChanged);
    // A settle is sent at once, not at the next sample.
    connect(&game, &game::Game::phaseChanged, this, ballChanged);
    // Another extra's setting (the cards' series) may change what guests see.
    connect(&extras::notifier(), &extras::Notifier::changed, this, [this](const QString& key) {
        if (key.startsWith(QLatin1String("guests/")))
            apply();
        else if (key == QLatin1String("cards/phoneCap") ||
                 key == QLatin1String("cards/dealingStopped"))
            sendDealing();
        else
            m_stateSoon.start();
    });
    sendDealing();
    apply();
}

GuestService::~GuestService() {
    // Must come before quit(): the call needs the thread's event loop to run it.
    QMetaObject::invokeMethod(m_server, &GuestServer::stop, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_server;
}

void GuestService::setCards(int highest, GuestServer::CardMaker make,
                            std::function<QString()> series) {
    // The series is asked for on this thread by sendState(); the card maker is called on the
    // server's.
    m_series = std::move(series);
    onServer(m_server, [server = m_server, highest, make = std::move(make)] {
        server->setCards(highest, make);
    });
    sendState();
}

void GuestService::apply() {
    const bool on = extras::flag(onKey, false);
    const quint16 port = quint16(extras::number(portKey, 1024, 65535, 8760));
    // While off, the old code is kept, so only the switch or the port can count as a change.
    const QString code = on ? accessCode() : m_code;
    // Keys apply() does not read, such as guests/codeDuringGame, end here without a restart.
    if (on == m_on && port == m_wantedPort && code == m_code) return;
    m_on = on;
    m_wantedPort = port;
    m_code = code;
    if (!on) return stopServer();
    // A desktop session often allows a process 1024 open files: too few for a full hall.
    const int room =
        int(files::allowOpenFiles(qint64(m_maxClients) + kFilesBesides)) - kFilesBesides;
    // Queued ahead of start(), so the server holds the state and the ball before its first guest.
    // Both calls do nothing until m_on is set.
    sendState();
    sendBall();
    // If 4096 files are allowed, room is 4096 - 256 = 3840 connections.
    onServer(m_server, [server = m_server, port, code = code.toLatin1(), room] {
        server->limitClients(room);
        server->start(localAddresses, port, code);
    });
}

void GuestService::stopServer() {
    QMetaObject::invokeMethod(m_server, &GuestServer::stop, Qt::BlockingQueuedConnection);
    m_addresses.clear();
    m_problem.clear();
    emit statusChanged();
}

void GuestService::sendState() {
    if (!m_on) return;
    const QString series = m_series ? m_series() : QString();
    // The view is built here, so the server's thread does not read the game; mutable lets the
    // lambda move it on.
    onServer(m_server, [server = m_server, view = viewOf(m_game, series)]() mutable {
        server->publishState(std::move(view));
    });
}

void GuestService::sendBall() {
    if (!m_on) return;
    onServer(m_server, [server = m_server, ball = ballOf(m_game)] { server->publishBall(ball); });
}

void GuestService::sendDealing() {
    onServer(m_server, [server = m_server, cap = cards::phoneCap(),
                        stopped = cards::dealingStopped()] { server->setDealing(cap, stopped); });
}

void GuestService::onListening(const QList<QHostAddress>& addresses, quint16 port,
                               const QString& problem) {
    // A signal queued before the server stopped can still arrive, and would bring back the cleared
    // addresses.
    if (!m_on) return;
    m_addresses = addresses;
    m_port = port;
    m_problem = problem;
    emit statusChanged();
}

QStringList GuestService::urls() const {
    QStringList all;
    for (const QHostAddress& address : phoneAddresses(m_addresses))
        all << pageUrl(address, m_port, m_code);
    return all;
}

QString GuestService::url() const {
    const QStringList all = urls();
    return all.isEmpty() ? QString() : all.first();
}

QString GuestService::localUrl() const {
    for (const QHostAddress& address : m_addresses)
        if (address.isLoopback()) return pageUrl(address, m_port, m_code);
    return {};
}

}  // namespace guests
