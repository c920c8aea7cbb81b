#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "online/publisher.h"
#include "online/setup.h"

class QInputDialog;
namespace game {
class Game;
}

namespace online {

// Goes online and off as 拡張設定 says: finds the publishing password in the keyring, or asks
// for it, and hands the publisher the broker to publish to.
class Service : public QObject {
    Q_OBJECT
public:
    explicit Service(game::Game& game);

    Publisher& publisher() { return *m_publisher; }
    // Asks for the publishing password without blocking the game; a password given is kept and
    // used at once.
    void askPassword();
    // Where the password given last is kept, for the tab: empty when in the keyring.
    QString passwordNote() const { return m_passwordNote; }

signals:
    void passwordNoteChanged();

private:
    void applySoon() { m_apply.start(); }
    void apply();
    void goOnline(const Setup& setup, const QString& password);
    void followCards();
    void followRoom();

    game::Game& m_game;
    Publisher* m_publisher;
    QTimer m_apply;
    int m_applied = 0;  // counts the applies, so a late keyring answer to an older one is dropped
    QPointer<QInputDialog> m_asking;
    QString m_passwordNote;
};

}  // namespace online
