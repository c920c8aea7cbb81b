// The guests' phones of an evening on the loopback: PHONES phones follow the live channel of the
// guests' page, DEALT of them with a card dealt first. Each minute a tenth of them hang up and
// come back a few seconds later, a few of those as new guests who ask for a card, and every few
// minutes some phones with a card claim it. Prints, as it goes:
//   heard PHONE COUNT STEADY-MS     the first time a phone heard that many numbers were out
//   state PHONE COUNT STEADY-MS     the whole state a phone got on (re)joining
//   answer STEADY-MS WHAT STATUS    the status line of each deal and claim, and the reason the
//                                   server gave for one it declined
// Stops after SECONDS or when standard input closes. Only 127.0.0.0/8 is used.
//
//   soak_phones PORT CODE PHONES DEALT SECONDS
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "stats.h"

namespace {

constexpr int kMinuteMs = 60000;
constexpr int kClaimEveryMs = 5 * kMinuteMs;
constexpr int kClaimants = 5;
constexpr int kNewGuestsPerMinute = 3;
constexpr int kAwayMs = 5000;
constexpr int kRetryMs = 2000;
constexpr int kRetries = 30;

// A source address of its own for each phone, so one address's limits do not hide the others.
QHostAddress source(int phone) {
    return QHostAddress(QStringLiteral("127.%1.%2.%3")
                            .arg(1 + phone / 62500)
                            .arg(1 + phone / 250 % 250)
                            .arg(1 + phone % 250));
}

struct Phone {
    QTcpSocket* live = nullptr;
    QByteArray pending;
    int card = 0;
    QString token;
    int heard = -1;  // the most numbers heard out so far
};

class Phones : public QObject {
public:
    Phones(quint16 port, QByteArray code, int count, int dealt)
        : m_port(port), m_code(std::move(code)), m_phones(size_t(count)) {
        for (int i = 0; i < count; ++i) i < dealt ? deal(i) : follow(i);
        every(kMinuteMs, [this] { comeAndGo(); });
        every(kClaimEveryMs, [this] { claim(); });
    }

private:
    void every(int ms, std::function<void()> action) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, std::move(action));
        timer->start(ms);
    }
    QByteArray post(const QByteArray& what, const QByteArray& body) const {
        return "POST /" + m_code + "/" + what +
               " HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    QTcpSocket* dial(int phone) {
        auto* socket = new QTcpSocket(this);
        socket->bind(source(phone));
        socket->connectToHost(QHostAddress::LocalHost, m_port);
        return socket;
    }
    // One request; done gets the whole reply once the server closes, or an empty one.
    void ask(int phone, const QByteArray& request, std::function<void(const QByteArray&)> done) {
        QTcpSocket* socket = dial(phone);
        auto reply = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::connected, socket,
                [socket, request] { socket->write(request); });
        connect(socket, &QTcpSocket::readyRead, socket,
                [socket, reply] { *reply += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [socket, reply, done] {
            *reply += socket->readAll();
            socket->deleteLater();
            done(*reply);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [socket, reply, done](auto error) {
            if (error == QAbstractSocket::RemoteHostClosedError) return;
            socket->deleteLater();
            done({});
        });
    }
    static QByteArray status(const QByteArray& reply) {
        const QByteArray line = reply.left(reply.indexOf("\r\n"));
        const QJsonObject body =
            QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
        return body.contains("reason") ? line + ' ' + body["reason"].toString().toUtf8() : line;
    }
    void answer(const char* what, const QByteArray& reply) {
        std::printf("answer %.3f %s %s\n", steadyMs(), what,
                    reply.isEmpty() ? "none" : status(reply).data());
    }
    // Asks for a card; a busy server is asked again a little later, the page would too.
    void deal(int phone, int tries = 0) {
        ask(phone, post("deal", "{}"), [this, phone, tries](const QByteArray& reply) {
            answer("deal", reply);
            const QJsonObject card =
                QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
            if (card.contains("token")) {
                m_phones[phone].card = card["number"].toInt();
                m_phones[phone].token = card["token"].toString();
            } else if (tries < kRetries) {
                return QTimer::singleShot(kRetryMs, this,
                                          [this, phone, tries] { deal(phone, tries + 1); });
            }
            follow(phone);
        });
    }
    void follow(int phone, int tries = 0) {
        QTcpSocket* socket = dial(phone);
        m_phones[phone].live = socket;
        m_phones[phone].pending.clear();
        connect(socket, &QTcpSocket::connected, socket,
                [this, socket] { socket->write("GET /" + m_code + "/live HTTP/1.1\r\n\r\n"); });
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket, phone] { read(socket, phone); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, phone, tries] {
            if (m_phones[phone].live != socket) return;
            m_phones[phone].live = nullptr;
            socket->deleteLater();
            if (tries < kRetries)
                QTimer::singleShot(kRetryMs, this,
                                   [this, phone, tries] { follow(phone, tries + 1); });
        });
    }
    void read(QTcpSocket* socket, int phone) {
        Phone& p = m_phones[phone];
        p.pending += socket->readAll();
        for (int end; (end = p.pending.indexOf("\n\n")) >= 0; p.pending.remove(0, end + 2)) {
            const QByteArray message = p.pending.left(end);
            const int data = message.indexOf("\ndata: ");
            if (data < 0) continue;
            const bool whole = message.startsWith("event: state\n");
            if (!whole && !message.startsWith("event: drawn\n")) continue;
            const QJsonObject json = QJsonDocument::fromJson(message.mid(data + 7)).object();
            const int count = whole ? int(json["drawn"].toArray().size())
                                    : json["at"].toInt() + int(json["numbers"].toArray().size());
            if (whole)
                std::printf("state %d %d %.3f\n", phone, count, steadyMs());
            else if (count > p.heard)
                std::printf("heard %d %d %.3f\n", phone, count, steadyMs());
            p.heard = std::max(p.heard, count);
        }
    }
    // A tenth of the phones hang up; they come back a few seconds later, some as new guests.
    void comeAndGo() {
        const int count = int(m_phones.size());
        for (int k = 0; k < count / 10; ++k) {
            const int phone = QRandomGenerator::global()->bounded(count);
            Phone& p = m_phones[phone];
            if (!p.live) continue;
            p.live->disconnect(this);
            p.live->abort();
            p.live->deleteLater();
            p.live = nullptr;
            const bool newGuest = k < kNewGuestsPerMinute;
            const int at = newGuest ? int(m_phones.size()) : phone;
            if (newGuest) m_phones.emplace_back();
            QTimer::singleShot(QRandomGenerator::global()->bounded(kAwayMs), this,
                               [this, at, newGuest] { newGuest ? deal(at) : follow(at); });
        }
        std::fflush(stdout);
    }
    void claim() {
        int claimed = 0;
        for (size_t i = 0; i < m_phones.size() && claimed < kClaimants; ++i) {
            const size_t phone = (i + m_claimFrom) % m_phones.size();
            if (m_phones[phone].token.isEmpty()) continue;
            const QJsonObject body{{"card", m_phones[phone].card},
                                   {"token", m_phones[phone].token}};
            ask(int(phone), post("claim", QJsonDocument(body).toJson(QJsonDocument::Compact)),
                [this](const QByteArray& reply) { answer("claim", reply); });
            ++claimed;
        }
        m_claimFrom += 37;
    }

    quint16 m_port;
    QByteArray m_code;
    std::vector<Phone> m_phones;
    size_t m_claimFrom = 0;
};

void raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "soak_phones PORT CODE PHONES DEALT SECONDS\n");
        return 2;
    }
    raiseFileLimit();
    QCoreApplication app(argc, argv);
    Phones phones(quint16(atoi(argv[1])), argv[2], atoi(argv[3]), atoi(argv[4]));
    QTimer::singleShot(atoi(argv[5]) * 1000, &app, &QCoreApplication::quit);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char byte;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    const int status = QCoreApplication::exec();
    std::fflush(stdout);
    return status;
}
