#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <csignal>

#include "app/app.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"

namespace {

// The first eight values as the file writes them: max, terop, the number font, backimg, the three
// sound names, yoko.
QStringList headOf(const MainWin* w) {
    return {QString::number(w->max),
            w->terop,
            w->numberFont(),
            w->backimg,
            w->sName[0],
            w->sName[1],
            w->sName[2],
            QString::number(w->yoko)};
}

// Every held setting in the order of the file's lines.
QStringList settingsOf(const MainWin* w) {
    QStringList lines = headOf(w);
    for (int value : w->sousa) lines << QString::number(value);
    return lines;
}

// The text scale on line 22 is recomputed from the number font whenever the board is drawn, so
// settings are compared without it.
QStringList withoutScale(QStringList lines) {
    if (lines.size() > 21) lines.removeAt(21);
    return lines;
}

// The value a file line ends up in: line 1 max, line 8 yoko, lines 9 to 29 sousa(0) to sousa(20).
int heldAt(const MainWin* w, int line) {
    if (line == 1) return w->max;
    if (line == 8) return w->yoko;
    return w->sousa[line - 9];
}

// The operating settings of a fresh start, with the window's white colour copied in by a save.
QStringList savedDefaultSousa() {
    return defFile({{13, "255"}, {14, "255"}, {15, "255"}}).mid(8);
}

bool prizeButtonsShown(const MainWin* w) {
    return !w->sentakuBtn->isHidden() && !w->kkakuBtn->isHidden() && !w->shokaiBtn->isHidden();
}

// Makes every save into the application folder fail, until it goes out of scope.
class BlockedSaves {
public:
    enum Kind { ReadOnlyFolder, NoRoomForFiles };

    BlockedSaves(Kind kind, const QString& folder) : m_kind(kind), m_folder(folder) {
        if (m_kind == ReadOnlyFolder) {
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            // Writing past the size limit then fails with an error instead of ending the process.
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit none = m_oldLimit;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        }
    }

    ~BlockedSaves() {
        if (m_kind == ReadOnlyFolder) {
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
        }
    }

    // False when this process writes there all the same (root ignores the folder's mode).
    bool blocks() const {
        QFile probe(m_folder + "/probe.txt");
        if (!probe.open(QIODevice::WriteOnly)) return true;
        const bool written = probe.write("x") == 1 && probe.flush();
        probe.close();
        probe.remove();
        return !written;
    }

private:
    Kind m_kind;
    QString m_folder;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

}  // namespace

Q_DECLARE_METATYPE(BlockedSaves::Kind)

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults();
    void closingWritesEverySetting_data();
    void closingWritesEverySetting();
    void fileEndingEarly_data();
    void fileEndingEarly();
    void roundTripRestoresEverything();
    void windowStateFromFile_data();
    void windowStateFromFile();
    void anyLineEndAndBomAreRead_data();
    void anyLineEndAndBomAreRead();
    void damagedValuesAreLimited_data();
    void damagedValuesAreLimited();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void saveWritesOnlyARegularFile_data();
    void saveWritesOnlyARegularFile();
    void everyLineIsReadHoweverLong_data();
    void everyLineIsReadHoweverLong();
    void saveKeepsTheFileMode_data();
    void saveKeepsTheFileMode();
    void leftoversOfCutSavesAreRemoved();
    void numberSoundPlaysPerSpinAndStopsOnStop();
    void musicFollowsItsSwitchFromOpen_data();
    void musicFollowsItsSwitchFromOpen();
    void absentSoundsStaySilentAndKeepTheirNames_data();
    void absentSoundsStaySilentAndKeepTheirNames();
    void fontNotInstalledDrawsJapanese_data();
    void fontNotInstalledDrawsJapanese();
};

void TestSettingsFile::fontNotInstalledDrawsJapanese_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drawnWith");
    QTest::newRow("installed") << "DejaVu Sans"
                               << "DejaVu Sans";
    QTest::newRow("not installed") << "Osaka" << japaneseFamily();
    QTest::newRow("empty") << "" << japaneseFamily();
}

void TestSettingsFile::fontNotInstalledDrawsJapanese() {
    // The number is drawn in the named font when it is installed and in the Japanese font when it
    // is not; the name itself is kept and saved as it stands.
    QFETCH(QString, name);
    QFETCH(QString, drawnWith);
    Fixture f;
    f.writeDef(defFile({{3, name}}));
    MainWin* w = f.open();
    QCOMPARE(w->no->font().family(), drawnWith);
    QCOMPARE(w->numberFont(), name);
    w->textsizeSet();
    QCOMPARE(w->result->graphics().textFont(), drawnWith);
    f.closeMainWin();
    QCOMPARE(f.defLines().at(2), name);
}

void TestSettingsFile::missingFileGivesDefaults() {
    // Without a settings file the game starts from the defaults and the window stays as designed.
    Fixture f;
    MainWin* w = f.open();
    QCOMPARE(withoutScale(settingsOf(w)), withoutScale(defFile({{3, japaneseFamily()}})));
    for (const auto& sound : w->msound) QVERIFY(!sound);
    QVERIFY(!w->usesBackColor());
    QCOMPARE(w->backColor(), QColor(Qt::white));
    QVERIFY(!w->isFullScreenMode());
    QVERIFY(w->menuBarVisible());
    QVERIFY(prizeButtonsShown(w));
}

void TestSettingsFile::closingWritesEverySetting_data() {
    QTest::addColumn<bool>("byQuitting");
    QTest::newRow("close box") << false;
    QTest::newRow("quit menu") << true;
}

void TestSettingsFile::closingWritesEverySetting() {
    // Closing the main window, by its close box or by quitting, writes all 29 lines.
    QFETCH(bool, byQuitting);
    Fixture f;
    f.open();
    if (byQuitting) {
        menuBar1()->FileQuit->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        f.closeMainWin();
    }
    QVERIFY(!hasMainWin());
    QCOMPARE(withoutScale(f.defLines()),
             withoutScale(defFile({{3, japaneseFamily()}, {13, "255"}, {14, "255"}, {15, "255"}})));
}

void TestSettingsFile::fileEndingEarly_data() {
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("head");
    const QStringList eight = {"90",    "ようこそ", "ＭＳ ゴシック", "背景.png",
                               "a.wav", "b.wav",    "c.wav",         "4"};
    QTest::newRow("eight lines") << eight << eight;
    QTest::newRow("three lines") << QStringList{"30", "やあ", "Noto Sans CJK JP"}
                                 << QStringList{"30", "やあ", "Noto Sans CJK JP", "", "", "",
                                                "",   "6"};
    QTest::newRow("empty file") << QStringList{} << QStringList{"75", "", "", "", "", "", "", "6"};
}

void TestSettingsFile::fileEndingEarly() {
    // A file that ends by line 8 keeps its values, stop count 12, a white window, other settings 0.
    QFETCH(QStringList, file);
    QFETCH(QStringList, head);
    Fixture f;
    if (file.isEmpty())
        f.write("def.txt", {});
    else
        f.writeDef(file);
    MainWin* w = f.open();
    QCOMPARE(withoutScale(settingsOf(w)), withoutScale(head + defFile().mid(8)));
    QCOMPARE(w->backColor(), QColor(Qt::white));
    QVERIFY(!w->usesBackColor());
    QVERIFY(!w->isFullScreenMode());
    QVERIFY(w->menuBarVisible());
    f.closeMainWin();
    QCOMPARE(withoutScale(f.defLines()), withoutScale(head + savedDefaultSousa()));
}

void TestSettingsFile::roundTripRestoresEverything() {
    // Every value a save writes comes back on the next start, and the window state with it.
    const QStringList file = defFile({
        {1, "120"},
        {2, "ビンゴ大会へようこそ"},
        {3, "ヒラギノ角ゴ Pro W3"},
        {4, "背景.png"},
        {5, "数字.wav"},
        {6, "景品.wav"},
        {7, "音楽.wav"},
        {8, "5"},
        {9, "2"},
        {10, "1"},
        {11, "20"},
        {12, "1"},
        {13, "10"},
        {14, "20"},
        {15, "30"},
        {16, "1"},
        {17, "1"},
        {18, "1"},
        {19, "1"},
        {20, "1"},
        {21, "3"},
        {22, "150"},
        {23, "1"},
        {24, "-2"},
        {25, "300"},
        {26, "4"},
        {27, "5"},
        {28, "6"},
        {29, "-7"},
    });
    Fixture f;
    for (const char* name : {"数字.wav", "景品.wav", "音楽.wav"})
        f.makeWav(QStringLiteral("sound/") + name);
    f.makePicture("images/背景.png", 345, 414, Qt::blue);
    f.writeDef(file);
    f.open();
    f.closeMainWin();
    QCOMPARE(withoutScale(f.defLines()), withoutScale(file));

    MainWin* w = f.open();
    QCOMPARE(withoutScale(settingsOf(w)), withoutScale(file));
    for (int i = 0; i < 3; ++i) QVERIFY(w->msound[i]);
    QVERIFY(w->usesBackColor());
    QCOMPARE(w->backColor(), QColor(10, 20, 30));
    QVERIFY(w->isFullScreenMode());
    QVERIFY(!w->menuBarVisible());
    QVERIFY(!prizeButtonsShown(w));
    f.closeMainWin();
    QCOMPARE(withoutScale(f.defLines()), withoutScale(file));
}

void TestSettingsFile::windowStateFromFile_data() {
    QTest::addColumn<int>("prizeMode");
    QTest::addColumn<int>("colourSwitch");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("fullScreen");
    QTest::addColumn<bool>("prizeShown");
    QTest::addColumn<bool>("menuShown");
    QTest::addColumn<QString>("savedFullScreen");
    QTest::newRow("colour in use") << 0 << 1 << QColor(10, 20, 30) << 0 << true << true << "0";
    QTest::newRow("colour off but kept")
        << 0 << 0 << QColor(200, 100, 50) << 0 << true << true << "0";
    QTest::newRow("full screen") << 0 << 0 << QColor(0, 0, 0) << 1 << true << false << "1";
    QTest::newRow("menu hidden in a window")
        << 0 << 0 << QColor(0, 0, 0) << 2 << true << false << "0";
    QTest::newRow("one prize per click") << 1 << 0 << QColor(0, 0, 0) << 0 << true << true << "0";
    QTest::newRow("prize functions off") << 2 << 0 << QColor(0, 0, 0) << 0 << false << true << "0";
}

void TestSettingsFile::windowStateFromFile() {
    // The colour switch, the colour, full screen and the prize mode reach the window at start, and
    // a save writes back the window's colour and whether it is full screen.
    QFETCH(int, prizeMode);
    QFETCH(int, colourSwitch);
    QFETCH(QColor, colour);
    QFETCH(int, fullScreen);
    QFETCH(bool, prizeShown);
    QFETCH(bool, menuShown);
    QFETCH(QString, savedFullScreen);
    Fixture f;
    f.writeDef(defFile({{9, QString::number(prizeMode)},
                        {12, QString::number(colourSwitch)},
                        {13, QString::number(colour.red())},
                        {14, QString::number(colour.green())},
                        {15, QString::number(colour.blue())},
                        {20, QString::number(fullScreen)}}));
    MainWin* w = f.open();
    QCOMPARE(prizeButtonsShown(w), prizeShown);
    QCOMPARE(w->usesBackColor(), colourSwitch == 1);
    QCOMPARE(w->backColor(), colour);
    QCOMPARE(w->isFullScreenMode(), fullScreen == 1);
    QCOMPARE(w->menuBarVisible(), menuShown);
    f.closeMainWin();
    const QStringList saved = f.defLines();
    QCOMPARE(saved.mid(12, 3),
             (QStringList{QString::number(colour.red()), QString::number(colour.green()),
                          QString::number(colour.blue())}));
    QCOMPARE(saved.at(19), savedFullScreen);
}

void TestSettingsFile::anyLineEndAndBomAreRead_data() {
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CRLF with BOM") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray() << QByteArray("\r");
    QTest::newRow("LF with BOM") << QByteArray("\xEF\xBB\xBF") << QByteArray("\n");
}

void TestSettingsFile::anyLineEndAndBomAreRead() {
    // Any line end and a leading BOM are read; a save writes UTF-8 without BOM, each line ended by
    // LF.
    QFETCH(QByteArray, bom);
    QFETCH(QByteArray, lineEnd);
    const QStringList file = defFile({{1, "80"}, {2, "こんにちは"}, {8, "4"}, {11, "15"}});
    Fixture f;
    f.write("def.txt", bom + file.join(QString::fromLatin1(lineEnd)).toUtf8() + lineEnd);
    MainWin* w = f.open();
    QCOMPARE(withoutScale(settingsOf(w)), withoutScale(file));
    f.closeMainWin();
    QFile saved(f.path("def.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.endsWith('\n'));
    QCOMPARE(withoutScale(f.defLines()), withoutScale(file));
}

void TestSettingsFile::damagedValuesAreLimited_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("savedBack");
    auto row = [](const char* name, int line, const QString& written, int held,
                  const QString& savedBack) {
        QTest::newRow(name) << line << written << held << savedBack;
    };
    row("max 0", 1, "0", 75, "75");
    row("max negative", 1, "-5", 75, "75");
    row("max not a number", 1, "abc", 75, "75");
    row("max 1 stays", 1, "1", 1, "1");
    row("max 9999 stays", 1, "9999", 9999, "9999");
    row("max 10000", 1, "10000", 9999, "9999");
    row("max beyond int", 1, "99999999999", 9999, "9999");
    row("yoko 2", 8, "2", 6, "6");
    row("yoko 9", 8, "9", 6, "6");
    row("yoko 3 stays", 8, "3", 3, "3");
    row("yoko 8 stays", 8, "8", 8, "8");
    row("prize mode 3", 9, "3", 0, "0");
    row("prize mode negative", 9, "-1", 0, "0");
    row("prize mode 2 stays", 9, "2", 2, "2");
    row("stop mode 2", 10, "2", 0, "0");
    row("stop mode negative", 10, "-1", 0, "0");
    row("stop count 2", 11, "2", 12, "12");
    row("stop count negative", 11, "-4", 12, "12");
    row("stop count 3 stays", 11, "3", 3, "3");
    row("stop count 30 stays", 11, "30", 30, "30");
    row("stop count 31 stays", 11, "31", 31, "31");
    row("stop count ending within a minute stays", 11, "116", 116, "116");
    row("stop count past a minute", 11, "117", 116, "116");
    row("stop count beyond int", 11, "99999999999", 116, "116");
    row("colour switch 5 stays", 12, "5", 5, "5");
    row("red negative", 13, "-1", 0, "0");
    row("green 256", 14, "256", 255, "255");
    row("blue 1000", 15, "1000", 255, "255");
    row("picture switch 3 stays", 16, "3", 3, "3");
    row("full screen 2 stays", 20, "2", 2, "0");
    row("interval negative", 21, "-3", 0, "0");
    row("interval 5 stays", 21, "5", 5, "5");
    row("interval 9 stays", 21, "9", 9, "9");
    row("interval at the longest timer period stays", 21, "4294967", 4294967, "4294967");
    row("interval past the longest timer period", 21, "4294968", 4294967, "4294967");
    row("interval beyond int", 21, "99999999999", 4294967, "4294967");
    row("unused negative stays", 23, "-7", -7, "-7");
}

void TestSettingsFile::damagedValuesAreLimited() {
    // Values that would break the draw or the board are limited when read; the rest is kept as is.
    QFETCH(int, line);
    QFETCH(QString, written);
    QFETCH(int, held);
    QFETCH(QString, savedBack);
    Fixture f;
    f.writeDef(defFile({{line, written}}));
    MainWin* w = f.open();
    QCOMPARE(heldAt(w, line), held);
    f.closeMainWin();
    QCOMPARE(f.defLines().at(line - 1), savedBack);
}

void TestSettingsFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<BlockedSaves::Kind>("kind");
    QTest::newRow("read-only folder") << BlockedSaves::ReadOnlyFolder;
    QTest::newRow("no room for files") << BlockedSaves::NoRoomForFiles;
}

void TestSettingsFile::failedSaveKeepsOldFile() {
    // A save that cannot be written leaves the old file whole, says so once, and the game goes on.
    QFETCH(BlockedSaves::Kind, kind);
    Fixture f;
    const QStringList old = defFile({{1, "50"}, {2, "前回の設定"}});
    f.writeDef(old);
    MainWin* w = f.open();
    w->terop = QStringLiteral("新しい設定");
    {
        BlockedSaves blocked(kind, f.dir.path());
        if (!blocked.blocks())
            QSKIP("this process writes into a read-only folder all the same (it runs as root)");
        w->savedef();
        w->startBtn->click();
        f.advance(2000);
        QCOMPARE(w->clist->rowCount(), 1);
        f.closeMainWin();
    }
    QVERIFY(!hasMainWin());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].startsWith(QStringLiteral("設定を保存できませんでした：")));
    QCOMPARE(f.defLines(), old);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"def.txt"});
}

void TestSettingsFile::saveWritesOnlyARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file outside") << "link";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("device node") << "device";
}

void TestSettingsFile::saveWritesOnlyARegularFile() {
    // A def.txt that is a link, a folder or a pipe is left as it is: the save writes nothing, says
    // so once, and a link to a regular file is still read.
    QFETCH(QString, kind);
    Fixture f;
    QTemporaryDir outside;
    const QString target = outside.filePath("settings.txt");
    const QByteArray outsideBytes = (defFile({{2, "外のファイル"}}).join('\n') + '\n').toUtf8();
    const QByteArray def = QFile::encodeName(f.path("def.txt"));
    if (kind == "link") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(outsideBytes);
        file.close();
    }
    if (kind == "link" || kind == "dangling")
        QVERIFY(::symlink(QFile::encodeName(target).constData(), def.constData()) == 0);
    if (kind == "folder") f.makeFolder("def.txt");
    if (kind == "pipe") QVERIFY(::mkfifo(def.constData(), 0644) == 0);
    if (kind == "device" && ::mknod(def.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
        QSKIP("only root makes a device node");
    struct stat before {};
    QVERIFY(::lstat(def.constData(), &before) == 0);

    MainWin* w = f.open();
    QCOMPARE(w->terop,
             kind == "link" ? QStringLiteral("外のファイル") : QStringLiteral("Lets BINGO"));
    QCOMPARE(w->max, 75);
    w->setBtn->click();
    defWin()->PushButton3->click();
    f.closeMainWin();

    struct stat after {};
    QVERIFY(::lstat(def.constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].contains(QStringLiteral("通常のファイルではありません")));
    QFile file(target);
    if (kind == "link") {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), outsideBytes);
    } else {
        QVERIFY(!file.exists());
    }
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::NoSymLinks), QStringList{});
}

void TestSettingsFile::everyLineIsReadHoweverLong_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("held");
    const QString longest = QString(32767, QChar(u'あ'));
    QTest::newRow("10 MB message")
        << 2 << QString(10 << 20, QChar(u'x')) << QString(32767, QChar(u'x'));
    QTest::newRow("message of 4 MB characters of 3 bytes")
        << 2 << QString(4 << 20, QChar(u'あ')) << longest;
    QTest::newRow("the longest message stays whole") << 2 << longest << longest;
    QTest::newRow("emoji cut whole")
        << 2 << QString::fromUtf8("🎉").repeated(40000) << QString::fromUtf8("🎉").repeated(32767);
    QTest::newRow("10 MB sound name")
        << 5 << QString(10 << 20, QChar(u's')) << QString(32767, QChar(u's'));
}

void TestSettingsFile::everyLineIsReadHoweverLong() {
    // An over-long line is cut to the longest value a field holds, and every line after it is read.
    QFETCH(int, line);
    QFETCH(QString, value);
    QFETCH(QString, held);
    const QStringList file = defFile({{1, "42"}, {8, "4"}, {11, "20"}, {29, "-7"}, {line, value}});
    Fixture f;
    f.writeDef(file);
    MainWin* w = f.open();
    QCOMPARE(line == 2 ? w->terop : w->sName[0], held);
    QCOMPARE(w->max, 42);
    QCOMPARE(w->yoko, 4);
    QCOMPARE(w->sousa[2], 20);
    QCOMPARE(w->sousa[20], -7);
    f.closeMainWin();
    QStringList expected = file;
    expected[line - 1] = held;
    QCOMPARE(withoutScale(f.defLines()), withoutScale(expected));
}

void TestSettingsFile::saveKeepsTheFileMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("rw-r-----") << 0640;
    QTest::newRow("rw-------") << 0600;
    QTest::newRow("rw-rw-rw-") << 0666;
    QTest::newRow("r--r--r--") << 0444;
}

void TestSettingsFile::saveKeepsTheFileMode() {
    // A save keeps def.txt's mode; a read-only def.txt that this user may not write keeps its
    // settings and says so.
    QFETCH(int, mode);
    Fixture f;
    f.writeDef(defFile({{2, "前回"}}));
    const QByteArray def = QFile::encodeName(f.path("def.txt"));
    QVERIFY(::chmod(def.constData(), mode_t(mode)) == 0);
    MainWin* w = f.open();
    w->terop = QStringLiteral("今回");
    f.closeMainWin();
    struct stat after {};
    QVERIFY(::stat(def.constData(), &after) == 0);
    QCOMPARE(int(after.st_mode & 07777), mode);
    const bool writable = ::access(def.constData(), W_OK) == 0;
    QCOMPARE(f.defLines().at(1), writable ? QStringLiteral("今回") : QStringLiteral("前回"));
    QCOMPARE(f.dialogs.messages.size(), writable ? 0 : 1);
}

void TestSettingsFile::leftoversOfCutSavesAreRemoved() {
    // The temporaries that cut-short saves left beside def.txt are removed at start; the host's
    // own files, links and folders of similar names stay.
    Fixture f;
    f.writeDef(defFile());
    const QStringList leftovers = {"def.txt.yYNOcc", "def.txt.AbCdEf", "def.txt.zZzZzZ"};
    const QStringList kept = {"def.txt.backup", "def.txt.BACKUP",  "def.txt.bak",
                              "def.txt.AbCdE1", "def.txt.AbCdEfG", "def.txt~",
                              "memo.txt.AbCdEf"};
    for (const QString& name : leftovers + kept) f.write(name, "75\nLets BINGO\n");
    QVERIFY(::symlink("def.txt", QFile::encodeName(f.path("def.txt.LiNkEd")).constData()) == 0);
    f.makeFolder("def.txt.FoLdEr");
    f.open();
    QStringList expected = kept;
    expected << "def.txt"
             << "def.txt.FoLdEr"
             << "def.txt.LiNkEd";
    expected.sort();
    QCOMPARE(QDir(f.dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             expected);
}

void TestSettingsFile::numberSoundPlaysPerSpinAndStopsOnStop() {
    // With the number sound on it plays once at the start of every spin and stops on the stop
    // press.
    Fixture f;
    f.makeWav("sound/kazu.wav");
    f.writeDef(defFile({{5, "kazu.wav"}, {10, "1"}, {17, "1"}}));
    MainWin* w = f.open();
    QVERIFY(f.sound.log().isEmpty());
    w->startBtn->click();
    f.advance(500);
    QCOMPARE(f.sound.log(), QStringList{"play kazu.wav"});
    w->startBtn->click();
    f.advance(3000);
    QCOMPARE(w->startBtn->text(), QStringLiteral("スタート"));
    w->startBtn->click();
    QCOMPARE(f.sound.log(), (QStringList{"play kazu.wav", "stop kazu.wav", "play kazu.wav"}));
}

void TestSettingsFile::musicFollowsItsSwitchFromOpen_data() {
    QTest::addColumn<QString>("musicSwitch");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("on") << "1" << QStringList{"loop bgm.wav"};
    QTest::newRow("off") << "0" << QStringList{"stop bgm.wav"};
}

void TestSettingsFile::musicFollowsItsSwitchFromOpen() {
    // The music loops from the start when its switch is on, and is kept stopped when it is off.
    QFETCH(QString, musicSwitch);
    QFETCH(QStringList, log);
    Fixture f;
    f.makeWav("sound/bgm.wav");
    f.writeDef(defFile({{7, "bgm.wav"}, {19, musicSwitch}}));
    f.open();
    QCOMPARE(f.sound.log(), log);
}

void TestSettingsFile::absentSoundsStaySilentAndKeepTheirNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << "";
    QTest::newRow("missing file") << "nai.wav";
    QTest::newRow("text file named .wav") << "memo.wav";
    QTest::newRow("parent folder") << "../bgm.wav";
    QTest::newRow("sub folder") << "sub/bgm.wav";
}

void TestSettingsFile::absentSoundsStaySilentAndKeepTheirNames() {
    // A slot whose name finds no sound in the sound folder stays silent; the name is kept and
    // saved.
    QFETCH(QString, name);
    Fixture f;
    f.makeWav("bgm.wav");
    f.makeWav("sound/sub/bgm.wav");
    f.write("sound/memo.wav", "not a sound at all\n");
    f.writeDef(
        defFile({{5, name}, {6, name}, {7, name}, {10, "1"}, {17, "1"}, {18, "1"}, {19, "1"}}));
    MainWin* w = f.open();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!w->msound[i]);
        QCOMPARE(w->sName[i], name);
    }
    w->startBtn->click();
    f.advance(500);
    w->startBtn->click();
    f.advance(3000);
    QCOMPARE(w->clist->rowCount(), 1);
    QVERIFY(f.sound.log().isEmpty());
    f.closeMainWin();
    QCOMPARE(f.defLines().mid(4, 3), (QStringList{name, name, name}));
}

QTEST_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
