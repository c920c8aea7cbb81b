#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/helper.h"
#include "voice/callwav.h"
#include "voice/recordinglength.h"
#include "voice/synthesis.h"

namespace voice {

QString Call::key() const {
    return voice + '\n' + QString::number(rate) + '\n' + QString::number(volume) + '\n' + kana;
}

namespace {

// A voice that takes longer than this for a call, twice in a row (the first call may wait for
// the disk), is too slow to call a game with.
constexpr int kSlowestMs = 2000;
// A thread still in Open JTalk at quit is left behind: the program never waits for it.
constexpr int kFinishMs = 50;
// Calls not used for this long are removed from the folder.
constexpr int kKeptDays = 30;
// Far more than the longest call (ten seconds at 48 kHz are under 1 MB): a larger file in the
// folder is no call of ours.
constexpr qint64 kLargestCall = 4 * 1024 * 1024;

const QString kSlow = QStringLiteral("一つの読み上げに 2 秒以上かかる");
const QString kBroken = QStringLiteral("読み上げられない");

struct Outcome {
    Call call;
    QString wav;
    qint64 ms = -1;
    QString why;
};

struct Queue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Call> calls;
    bool closed = false;
    std::function<void(const Outcome&)> deliver;
};

// The same call in the same voice file is made once, whichever run of the program asks.
QString fileName(const Call& call) {
    const QFileInfo voice(call.voice);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(call.key().toUtf8());
    hash.addData(QByteArray::number(voice.size()));
    hash.addData(QByteArray::number(voice.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(32)) + QStringLiteral(".wav");
}

// How long the call kept at path plays; -1 unless it is a regular file of a call's size holding a
// WAV (a pipe, a link or a huge file is never opened).
qint64 keptLength(const QString& path) {
    const QFileInfo file(path);
    if (file.isSymLink() || !file.isFile() || file.size() > kLargestCall) return -1;
    return wavLength(path);
}

void touch(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

void removeOld(const QString& folder) {
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-kKeptDays);
    QDirIterator files(folder, {QStringLiteral("*.wav")}, QDir::Files);
    while (files.hasNext()) {
        const QFileInfo file(files.nextFileInfo());
        if (file.lastModified() < oldest) QFile::remove(file.filePath());
    }
}

// Runs Open JTalk once: the WAV it wrote, or why there is none (empty when it was only slow).
QByteArray speak(const jtalk::Install& install, const Call& call, const QString& raw,
                 QString& why) {
    QFile::remove(raw);
    const helper::Ending ending =
        helper::run(install.program, jtalk::arguments(install, call.voice, call.rate, raw),
                    call.kana.toUtf8() + '\n', kSlowestMs);
    if (ending == helper::Ending::NotStarted) {
        why = kBroken;
        return {};
    }
    QFile file(raw);
    const QByteArray wav = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    if (ending == helper::Ending::TimedOut) return {};
    const QByteArray even = evenCall(wav, call.volume);
    if (ending != helper::Ending::Succeeded || even.isEmpty()) why = kBroken;
    return even;
}

class Worker final : public QThread {
public:
    Worker(std::shared_ptr<Queue> queue, jtalk::Install install, QString folder, bool tidies)
        : m_queue(std::move(queue)),
          m_install(std::move(install)),
          m_folder(std::move(folder)),
          m_tidies(tidies) {}

private:
    void run() override {
        QDir().mkpath(m_folder);
        if (m_tidies) removeOld(m_folder);
        while (auto call = next()) {
            const Outcome outcome = make(*call);
            std::lock_guard hold(m_queue->lock);
            if (m_queue->deliver) m_queue->deliver(outcome);
        }
    }

    std::optional<Call> next() {
        std::unique_lock hold(m_queue->lock);
        m_queue->wake.wait(hold, [this] { return m_queue->closed || !m_queue->calls.empty(); });
        if (m_queue->closed) return std::nullopt;
        Call call = m_queue->calls.front();
        m_queue->calls.pop_front();
        return call;
    }

    Outcome make(const Call& call) {
        const QString wav = QDir(m_folder).filePath(fileName(call));
        if (const qint64 ms = keptLength(wav); ms >= 0) {
            touch(wav);
            return {call, wav, ms, {}};
        }
        // Whatever is in the call's place is replaced, never written through.
        QFile::remove(wav);
        QString why;
        QByteArray made;
        for (int attempt = 0; attempt < 2 && made.isEmpty() && why.isEmpty(); ++attempt)
            made = speak(m_install, call, wav + QStringLiteral(".part"), why);
        if (made.isEmpty()) return {call, {}, -1, why.isEmpty() ? kSlow : why};
        QSaveFile save(wav);
        if (save.open(QIODevice::WriteOnly) && save.write(made) == made.size() && save.commit())
            return {call, wav, wavLength(wav), {}};
        return {call, {}, -1, kBroken};
    }

    std::shared_ptr<Queue> m_queue;
    jtalk::Install m_install;
    QString m_folder;
    bool m_tidies;
};

// Calls are made side by side on a machine with cores to spare, so a game's are ready within
// seconds of the start; one at a time on a small one, where the game needs the rest.
int workerCount() {
    return std::clamp(QThread::idealThreadCount() / 3, 1, 4);
}

class JTalkSynthesis final : public Synthesis {
public:
    JTalkSynthesis(const jtalk::Install& install, const QString& folder)
        : m_queue(std::make_shared<Queue>()) {
        m_queue->deliver = [this](const Outcome& outcome) {
            QMetaObject::invokeMethod(this, [this, outcome] { arrived(outcome); });
        };
        for (int i = workerCount(); i > 0; --i) {
            m_workers.push_back(new Worker(m_queue, install, folder, m_workers.empty()));
            m_workers.back()->setObjectName(QStringLiteral("jtalk"));
        }
    }

    ~JTalkSynthesis() override {
        {
            std::lock_guard hold(m_queue->lock);
            m_queue->closed = true;
            m_queue->deliver = nullptr;
        }
        m_queue->wake.notify_all();
        QDeadlineTimer finish(kFinishMs);
        for (Worker* worker : m_workers)
            if (!worker->isRunning() || worker->wait(finish)) delete worker;
    }

    void prepare(const QList<Call>& calls) override {
        start();
        {
            std::lock_guard hold(m_queue->lock);
            m_queue->calls.assign(calls.begin(), calls.end());
        }
        m_queue->wake.notify_all();
    }

    void hurry(const Call& call) override {
        start();
        {
            std::lock_guard hold(m_queue->lock);
            std::erase(m_queue->calls, call);
            m_queue->calls.push_front(call);
        }
        m_queue->wake.notify_all();
    }

private:
    // Only a program that calls makes its folder of calls.
    void start() {
        if (m_started) return;
        m_started = true;
        for (Worker* worker : m_workers) worker->start(QThread::LowPriority);
    }

    void arrived(const Outcome& outcome) {
        if (outcome.wav.isEmpty()) {
            {
                std::lock_guard hold(m_queue->lock);
                std::erase_if(m_queue->calls,
                              [&](const Call& call) { return call.voice == outcome.call.voice; });
            }
            emit failed(outcome.call.voice, outcome.why);
            return;
        }
        emit made(outcome.call, outcome.wav, outcome.ms);
    }

    std::shared_ptr<Queue> m_queue;
    // Owned unless left behind at quit.
    std::vector<Worker*> m_workers;
    bool m_started = false;
};

}  // namespace

std::unique_ptr<Synthesis> jtalkSynthesis(const jtalk::Install& install, const QString& folder) {
    return std::make_unique<JTalkSynthesis>(install, folder);
}

}  // namespace voice
