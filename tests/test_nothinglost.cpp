#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <random>

#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "tests/settingsversion.h"
#include "tests/support/fixture.h"

namespace {

// How long a child process may take to answer; only a hung child comes near it.
constexpr int kPatienceMs = 60000;

int fileVersion(const QString& folder) {
    QStringList lines;
    files::readLines(folder + "/def.txt", lines, 1 << 22);
    return settingsversion::versionOf(lines);
}

// The last version the writer reported as saved, once it has reported wanted more of them (or,
// when it has ended, everything it reported).
int readVersions(QProcess& writer, int wanted, int last) {
    int seen = 0;
    const auto take = [&] {
        for (; writer.canReadLine(); ++seen) last = writer.readLine().trimmed().toInt();
    };
    take();
    while (seen < wanted && writer.waitForReadyRead(kPatienceMs)) take();
    return last;
}

// True while the process holds a file of the folder open, as a save does with its new file.
bool saving(qint64 pid, const QString& folder) {
    const QDir open(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd :
         open.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().startsWith(folder + '/')) return true;
    return false;
}

// The signals the process has a handler for, from the kernel's record of it.
quint64 caughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool catches(qint64 pid, int signal) {
    return caughtSignals(pid) & (quint64(1) << (signal - 1));
}

// A copy of the real program in folder, with the given settings.
QString layProgram(const QTemporaryDir& folder, const QByteArray& settings) {
    const QString program = folder.filePath("korimbo");
    QFile::copy(KORIMBO_PROGRAM, program);
    QFile file(folder.filePath("def.txt"));
    if (file.open(QIODevice::WriteOnly)) file.write(settings);
    return program;
}

void start(QProcess& korimbo, const QString& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    korimbo.setProcessEnvironment(environment);
    korimbo.start(program, {});
}

// Waits until the program has come up far enough to close on the signal.
bool takesSignal(QProcess& korimbo, int signal) {
    QDeadlineTimer patience(kPatienceMs);
    while (!catches(korimbo.processId(), signal) && !patience.hasExpired())
        korimbo.waitForFinished(10);
    return catches(korimbo.processId(), signal);
}

}  // namespace

class TestNothingLost : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesOneWholeFile();
    void signalClosesTheProgramAndSaves_data();
    void signalClosesTheProgramAndSaves();
    void signalEndsTheProgramWhileASoundCloses_data();
    void signalEndsTheProgramWhileASoundCloses();
    void secondStartLeavesTheFirstAlone_data();
    void secondStartLeavesTheFirstAlone();
};

void TestNothingLost::killedSaveLeavesOneWholeFile() {
    // A save killed at any moment leaves def.txt whole: the version before it or the one it wrote.
    Fixture f;
    settingsversion::stamp(*f.open(), 0);
    f.closeMainWin();
    QCOMPARE(fileVersion(f.dir.path()), 0);
    std::mt19937 random(20240601);
    int onDisk = 0, finishedSaves = 0, duringSave = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess writer;
        writer.start(KORIMBO_SAVEWRITER, {f.dir.path(), QString::number(onDisk + 1)});
        QVERIFY(writer.waitForStarted(kPatienceMs));
        const int wanted = std::uniform_int_distribution<int>(0, 12)(random);
        int reported = readVersions(writer, wanted, onDisk);
        duringSave += saving(writer.processId(), f.dir.path());
        writer.kill();
        QVERIFY(writer.waitForFinished(kPatienceMs));
        reported = readVersions(writer, 1 << 30, reported);
        const int found = fileVersion(f.dir.path());
        QVERIFY2(found == reported || found == reported + 1,
                 qPrintable(QStringLiteral("kill %1: saved %2, file holds %3")
                                .arg(kill)
                                .arg(reported)
                                .arg(found)));
        finishedSaves += found == reported + 1;
        onDisk = found;
    }
    qInfo(
        "200 kills, %d of them in the middle of a save: %d left the version before, %d the "
        "version being saved; the folder holds %s",
        duringSave, 200 - finishedSaves, finishedSaves,
        qPrintable(QDir(f.dir.path()).entryList(QDir::Files).join(' ')));
}

void TestNothingLost::signalClosesTheProgramAndSaves_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestNothingLost::signalClosesTheProgramAndSaves() {
    // A logout or Ctrl+C closes the main window the normal way, which saves the settings.
    QFETCH(int, signal);
    QTemporaryDir folder;
    const QString program = layProgram(folder, "42\nおわり\nNoto Sans CJK JP\n\n\n\n\n6\n");
    QProcess korimbo;
    start(korimbo, program);
    QVERIFY(korimbo.waitForStarted(kPatienceMs));
    QVERIFY2(takesSignal(korimbo, signal), "the program never took the signal");
    ::kill(pid_t(korimbo.processId()), signal);
    QVERIFY(korimbo.waitForFinished(kPatienceMs));
    QCOMPARE(korimbo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(korimbo.exitCode(), 0);
    QStringList lines;
    QVERIFY(files::readLines(folder.filePath("def.txt"), lines));
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines.mid(0, 2), (QStringList{"42", "おわり"}));
}

void TestNothingLost::signalEndsTheProgramWhileASoundCloses_data() {
    signalClosesTheProgramAndSaves_data();
}

void TestNothingLost::signalEndsTheProgramWhileASoundCloses() {
    // A sound still closing on its own thread when the program ends is left to the process's end:
    // the toolkit is never torn down under it.
    QFETCH(int, signal);
    QProcess player;
    player.start(KORIMBO_CLOSINGPLAYER, {});
    QVERIFY(player.waitForReadyRead(kPatienceMs));
    QCOMPARE(player.readLine().trimmed(), QByteArray("ready"));
    ::kill(pid_t(player.processId()), signal);
    QVERIFY(player.waitForFinished(kPatienceMs));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);
}

void TestNothingLost::secondStartLeavesTheFirstAlone_data() {
    QTest::addColumn<bool>("leftBehind");
    QTest::addColumn<QByteArray>("leftLock");
    QTest::newRow("fresh folder") << false << QByteArray();
    QTest::newRow("lock of a crashed copy")
        << true << QByteArray("999999\nkorimbo\n") + QSysInfo::machineHostName().toUtf8() + "\n";
    QTest::newRow("empty lock cut short") << true << QByteArray();
}

void TestNothingLost::secondStartLeavesTheFirstAlone() {
    // A second start on the same folder ends at once and the first plays on and saves alone; a
    // lock left by a crashed copy is taken over.
    QFETCH(bool, leftBehind);
    QFETCH(QByteArray, leftLock);
    QTemporaryDir folder;
    const QString program = layProgram(folder, "42\nひとつだけ\n");
    if (leftBehind) {
        QFile lock(folder.filePath(".korimbo.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(leftLock);
    }
    QProcess first;
    start(first, program);
    QVERIFY(first.waitForStarted(kPatienceMs));
    QVERIFY2(takesSignal(first, SIGTERM), "the first start never came up");
    QProcess second;
    start(second, program);
    QVERIFY(second.waitForFinished(kPatienceMs));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("すでに動いています"));
    QCOMPARE(first.state(), QProcess::Running);
    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(kPatienceMs));
    QCOMPARE(first.exitCode(), 0);
    QStringList lines;
    QVERIFY(files::readLines(folder.filePath("def.txt"), lines));
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines.at(1), QStringLiteral("ひとつだけ"));
    QVERIFY(!QFile::exists(folder.filePath(".korimbo.lock")));
}

QTEST_MAIN(TestNothingLost)
#include "test_nothinglost.moc"
