#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "packaging/usage.h"

namespace {

QString sourceFile(const QString& name) {
    QFile file(QStringLiteral(KORIMBO_SOURCE "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README's part under its "Command line" heading, up to the next heading of its rank.
QString readmeCommandLine() {
    const QString readme = sourceFile(QStringLiteral("README.md"));
    const QRegularExpressionMatch part =
        QRegularExpression(QStringLiteral("\\n(#+) Command line\\n(.*?)(\\n\\1 |$)"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(readme);
    return part.captured(2);
}

}  // namespace

class TestUsage : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutAScreenOrAFile_data();
    void answersWithoutAScreenOrAFile();
    void usageNamesEveryOption();
    void aFailedWriteIsNoSuccess();
};

void TestUsage::answersWithoutAScreenOrAFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    const QString usage = QString::fromUtf8(packaging::usage());
    const QString version = QString::fromUtf8(packaging::version());
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("help after a card job")
        << QStringList{"--print-cards", "2", "@/cards.pdf", "--help"} << usage;
    QTest::newRow("version after a check")
        << QStringList{"--check-card", "1", "--version", "--series", "K7QF"} << version;
}

void TestUsage::answersWithoutAScreenOrAFile() {
    // --help, -h and --version print the usage or the version on stdout and end with 0, with no
    // screen to open, no game started and no file written, not even the folder.
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QTemporaryDir home;
    const QString folder = home.filePath("event");
    for (QString& argument : arguments) argument.replace("@", folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("HOME", home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(KORIMBO_PROGRAM, QStringList{"--folder", folder} + arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Windows' console ends each line with CR LF.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).replace("\r\n", "\n"), out);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString());
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestUsage::usageNamesEveryOption() {
    // The usage, the manual page and the README's "Command line" name every option the program
    // takes, those its readers know included, and the usage says what the program does without
    // any.
    const QString usage = QString::fromUtf8(packaging::usage());
    QVERIFY(usage.contains("korimbo [--folder フォルダ]\n      BINGO"));
    QStringList options{"--folder", "--print-cards", "--check-card", "--series",
                        "--drawn",  "--help",        "-h",           "--version"};
    // Every option the command line's readers know, as they spell it.
    for (const QString reader : {"cards/commandline.cpp", "packaging/homefolder.cpp"}) {
        QRegularExpressionMatchIterator known =
            QRegularExpression("\"(--[a-z]+(-[a-z]+)*)[=\"]").globalMatch(sourceFile(reader));
        QVERIFY(known.hasNext());
        while (known.hasNext()) options << known.next().captured(1);
    }
    const QString manual = sourceFile("packaging/korimbo.1");
    QRegularExpressionMatchIterator named =
        QRegularExpression(R"(\\-(\\-[a-z]+(\\-[a-z]+)*|[a-z]\b))").globalMatch(manual);
    while (named.hasNext()) options << named.next().captured(0).remove('\\');
    options.removeDuplicates();
    const QString readme = readmeCommandLine();
    QVERIFY(!readme.isEmpty());
    for (const QString& option : options) {
        const QRegularExpression word("(^|[^-a-z])" + QRegularExpression::escape(option) +
                                      "($|[^-a-z])");
        QVERIFY2(usage.contains(word), qPrintable("usage: " + option));
        QVERIFY2(manual.contains(QString(option).replace("-", "\\-")),
                 qPrintable("manual: " + option));
        QVERIFY2(readme.contains(word), qPrintable("README: " + option));
    }
}

void TestUsage::aFailedWriteIsNoSuccess() {
    // A usage that could not be written (a full disk behind stdout) ends with 1, not 0.
    std::FILE* full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    char program[] = "korimbo";
    char help[] = "--help";
    char* argv[] = {program, help, nullptr};
    QCOMPARE(packaging::answerHelp(2, argv, full), std::optional<int>(1));
    char other[] = "--folder";
    char* game[] = {program, other, nullptr};
    QCOMPARE(packaging::answerHelp(2, game, full), std::optional<int>());
    std::fclose(full);
}

QTEST_MAIN(TestUsage)
#include "test_usage.moc"
