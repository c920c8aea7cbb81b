#include <QPointer>
#include <QTcpSocket>

#include "guests/body.h"
#include "guests/desk.h"
#include "guests/server.h"

namespace guests {

void GuestServer::post(QTcpSocket* socket, Client& client, const Request& request,
                       Route::Kind kind) {
    const Body body = readBody(request, client.head);
    if (body.state == Body::Incomplete) return;
    if (body.state == Body::Refused) return reply(socket, client, body.status);
    client.phase = Phase::Answering;
    client.head.clear();
    const QPointer<QTcpSocket> asking(socket);
    const auto waiting = [this, asking] {
        const auto found = asking ? m_clients.find(asking.data()) : m_clients.end();
        return found != m_clients.end() && found->phase == Phase::Answering;
    };
    m_desk->take(
        kind, body.bytes, client.from, m_updates.view(), m_now(),
        [this, asking, waiting](const Answer& answer) {
            if (waiting())
                reply(asking.data(), m_clients[asking.data()], answer.status, "application/json",
                      answer.body());
        },
        waiting);
    dealSoon();
}

}  // namespace guests
