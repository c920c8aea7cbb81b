/*
 * Stores and looks up passwords by account through asynchronous keyring jobs, with a table in
 * memory behind them. Both directions run through runJob, which hands its callback a null job when
 * the keyring takes too long. A password enters the table only when its write did not succeed in
 * time, and a lookup tries the table before the keyring.
 */
#include "online/secret.h"

#include <qt6keychain/keychain.h>

#include <QHash>
#include <QTimer>
#include <memory>

namespace online {

namespace {

const QString kService = QStringLiteral("Korimbo");
// A keyring that would first ask the desktop to unlock or create itself may never answer.
constexpr int kPatienceMs = 5000;

// Nothing locks this table, so finding and keeping belong on one thread.
QHash<QString, QString>& forThisRun() {
    static QHash<QString, QString> passwords;
    return passwords;
}

// Runs job and then done once: with the job when it finished, with nothing when it took too long.
void runJob(QKeychain::Job* job, QObject* context, std::function<void(QKeychain::Job*)> done) {
    // Both connections below hold a copy of finish; sharing the function lets one copy see that
    // the other has used it up.
    auto once = std::make_shared<std::function<void(QKeychain::Job*)>>(std::move(done));
    auto* patience = new QTimer(context);
    patience->setSingleShot(true);
    const auto finish = [once, patience](QKeychain::Job* finished) {
        if (!*once) return;
        patience->deleteLater();
        // Emptied before the call, so whichever comes second, the job's end or the timeout, finds
        // nothing to run.
        std::exchange(*once, nullptr)(finished);
    };
    // With context as receiver, done is not run at all once context is gone.
    QObject::connect(job, &QKeychain::Job::finished, context, finish);
    QObject::connect(patience, &QTimer::timeout, context, [finish] { finish(nullptr); });
    job->setAutoDelete(true);
    // Without a keyring the job has to fail instead of storing the password unencrypted;
    // keepPassword then falls back to memory.
    job->setInsecureFallback(false);
    patience->start(kPatienceMs);
    job->start();
}

}  // namespace

void findPassword(const QString& account, QObject* context,
                  std::function<void(std::optional<QString>)> found) {
    // Here found runs before findPassword returns, not later as with a job.
    if (forThisRun().contains(account)) return found(forThisRun().value(account));
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(account);
    runJob(job, context, [found = std::move(found)](QKeychain::Job* finished) {
        if (!finished || finished->error() != QKeychain::NoError) return found(std::nullopt);
        found(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
    });
}

void keepPassword(const QString& account, const QString& password, QObject* context,
                  std::function<void(bool inKeyring)> kept) {
    // An entry left from an earlier failed write would otherwise hide the new password, since
    // findPassword looks here first.
    forThisRun().remove(account);
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(account);
    job->setTextData(password);
    runJob(job, context, [account, password, kept = std::move(kept)](QKeychain::Job* finished) {
        const bool inKeyring = finished && finished->error() == QKeychain::NoError;
        if (!inKeyring) forThisRun().insert(account, password);
        kept(inKeyring);
    });
}

}  // namespace online
