#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "packaging/homefolder.h"

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

// A system install: <root>/usr/bin/korimbo and the samples in <root>/usr/share/korimbo.
QString installed(const QTemporaryDir& root) {
    for (const char* sample :
         {"item/ケーキ_3.jpg", "item/旅行券_1.jpg", "sound/ドラムロール.wav", "images/桜.jpg"})
        touch(root.filePath("usr/share/korimbo/") + sample);
    QDir().mkpath(root.filePath("usr/bin"));
    return root.filePath("usr/bin");
}

// The Windows installer's folder: korimbo.exe with the samples and installed.txt beside it.
QString marked(const QTemporaryDir& root) {
    for (const char* sample : {"item/ケーキ_3.jpg", "sound/ドラムロール.wav", "images/桜.jpg"})
        touch(root.filePath("Korimbo/") + sample);
    touch(root.filePath("Korimbo/installed.txt"));
    return root.filePath("Korimbo");
}

// The program's folder for each kind of install: a build folder, the system's, Windows' installer.
QString programFolder(const QString& install, const QTemporaryDir& root) {
    if (install == "system") return installed(root);
    if (install == "marked") return marked(root);
    return root.filePath("build/release");
}

QStringList tree(const QString& folder) {
    QStringList names;
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& name : QDir(folder + '/' + sub).entryList(QDir::Files, QDir::Name))
            names << sub + '/' + name;
    return names;
}

}  // namespace

class TestHomeFolder : public QObject {
    Q_OBJECT
private slots:
    void folderChoice_data();
    void folderChoice();
    void firstStartLaysOutTheSamples();
    void theHostsSettingsAreKept_data();
    void theHostsSettingsAreKept();
    void theHostsFoldersAreNeverFilledAgain();
};

void TestHomeFolder::folderChoice_data() {
    QTest::addColumn<QString>("install");  // "build", "system" or "marked"
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");  // relative to the home folder; "program" for its own
    QTest::newRow("build folder") << "build" << QStringList{"korimbo"} << "program";
    QTest::newRow("installed") << "system" << QStringList{"korimbo"} << "Korimbo";
    QTest::newRow("installed on Windows") << "marked" << QStringList{"korimbo"} << "Korimbo";
    QTest::newRow("--folder") << "system" << QStringList{"korimbo", "--folder", "/tmp/event"}
                              << "/tmp/event";
    QTest::newRow("--folder=") << "build" << QStringList{"korimbo", "--folder=/tmp/event"}
                               << "/tmp/event";
    QTest::newRow("--folder on Windows")
        << "marked" << QStringList{"korimbo", "--folder", "/tmp/event"} << "/tmp/event";
    QTest::newRow("--folder without a value")
        << "system" << QStringList{"korimbo", "--folder"} << "Korimbo";
}

void TestHomeFolder::folderChoice() {
    // An installed program keeps the host's files in ~/Korimbo (Documents on Windows); --folder
    // names another; a program anywhere else keeps them beside itself.
    QFETCH(QString, install);
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QTemporaryDir root;
    QTemporaryDir home;
    const QString program = programFolder(install, root);
    const packaging::FolderChoice choice = packaging::chooseFolder(arguments, program, home.path());
    const QString expected = folder == "program"      ? program
                             : folder.startsWith('/') ? QDir(folder).absolutePath()
                                                      : home.filePath(folder);
    QCOMPARE(choice.folder, expected);
    QCOMPARE(choice.samples.isEmpty(), install == "build");
}

void TestHomeFolder::firstStartLaysOutTheSamples() {
    // The first start copies the samples in, with settings that choose the sample sounds it has.
    QTemporaryDir root;
    QTemporaryDir home;
    const auto choice = packaging::chooseFolder({"korimbo"}, installed(root), home.path());
    QVERIFY(packaging::layOut(choice));
    QCOMPARE(tree(choice.folder), (QStringList{"images/桜.jpg", "item/ケーキ_3.jpg",
                                               "item/旅行券_1.jpg", "sound/ドラムロール.wav"}));
    QFile settings(choice.folder + "/def.txt");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(settings.readAll()).split('\n');
    QCOMPARE(lines.mid(4, 3), (QStringList{"ドラムロール.wav", "", ""}));
    QCOMPARE(lines.mid(16, 3), (QStringList{"1", "0", "0"}));
}

void TestHomeFolder::theHostsSettingsAreKept_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("own settings") << "own";
    QTest::newRow("a link") << "link";
    QTest::newRow("own sound folder") << "sound";
}

void TestHomeFolder::theHostsSettingsAreKept() {
    // Settings the host has, a link in their place, or a sound folder of the host's own (whose
    // sounds the samples may not be) keep the sample settings out.
    QFETCH(QString, before);
    QTemporaryDir root;
    QTemporaryDir home;
    const auto choice = packaging::chooseFolder({"korimbo"}, installed(root), home.path());
    const QString settings = choice.folder + "/def.txt";
    if (before == "own") touch(settings);
    if (before == "sound") QVERIFY(QDir().mkpath(choice.folder + "/sound"));
    if (before == "link") {
        if (QSysInfo::productType() == QLatin1String("windows"))
            QSKIP("A link Qt makes on Windows is a shortcut, not a link the system follows");
        QVERIFY(QDir().mkpath(choice.folder));
        QVERIFY(QFile::link(home.filePath("elsewhere.txt"), settings));
    }
    QVERIFY(packaging::layOut(choice));
    QCOMPARE(QFileInfo(settings).isSymLink(), before == "link");
    QVERIFY(!QFile::exists(home.filePath("elsewhere.txt")));
    QFile file(settings);
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none"),
             QByteArray(before == "own" ? "x" : "none"));
}

void TestHomeFolder::theHostsFoldersAreNeverFilledAgain() {
    // A sample the host removed stays removed, and an emptied folder stays empty.
    QTemporaryDir root;
    QTemporaryDir home;
    const auto choice = packaging::chooseFolder({"korimbo"}, installed(root), home.path());
    QVERIFY(packaging::layOut(choice));
    QFile::remove(choice.folder + "/item/ケーキ_3.jpg");
    QDir(choice.folder + "/images").removeRecursively();
    QDir().mkpath(choice.folder + "/images");
    QVERIFY(packaging::layOut(choice));
    QCOMPARE(tree(choice.folder), (QStringList{"item/旅行券_1.jpg", "sound/ドラムロール.wav"}));
}

QTEST_MAIN(TestHomeFolder)
#include "test_homefolder.moc"
