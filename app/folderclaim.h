#pragma once

#include <QLockFile>
#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

// One Korimbo per application folder, so that two copies never save over each other's settings:
// the first start holds the folder's lock, and a later start on the same folder asks the first to
// come to the front and ends. A lock left by a crash is taken over, also when the copy that
// left it had the number this start now has.
class FolderClaim {
public:
    explicit FolderClaim(const QString& folder);
    ~FolderClaim();
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // False when another Korimbo runs on the folder; it has been asked to come to the front.
    bool held() const { return m_held; }
    // From now on a later start on the folder brings window to the front.
    void bringForwardOnRequest(QWidget* window);

private:
    bool takeOver();
    bool askHolderForward() const;
    void listen();
    void bringForward() const;

    QLockFile m_lock;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWidget> m_window;
    bool m_held = false;
};
