#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/folderclaim.h"

namespace {

const QString kLockName = QStringLiteral(".korimbo.lock");

// The lock this very process writes, in the words the lock file itself uses.
QByteArray ownLockText(const QTemporaryDir& scratch) {
    QLockFile lock(scratch.filePath("own.lock"));
    if (!lock.tryLock()) return {};
    QFile written(scratch.filePath("own.lock"));
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

}  // namespace

class TestFolderClaim : public QObject {
    Q_OBJECT

private slots:
    void leftLockIsTakenOver_data();
    void leftLockIsTakenOver();
};

void TestFolderClaim::leftLockIsTakenOver_data() {
    // What a crashed copy's lock said: nothing, or this start's own words with another number.
    QTest::addColumn<QString>("left");
    QTest::newRow("fresh folder") << QString();
    QTest::newRow("copy that is gone") << QStringLiteral("gone");
    // Wine starts a program again after its processes were killed with the number it had, and so
    // may a sandbox: the lock names this start itself.
    QTest::newRow("copy that had this start's number") << QStringLiteral("own");
}

void TestFolderClaim::leftLockIsTakenOver() {
    // A lock no running program holds is taken over at once, and given back at the end.
    QFETCH(QString, left);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(kLockName);
    if (!left.isNull()) {
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QList<QByteArray> lines = ownLockText(folder).split('\n');
        if (left == "gone") lines[0] = "999999";
        lock.write(lines.join('\n'));
    }
    {
        const FolderClaim claim(folder.path());
        QVERIFY(claim.held());
        qint64 holder = 0;
        QVERIFY(QLockFile(path).getLockInfo(&holder, nullptr, nullptr));
        QCOMPARE(holder, QCoreApplication::applicationPid());
    }
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestFolderClaim)
#include "test_folderclaim.moc"
