#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/files.h"
#include "platform/tlsroots.h"

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

class TestSystemFiles : public QObject {
    Q_OBJECT
private slots:
    void replaceTakesThePlaceOfTheOldFile_data();
    void replaceTakesThePlaceOfTheOldFile();
    void onlyRegularFilesAreRead();
    void aFolderInTheFilesPlaceIsLeftAlone();
    void writtenBytesReachTheDisk();
    void hostHomeIsAFolder();
    void theSystemsRootsComeAsPem();
};

void TestSystemFiles::replaceTakesThePlaceOfTheOldFile_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("sourceExists");
    QTest::newRow("over an old file") << true << true;
    QTest::newRow("into an empty place") << false << true;
    QTest::newRow("from nothing") << true << false;
}

void TestSystemFiles::replaceTakesThePlaceOfTheOldFile() {
    // A move puts the new game in the old one's place in one step, and nothing moves nothing.
    QFETCH(bool, targetExists);
    QFETCH(bool, sourceExists);
    QTemporaryDir folder;
    const QString from = folder.filePath("game.txt");
    const QString to = folder.filePath("game-previous.txt");
    if (sourceExists) write(from, "new");
    if (targetExists) write(to, "old");
    QCOMPARE(files::replace(from, to), sourceExists);
    files::syncFolder(to);
    QCOMPARE(read(to), QByteArray(sourceExists ? "new" : "old"));
    QVERIFY(!QFile::exists(from));
}

void TestSystemFiles::onlyRegularFilesAreRead() {
    // A folder or a missing file in a file's place reads as no file; a real one is read whole.
    QTemporaryDir folder;
    QStringList lines{"left over"};
    QVERIFY(QDir(folder.path()).mkdir("def.txt"));
    QVERIFY(!files::readLines(folder.filePath("def.txt"), lines));
    QVERIFY(lines.isEmpty());
    QVERIFY(!files::readLines(folder.filePath("missing.txt"), lines));
    write(folder.filePath("real.txt"), "one\r\ntwo");
    QVERIFY(files::readLines(folder.filePath("real.txt"), lines));
    QCOMPARE(lines, (QStringList{"one", "two"}));
}

void TestSystemFiles::aFolderInTheFilesPlaceIsLeftAlone() {
    // A save never replaces what is not a regular file, and one into a missing folder fails.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("def.txt"));
    files::WriteFault fault = files::WriteFault::None;
    QVERIFY(!files::writeLines(folder.filePath("def.txt"), {"x"}, &fault));
    QCOMPARE(fault, files::WriteFault::NotAFile);
    QVERIFY(QFileInfo(folder.filePath("def.txt")).isDir());
    QVERIFY(!files::writeLines(folder.filePath("gone/def.txt"), {"x"}, &fault));
    QCOMPARE(fault, files::WriteFault::Other);
}

void TestSystemFiles::writtenBytesReachTheDisk() {
    // The winners' file is pushed through to the disk, and is then as it was written.
    QTemporaryDir folder;
    QFile file(folder.filePath("record.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("時刻\r\n"), qint64(QByteArray("時刻\r\n").size()));
    QVERIFY(file.flush());
    QVERIFY(files::syncToDisk(file));
    files::allowOpenFiles(4096);
    file.close();
    QCOMPARE(read(folder.filePath("record.csv")), QByteArray("時刻\r\n"));
}

void TestSystemFiles::hostHomeIsAFolder() {
    // An installed program's folder is made inside a folder the host already has.
    const QString home = files::hostHome();
    QVERIFY(QDir::isAbsolutePath(home));
    QVERIFY(QFileInfo(home).isDir());
}

void TestSystemFiles::theSystemsRootsComeAsPem() {
    // Where OpenSSL cannot read the system's trusted roots, they are handed to it as one PEM file
    // of certificates in lines OpenSSL reads, the same file all the run long.
    const QString roots = systemRootsFile();
    QCOMPARE(systemRootsFile(), roots);
    if (roots.isEmpty()) QSKIP("OpenSSL reads this system's roots itself");
    const QByteArray pem = read(roots);
    static const QRegularExpression block(
        QStringLiteral("-----BEGIN CERTIFICATE-----\n((?:[A-Za-z0-9+/=]{1,64}\n)+)"
                       "-----END CERTIFICATE-----\n"));
    int certificates = 0;
    qsizetype end = 0;
    for (auto match = block.match(QString::fromLatin1(pem)); match.hasMatch();
         match = block.match(QString::fromLatin1(pem), end)) {
        QCOMPARE(match.capturedStart(), end);
        const QByteArray der = QByteArray::fromBase64(match.captured(1).toLatin1());
        QCOMPARE(der.left(1), QByteArray("\x30"));
        end = match.capturedEnd();
        ++certificates;
    }
    QVERIFY(certificates > 0);
    QCOMPARE(end, pem.size());
}

QTEST_GUILESS_MAIN(TestSystemFiles)
#include "test_systemfiles.moc"
