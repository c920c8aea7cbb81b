#include "online/link.h"

#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "online/mosquittolib.h"
#include "online/reasons.h"
#include "platform/brokenpipe.h"
#include "platform/tlsroots.h"

namespace online {

namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 8000;

QString reasonOf(const Mosquitto& lib, int result, int error) {
    const QString words = result == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(error))
                                                   : QString::fromUtf8(lib.strerror(result));
    return reasons::ofResult(result, error, words);
}

}  // namespace

// The timers are children of the link so that they move with it to another thread.
Link::Link(Broker broker) : m_broker(std::move(broker)), m_misc(this), m_retry(this) {
    m_misc.setInterval(1000);
    connect(&m_misc, &QTimer::timeout, this, [this] {
        // m_read exists only while a socket is watched, so the keepalive work pauses between
        // attempts.
        if (m_read) afterIo(m_lib->loopMisc(m_client));
    });
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &Link::connectNow);
}

Link::~Link() {
    unwatch();
    if (m_client) m_lib->destroy(m_client);
}

void Link::start() {
    quietBrokenPipesOnThisThread();
    m_lib = mosquittoLib();
    if (!m_lib) return setState(State::Failed, mosquittoMissing());
    m_misc.start();
    connectNow();
}

// Each attempt starts from a client of its own: a failed TLS handshake or lookup leaves nothing
// behind in the next one.
bool Link::makeClient() {
    if (m_client) m_lib->destroy(m_client);
    m_client = m_lib->newClient(nullptr, true, this);
    if (!m_client) return false;
    m_lib->intOption(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (m_broker.secure) trustTheSystemsRoots();
    if (!m_broker.user.isEmpty())
        m_lib->usernamePwSet(m_client, m_broker.user.toUtf8().constData(),
                             m_broker.password.toUtf8().constData());
    m_lib->connectCallbackSet(m_client, &Link::onConnect);
    m_lib->messageCallbackSet(m_client, &Link::onMessage);
    m_lib->unsubscribeCallbackSet(m_client, &Link::onUnsubscribe);
    return true;
}

void Link::trustTheSystemsRoots() {
    m_lib->intOption(m_client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    const QByteArray roots = systemRootsFile().toUtf8();
    if (!roots.isEmpty())
        m_lib->tlsSet(m_client, roots.constData(), nullptr, nullptr, nullptr, nullptr);
}

void Link::put(const std::vector<Message>& changes) {
    const std::vector<Message> batch = m_retained.put(changes);
    if (m_connected && m_askingMid < 0) publishAll(batch);
    afterIo(MOSQ_ERR_SUCCESS);
}

void Link::stop() {
    if (m_connected) m_lib->disconnect(m_client);
    m_connected = false;
    // The deferred deletion is still carried out as the thread finishes, so it can be posted
    // before quit().
    deleteLater();
    thread()->quit();
}

void Link::onConnect(mosquitto*, void* link, int code) {
    static_cast<Link*>(link)->connected(code);
}

void Link::onMessage(mosquitto*, void* link, const mosquitto_message* message) {
    static_cast<Link*>(link)->heard(*message);
}

void Link::onUnsubscribe(mosquitto*, void* link, int mid) {
    auto* self = static_cast<Link*>(link);
    if (mid == self->m_askingMid) self->catchUp();
}

// Looks the broker up and dials it; the answer comes through the socket.
void Link::connectNow() {
    if (!m_begun) setState(State::Connecting);
    m_begun = true;
    m_refusal.clear();
    if (!makeClient()) return lost(reasonOf(*m_lib, MOSQ_ERR_NOMEM, 0));
    const int result = m_lib->connectAsync(m_client, m_broker.host.toUtf8().constData(),
                                           m_broker.port, kKeepAliveSeconds);
    const int error = errno;
    if (result != MOSQ_ERR_SUCCESS) return lost(reasonOf(*m_lib, result, error));
    watch();
}

void Link::connected(int code) {
    if (code != 0) {
        m_refusal = reasons::ofRefusal(code, QString::fromUtf8(m_lib->connackString(code)));
        return;
    }
    m_connected = true;
    m_retryMs = 0;
    setState(State::Connected);
    // The broker sends its retained phase before it confirms that the question is withdrawn.
    const QByteArray phase = fullTopic(QStringLiteral("phase")).toUtf8();
    m_heldPhase.clear();
    m_lib->subscribe(m_client, nullptr, phase.constData(), 0);
    if (m_lib->unsubscribe(m_client, &m_askingMid, phase.constData()) != MOSQ_ERR_SUCCESS)
        catchUp();
}

void Link::heard(const mosquitto_message& message) {
    if (!message.retain) return;
    const QString topic = QString::fromUtf8(message.topic);
    const QByteArray payload(static_cast<const char*>(message.payload), message.payloadlen);
    if (m_askingMid >= 0 && topic == fullTopic(QStringLiteral("phase"))) {
        m_heldPhase = payload;
        return;
    }
    const QString below = topic.mid(m_broker.base.size() + 1);
    if (!payload.isEmpty() && !m_retained.has(below)) publish(topic, {});
}

void Link::catchUp() {
    m_askingMid = -1;
    // Numbers a game before this one left retained are cleared as they come back.
    if (!m_retained.kept(m_heldPhase))
        m_lib->subscribe(m_client, nullptr, fullTopic(QStringLiteral("n/+")).toUtf8(), 0);
    publishAll(m_retained.catchUp(m_heldPhase));
    afterIo(MOSQ_ERR_SUCCESS);
}

void Link::watch() {
    const int socket = m_lib->socket(m_client);
    if (socket < 0) return lost(reasonOf(*m_lib, MOSQ_ERR_NO_CONN, 0));
    m_read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    m_write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    connect(m_read.get(), &QSocketNotifier::activated, this,
            [this] { afterIo(m_lib->loopRead(m_client, 1)); });
    connect(m_write.get(), &QSocketNotifier::activated, this,
            [this] { afterIo(m_lib->loopWrite(m_client, 1)); });
    // A socket is writable nearly all the time, so an enabled notifier with nothing to send would
    // fire without pause.
    m_write->setEnabled(m_lib->wantWrite(m_client));
}

void Link::unwatch() {
    m_read.reset();
    m_write.reset();
}

void Link::afterIo(int result) {
    const int error = errno;
    if (result != MOSQ_ERR_SUCCESS)
        return lost(m_refusal.isEmpty() ? reasonOf(*m_lib, result, error) : m_refusal);
    if (m_write) m_write->setEnabled(m_lib->wantWrite(m_client));
}

// Whatever went wrong, the link waits a little longer each time and dials again.
void Link::lost(const QString& reason) {
    unwatch();
    m_connected = false;
    m_askingMid = -1;
    setState(State::Failed, reason);
    m_retryMs = std::clamp(m_retryMs * 2, kFirstRetryMs, kLastRetryMs);
    m_retry.start(m_retryMs);
}

void Link::publish(const QString& topic, const QByteArray& payload) {
    const QByteArray name = topic.toUtf8();
    m_lib->publish(m_client, nullptr, name.constData(), int(payload.size()), payload.constData(), 0,
                   true);
}

void Link::publishAll(const std::vector<Message>& messages) {
    for (const Message& message : messages) publish(fullTopic(message.topic), message.payload);
    m_retained.published(messages);
}

QString Link::fullTopic(const QString& topic) const {
    return m_broker.base + QLatin1Char('/') + topic;
}

void Link::setState(State state, const QString& reason) {
    if (state == m_state && reason == m_reason) return;
    m_state = state;
    m_reason = reason;
    emit stateChanged(state, reason);
}

}  // namespace online
