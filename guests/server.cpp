#include "guests/server.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "guests/body.h"
#include "guests/desk.h"
#include "guests/localnet.h"
#include "guests/request.h"
#include "guests/routes.h"

namespace guests {

namespace {

// How often the time limits are checked, so a client can outstay its limit by about this long.
constexpr int kSweepMs = 500;
constexpr int kListenBacklog = 1024;

// A steady clock, so that setting the computer's time neither expires clients nor stalls the
// timers.
qint64 steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray loadPage() {
    QFile file(QStringLiteral(":/guests/guest.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kHtml = "text/html; charset=utf-8";

const QByteArray commonHeaders =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n";

// The page carries its own style and script and talks only to the server it came from.
const QByteArray pagePolicy =
    "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; "
    "script-src 'unsafe-inline'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'\r\n";

QByteArray headOf(const QByteArray& status, const QByteArray& type, qsizetype length,
                  const QByteArray& connection) {
    QByteArray head = "HTTP/1.1 " + status + "\r\n" + commonHeaders;
    head += "Content-Type: " + (type.isEmpty() ? QByteArray("text/plain; charset=utf-8") : type) +
            "\r\n";
    if (type.startsWith("text/html")) head += pagePolicy;
    return head + "Content-Length: " + QByteArray::number(length) +
           "\r\nConnection: " + connection + "\r\n\r\n";
}

// HTTP/1.1 keeps a connection open unless the phone says otherwise; HTTP/1.0 closes it.
bool staysOpen(const Request& request) {
    if (request.version != "HTTP/1.1") return false;
    for (const auto& [name, value] : request.headers)
        if (name == "connection" && value.toLower().contains("close")) return false;
    return true;
}

QString whyNot(const QTcpServer& listener) {
    return listener.serverError() == QAbstractSocket::AddressInUseError
               ? QStringLiteral("他のプログラムが使っています")
               : listener.errorString();
}

// What the host reads when some addresses could not be listened on: each of them, and what to do.
// A sentence a line, so that the settings page breaks no line inside a word.
QString listenProblem(quint16 port, const QStringList& failures, bool none) {
    if (failures.isEmpty()) return {};
    QStringList lines;
    if (none) {
        lines << QStringLiteral("ポート %1 を開けません。").arg(port);
    } else {
        lines << QStringLiteral("ポート %1 を開けないアドレスがあります。").arg(port)
              << QStringLiteral("そのアドレスでは参加者がページを開けません。");
    }
    lines << QStringLiteral("別のポート番号にしてください。") << failures;
    return lines.join('\n');
}

}  // namespace

GuestServer::GuestServer(Limits limits)
    : m_limits(limits),
      m_now(steadyMs),
      m_rate(limits.burst, limits.perSecond),
      m_wrongCodes(limits.wrongCodeBurst, limits.wrongCodesPerSecond),
      m_page(loadPage()),
      m_keptPage(headOf("200 OK", kHtml, m_page.size(), "keep-alive") + m_page),
      m_desk(new Desk(this)) {
    connect(m_desk, &Desk::tell, this, &GuestServer::broadcast);
}

void GuestServer::setDealing(int cap, bool stopped) {
    m_desk->dealing().setCap(cap, stopped);
}

void GuestServer::dealSoon() {
    const qint64 now = m_now();
    const qint64 next = m_desk->dealing().nextServeMs(now);
    if (next < 0) return;
    if (!m_dealer) {
        m_dealer = std::make_unique<QTimer>();
        m_dealer->setSingleShot(true);
        connect(m_dealer.get(), &QTimer::timeout, this, [this] {
            m_desk->dealing().serve(m_now());
            dealSoon();
        });
    }
    m_dealer->start(int(std::clamp<qint64>(next - now, 0, kSweepMs)));
}

// The sockets are children of this object: left to the base destructor, they would go only after
// m_clients is destroyed.
GuestServer::~GuestServer() {
    closeAll();
}

void GuestServer::setCards(int highest, CardMaker make) {
    m_highestCard = highest;
    m_makeCard = std::move(make);
}

// Applies to new connections only, together with maxClients, whichever is lower; clients already
// connected stay.
void GuestServer::limitClients(int most) {
    m_room = std::max(1, most);
}

void GuestServer::start(AddressSource addresses, quint16 port, const QByteArray& code) {
    closeAll();
    m_addresses = std::move(addresses);
    m_port = port;
    // Pages still open on the code before are told it is gone, so they stop asking.
    if (!m_code.isEmpty() && m_code != code) m_retiredCode = m_code;
    m_code = code;
    // A new start begins with a full allowance of wrong codes.
    m_wrongCodes = TokenBucket(m_limits.wrongCodeBurst, m_limits.wrongCodesPerSecond, m_now());
    m_sweeper = std::make_unique<QTimer>();
    connect(m_sweeper.get(), &QTimer::timeout, this, &GuestServer::sweep);
    m_sweeper->start(kSweepMs);
    m_lastBeat = m_now();
    rescan();
}

// m_code stays set, so a later start() with another code can still retire it.
void GuestServer::stop() {
    closeAll();
}

void GuestServer::closeAll() {
    m_sweeper.reset();
    m_dealer.reset();
    const QList<QTcpSocket*> sockets = m_clients.keys();
    m_clients.clear();
    m_livePerAddress.clear();
    m_slots.clear();
    m_byAddress.clear();
    for (QTcpSocket* socket : sockets) {
        socket->abort();
        delete socket;
    }
    m_listeners.clear();
}

// Opens the addresses that came up and closes those that went away: a laptop often joins the
// hall's network after the program started.
void GuestServer::rescan() {
    m_lastScan = m_now();
    const QList<QHostAddress> wanted = m_addresses ? m_addresses() : QList<QHostAddress>();
    const auto before = m_listeners.size();
    std::erase_if(m_listeners, [&](const auto& listener) {
        return !wanted.contains(listener->serverAddress());
    });
    // Only removals have happened so far, so a different size means that an address went away.
    bool changed = before != m_listeners.size();
    QStringList failures;
    for (const QHostAddress& address : wanted) {
        if (std::any_of(m_listeners.begin(), m_listeners.end(),
                        [&](const auto& listener) { return listener->serverAddress() == address; }))
            continue;
        // A listener that fails is not kept, so the next scan tries its address again.
        auto listener = std::make_unique<QTcpServer>();
        listener->setListenBacklogSize(kListenBacklog);
        if (!listener->listen(address, m_port)) {
            failures << address.toString() + QStringLiteral("：") + whyNot(*listener);
            continue;
        }
        QTcpServer* raw = listener.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { accept(raw); });
        m_listeners.push_back(std::move(listener));
        changed = true;
    }
    const QString problem = listenProblem(m_port, failures, m_listeners.empty());
    // Scans repeat for as long as the server runs; the signal goes out only when the open
    // addresses or the problem text changed.
    if (!changed && problem == m_problem) return;
    m_problem = problem;
    QList<QHostAddress> open;
    for (const auto& listener : m_listeners) open << listener->serverAddress();
    // With port 0 the system picks the port, so the number is read from a listener when there is
    // one.
    emit listening(open, m_listeners.empty() ? m_port : m_listeners.front()->serverPort(), problem);
}

void GuestServer::accept(QTcpServer* listener) {
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        socket->setParent(this);
        if (!admits(socket)) {
            socket->abort();
            delete socket;
            continue;
        }
        socket->setReadBufferSize(kMaxHeadBytes);
        const QHostAddress from = socket->peerAddress();
        m_clients.insert(socket, {Phase::Reading, m_now(), {}, from});
        m_slots.take(from);
        m_byAddress.insert(from, socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0) onReadable(socket);
    }
}

bool GuestServer::admits(QTcpSocket* socket) {
    const QHostAddress from = socket->peerAddress();
    if (!isLocalNetwork(from) || !m_rate.admit(from, m_now())) return false;
    return m_clients.size() < room() || makeRoom(from);
}

bool GuestServer::makeRoom(const QHostAddress& from) {
    const QHostAddress giver = m_slots.giver(from);
    if (giver.isNull()) return false;
    const QList<QTcpSocket*> sockets = m_byAddress.values(giver);
    QList<Held> held;
    for (QTcpSocket* socket : sockets) {
        const Client& client = m_clients[socket];
        const Holding holding = client.phase == Phase::Closing     ? Holding::Closing
                                : client.phase == Phase::Live      ? Holding::Live
                                : client.phase == Phase::Answering ? Holding::Answering
                                                                   : Holding::Silent;
        held << Held{holding, client.since};
    }
    const int chosen = givingWay(held);
    if (chosen < 0) return false;
    drop(sockets[chosen]);
    return true;
}

void GuestServer::onReadable(QTcpSocket* socket) {
    const auto found = m_clients.find(socket);
    if (found == m_clients.end()) return;
    Client& client = *found;
    if (client.phase == Phase::Idle) {
        client.phase = Phase::Reading;
        client.since = m_now();
    }
    if (client.phase != Phase::Reading) {
        // The server takes no command: whatever a live client sends is thrown away.
        socket->skip(socket->bytesAvailable());
        return;
    }
    client.head += socket->read(kMaxHeadBytes + kMaxBodyBytes + 1 - client.head.size());
    answer(socket, client);
}

void GuestServer::answer(QTcpSocket* socket, Client& client) {
    // A phone that asks again and again without reading what it was sent is not answered more.
    if (socket->bytesToWrite() > m_limits.maxBacklog) return drop(socket);
    Request request;
    switch (readHead(client.head, request)) {
        case Head::Incomplete:
            return;
        case Head::TooLarge:
            return reply(socket, client, "431 Request Header Fields Too Large");
        case Head::Malformed:
            return reply(socket, client, "400 Bad Request");
        case Head::Complete:
            break;
    }
    const Route wanted = route(request, m_code, m_makeCard ? m_highestCard : 0, m_retiredCode);
    switch (wanted.kind) {
        case Route::Page:
            if (!staysOpen(request)) return reply(socket, client, "200 OK", kHtml, m_page);
            return keepOpen(socket, client, m_keptPage);
        case Route::Live:
            return goLive(socket, client);
        case Route::Card:
            if (const QString& series = m_updates.view().cards; !series.isEmpty())
                return serve(socket, client, request, "application/json",
                             m_makeCard(series, wanted.card));
            return reply(socket, client, "404 Not Found");
        case Route::Deal:
        case Route::Claim:
            return post(socket, client, request, wanted.kind);
        case Route::Forbidden:
            return reply(socket, client, "403 Forbidden");
        case Route::NotFound:
            return reply(socket, client, "404 Not Found");
        case Route::Retired:
            return reply(socket, client, "410 Gone");
        case Route::WrongCode:
            // A guess beyond what the whole server answers learns nothing from an answer.
            if (!m_wrongCodes.take(m_now())) return drop(socket);
            return reply(socket, client, "404 Not Found");
    }
}

void GuestServer::reply(QTcpSocket* socket, Client& client, const QByteArray& status,
                        const QByteArray& type, const QByteArray& body) {
    const QByteArray content = type.isEmpty() ? status.mid(4) + '\n' : body;
    client.phase = Phase::Closing;
    client.since = m_now();
    client.head.clear();
    socket->write(headOf(status, type, content.size(), "close") + content);
    socket->disconnectFromHost();
}

void GuestServer::serve(QTcpSocket* socket, Client& client, const Request& request,
                        const QByteArray& type, const QByteArray& body) {
    if (!staysOpen(request)) return reply(socket, client, "200 OK", type, body);
    keepOpen(socket, client, headOf("200 OK", type, body.size(), "keep-alive") + body);
}

void GuestServer::keepOpen(QTcpSocket* socket, Client& client, const QByteArray& answer) {
    socket->write(answer);
    socket->flush();
    client.phase = Phase::Idle;
    client.since = m_now();
    client.head.remove(0, client.head.indexOf("\r\n\r\n") + 4);
    // A request sent before this answer came waits in the buffers, where no signal tells of it.
    if (!client.head.isEmpty() || socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this,
            [this, asking = QPointer<QTcpSocket>(socket)] {
                if (asking) onReadable(asking.data());
            },
            Qt::QueuedConnection);
}

void GuestServer::goLive(QTcpSocket* socket, Client& client) {
    if (m_livePerAddress.value(client.from) >= m_limits.maxLivePerAddress)
        return reply(socket, client, "429 Too Many Requests");
    ++m_livePerAddress[client.from];
    client.phase = Phase::Live;
    client.since = m_now();
    client.head.clear();
    socket->write("HTTP/1.1 200 OK\r\n" + commonHeaders +
                  "Content-Type: text/event-stream; charset=utf-8\r\n\r\nretry: 3000\n\n" +
                  m_updates.joining() + m_desk->joining());
}

void GuestServer::publishState(View view) {
    if (const QByteArray frames = m_updates.update(std::move(view)); !frames.isEmpty())
        broadcast(frames);
}

void GuestServer::publishBall(const BallView& ball) {
    if (const QByteArray frames = m_updates.update(ball); !frames.isEmpty()) broadcast(frames);
}

void GuestServer::broadcast(const QByteArray& bytes) {
    QList<QTcpSocket*> behind;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->phase != Phase::Live) continue;
        if (it.key()->bytesToWrite() > m_limits.maxBacklog)
            behind << it.key();
        else if (it.key()->write(bytes) > 0)
            // At once rather than when the loop next polls every connection for room.
            it.key()->flush();
    }
    for (QTcpSocket* socket : behind) drop(socket);
}

void GuestServer::sweep() {
    const qint64 now = m_now();
    QList<QTcpSocket*> overstayed;
    const bool hurry = pressed();
    const int head = hurry ? m_limits.pressedTimeoutMs : m_limits.headTimeoutMs;
    const int idle = hurry ? m_limits.pressedTimeoutMs : m_limits.idleTimeoutMs;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        const qint64 allowed = it->phase == Phase::Reading   ? head
                               : it->phase == Phase::Idle    ? idle
                               : it->phase == Phase::Closing ? m_limits.closeTimeoutMs
                                                             : -1;
        if (allowed >= 0 && now - it->since > allowed) overstayed << it.key();
    }
    for (QTcpSocket* socket : overstayed) drop(socket);
    m_desk->dealing().serve(now);
    if (const QList<DealNotice> notices = m_desk->dealing().notices(); !notices.isEmpty())
        emit dealNoticed(notices);
    if (now - m_lastBeat >= m_limits.heartbeatMs) {
        m_lastBeat = now;
        broadcast("event: beat\ndata: 1\n\n");
    }
    if (now - m_lastScan >= m_limits.rescanMs) rescan();
}

int GuestServer::liveCount() const {
    return int(std::count_if(m_clients.cbegin(), m_clients.cend(),
                             [](const Client& client) { return client.phase == Phase::Live; }));
}

void GuestServer::drop(QTcpSocket* socket) {
    const auto found = m_clients.find(socket);
    if (found == m_clients.end()) return;
    if (found->phase == Phase::Live && --m_livePerAddress[found->from] <= 0)
        m_livePerAddress.remove(found->from);
    m_slots.give(found->from);
    m_byAddress.remove(found->from, socket);
    m_clients.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

}  // namespace guests
