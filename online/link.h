#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "online/messages.h"
#include "online/retained.h"

class QSocketNotifier;
struct mosquitto;
struct mosquitto_message;

namespace online {

struct Mosquitto;

// Where and as whom Korimbo publishes.
struct Broker {
    QString host;
    int port = 0;
    bool secure = false;
    QString user;
    QString password;
    QString base;  // the event's topic
};

// The connection to the broker, on a thread of its own: it keeps the retained state it was last
// handed, publishes each change, and after any loss connects again by itself. A broker that kept
// the game gets what changed since; one that lost it gets the whole state anew. libmosquitto runs
// in this thread's event loop (its socket watched here), so a lookup, a TLS error or a refusal is
// seen and retried like any other loss.
class Link : public QObject {
    Q_OBJECT
public:
    enum class State { Connecting, Connected, Failed };
    Q_ENUM(State)

    explicit Link(Broker broker);
    ~Link() override;

    // Each of these runs on the link's thread.
    void start();
    void put(const std::vector<Message>& changes);
    // Says goodbye to the broker without waiting for it, and deletes the link.
    void stop();

signals:
    void stateChanged(online::Link::State state, QString reason);

private:
    static void onConnect(mosquitto*, void* link, int code);
    static void onMessage(mosquitto*, void* link, const mosquitto_message* message);
    static void onUnsubscribe(mosquitto*, void* link, int mid);

    bool makeClient();
    void trustTheSystemsRoots();
    void connectNow();
    void connected(int code);
    void heard(const mosquitto_message& message);
    void catchUp();
    void watch();
    void unwatch();
    void afterIo(int result);
    void lost(const QString& reason);
    void publish(const QString& topic, const QByteArray& payload);
    void publishAll(const std::vector<Message>& messages);
    QString fullTopic(const QString& topic) const;
    void setState(State state, const QString& reason = {});

    Broker m_broker;
    const Mosquitto* m_lib = nullptr;
    mosquitto* m_client = nullptr;
    bool m_begun = false;
    bool m_connected = false;
    QString m_refusal;
    State m_state = State::Connecting;
    QString m_reason;
    int m_retryMs = 0;
    Retained m_retained;
    // Asking the broker for its retained phase: the answer is in when the question is withdrawn.
    int m_askingMid = -1;
    QByteArray m_heldPhase;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    QTimer m_misc;
    QTimer m_retry;
};

}  // namespace online
