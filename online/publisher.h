#pragma once

#include <QObject>
#include <QTimer>

#include "online/link.h"
#include "online/messages.h"

namespace game {
class Game;
}

namespace online {

// Follows the game and hands each change to the broker's link, once per change. The game's
// thread only builds a few small messages per settle; it never waits for the link, and going
// off or quitting leaves a link that hangs on a frozen broker behind.
class Publisher : public QObject {
    Q_OBJECT
public:
    enum class Status { Off, Connecting, Connected, Failed };

    Publisher(game::Game& game, QObject* parent);
    ~Publisher() override;

    void goOnline(const Broker& broker);
    void goOffline();
    // Off because it cannot go online: why, in the tab's words.
    void stayOffline(const QString& reason);

    Status status() const { return m_status; }
    QString reason() const { return m_reason; }
    // 「配信中」, 「接続できません：…」 and the like.
    QString statusText() const;
    // What the game has handed over to publish, in PUBLISH bytes, since the start.
    qint64 bytesHandedOver() const { return m_bytesHandedOver; }
    Mirror& mirror() { return m_mirror; }
    // Hands over what changed in the mirror, once the game's signals of the moment are in.
    void flushSoon() { soon(); }

signals:
    void statusChanged();

private:
    void follow(game::Game& game);
    void leaveLink();
    void soon();
    void flush();
    void onState(Link::State state, const QString& reason);
    void setStatus(Status status, const QString& reason = {});

    Mirror m_mirror;
    QTimer m_soon;
    bool m_refreshDue = false;
    QString m_base;
    Link* m_link = nullptr;
    Status m_status = Status::Off;
    QString m_reason;
    qint64 m_bytesHandedOver = 0;
};

}  // namespace online
