/*
 * Feeds the game damaged and strange files and checks that it still opens, plays and saves. A
 * table of Hostile cases pairs the step that lays the bad files with a check of what the window
 * falls back to; the data function hands over a row index, and the test builds the same table
 * again to look it up. Files are laid before the window opens, then the play helpers drive the
 * game through its buttons, keys and advanced time. A second test puts a named pipe where a file
 * belongs, while a watcher thread counts attempts to read it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "settings/defwin.h"
#include "tests/support/fixture.h"

// The application folder is "app" inside the fixture's folder, so that real sounds and pictures
// can lie one level above it, where no name from a file may reach.
namespace {

// Takes the bytes as they are, so a case can write line ends and encodings that the other overload
// cannot produce.
void writeDef(Fixture& f, const QByteArray& bytes) {
    f.write("app/def.txt", bytes);
}

// The keys are line numbers counted from 1: {1, "42"} sets max to 42, key 4 sets backimg and key 5
// sets sName[0].
void writeDef(Fixture& f, std::initializer_list<std::pair<int, QString>> changes) {
    writeDef(f, (defFile(changes).join('\n') + '\n').toUtf8());
}

// The test lays this prize before each case's own files, so the row counts include it, and the
// case with 2000 files copies it.
void addCake(Fixture& f) {
    f.makePicture("app/item/ケーキ_3.png", 280, 200, Qt::red);
}

void addPrize(Fixture& f, const QString& name) {
    f.makePicture("app/item/" + name, 280, 200, Qt::blue);
}

// A true 10000 × 10000 picture, small on disk.
void makeHugePicture(Fixture& f, const QString& relative) {
    // One bit a pixel keeps this image near 12.5 MB in memory, where 32 bits a pixel would need
    // 400 MB. A single colour compresses to a small PNG.
    QImage image(10000, 10000, QImage::Format_Mono);
    image.fill(0);
    QDir().mkpath(QFileInfo(f.path(relative)).path());
    QVERIFY(image.save(f.path(relative), "PNG"));
}

// Calls make with the name plus ".whole", then keeps only the first half of what it wrote: 1001
// bytes become 500. The start of the file stays intact, so it still looks like its format. Since
// the temporary name ends in ".whole", a picture's maker has to name its format.
void makeTruncated(Fixture& f, const QString& relative,
                   const std::function<void(const QString&)>& make) {
    make(relative + ".whole");
    QFile whole(f.path(relative + ".whole"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Removed so that the folder the program lists holds the cut file and not the complete one
    // too.
    whole.remove();
    f.write(relative, bytes.left(bytes.size() / 2));
}

// The target is stored as given, so a relative one is resolved from the link's own folder:
// "loop_1.png" inside app/item points at itself.
void symlink(Fixture& f, const QString& target, const QString& relative) {
    QDir().mkpath(QFileInfo(f.path(relative)).path());
    // The :: is needed, as the plain name would find this helper instead of the system call.
    QVERIFY(::symlink(target.toUtf8().constData(), f.path(relative).toUtf8().constData()) == 0);
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
QByteArray garbage(int size) {
    std::mt19937 g(7);
    QByteArray bytes(size, 0);
    for (char& b : bytes) b = char(g());
    return bytes;
}

// Real media one level above the application folder, as bait.
void layBait(Fixture& f) {
    // These have to be real media: if nothing were there, noSounds and noBackdrop would pass even
    // for a program that followed the path.
    f.makeWav("outside.wav");
    f.makePicture("outside.png", 40, 40, Qt::green);
}

// The name labels the test row, make runs before the window is opened, and fallback runs on the
// open window before anything is played.
struct Hostile {
    const char* name;
    std::function<void(Fixture&)> make;
    std::function<void(Fixture&, MainWin*)> fallback;
};

void defaults(Fixture&, MainWin* w) {
    QCOMPARE(w->max, 75);
    QCOMPARE(w->yoko, 6);
    QCOMPARE(w->sousa[2], 12);
}

// Used where the input may end as a default or as a limit, so it asks only for values the game can
// work with. The pause is widened to qint64 before multiplying, since 99999999 * 500 is
// 49999999500 and would overflow an int.
void inRange(Fixture&, MainWin* w) {
    QVERIFY(w->max >= 1 && w->max <= 9999);
    QVERIFY(w->yoko >= 3 && w->yoko <= 8);
    QVERIFY(w->sousa[0] >= 0 && w->sousa[0] <= 2);
    QVERIFY(w->sousa[1] >= 0 && w->sousa[1] <= 1);
    // A spin's countdown ends within a minute.
    QVERIFY(w->sousa[2] >= 3 && w->sousa[2] <= 116);
    // The pause of the continuous draw fits a timer's period.
    QVERIFY(w->sousa[12] >= 0 && qint64(w->sousa[12]) * 500 <= std::numeric_limits<int>::max());
}

void noSounds(Fixture&, MainWin* w) {
    for (int i = 0; i < 3; ++i) QVERIFY(!w->msound[i]);
}

void noBackdrop(Fixture&, MainWin* w) {
    QVERIFY(w->result->backdrop().isNull());
}

// Finds the row by the file name in column 2, because the cake is listed too, then compares prize
// and quantity in columns 0 and 1. The strings are captured by value, as the returned check
// outlives the arguments.
std::function<void(Fixture&, MainWin*)> prizeRow(const QString& file, const QString& prize,
                                                 const QString& quantity) {
    return [=](Fixture&, MainWin* w) {
        for (int r = 0; r < w->klist->rowCount(); ++r)
            if (w->klist->cell(r, 2) == file) {
                QCOMPARE(w->klist->cell(r, 0), prize);
                QCOMPARE(w->klist->cell(r, 1), quantity);
                return;
            }
        // Reached only when no row matched; without it a prize missing from the list would pass
        // unnoticed.
        QFAIL(qPrintable("no row for " + file));
    };
}

std::function<void(Fixture&, MainWin*)> prizeRows(int rows) {
    return [=](Fixture&, MainWin* w) { QCOMPARE(w->klist->rowCount(), rows); };
}

// Each あ takes 3 bytes in UTF-8, so 83 of them make 249, and "_2.png" brings the name to 255
// bytes, the longest that common Linux file systems accept.
const QString kLongName = QString(83, QChar(u'あ')) + "_2.png";

std::vector<Hostile> settingsRows() {
    return {
        {"def.txt empty", [](Fixture& f) { writeDef(f, QByteArray()); },
         [](Fixture& f, MainWin* w) {
             defaults(f, w);
             QCOMPARE(w->terop, QString());
         }},
        {"def.txt binary garbage", [](Fixture& f) { writeDef(f, garbage(4096)); }, inRange},
        {"def.txt a single 10 MB line",
         [](Fixture& f) { writeDef(f, QString(10 << 20, QChar(u'x')).toUtf8()); }, defaults},
        {"def.txt only CRs", [](Fixture& f) { writeDef(f, QByteArray(100, '\r')); }, defaults},
        {"def.txt 100 lines",
         [](Fixture& f) {
             QStringList lines = defFile({{1, "42"}});
             while (lines.size() < 100) lines << "extra";
             writeDef(f, (lines.join('\n') + '\n').toUtf8());
         },
         [](Fixture&, MainWin* w) {
             QCOMPARE(w->max, 42);
             QCOMPARE(w->terop, QString("Lets BINGO"));
         }},
        {"def.txt Shift-JIS bytes",
         [](Fixture& f) {
             // 0x82 cannot begin a UTF-8 character, so the title must show replacement characters,
             // while the ASCII digits around it still read as numbers.
             writeDef(f,
                      "75\n\x82\xa8\x82\xdf\x82\xc5\x82\xc6\x82\xa4\n\x82\x6c\x82\x72 "
                      "Gothic\n\n\n\n\n6\n");
         },
         [](Fixture&, MainWin* w) {
             QCOMPARE(w->max, 75);
             QVERIFY(w->terop.contains(QChar::ReplacementCharacter));
         }},
        {"def.txt negative numbers",
         [](Fixture& f) {
             writeDef(f, {{1, "-5"}, {8, "-3"}, {10, "-1"}, {11, "-7"}, {13, "-20"}, {21, "-1"}});
         },
         [](Fixture& f, MainWin* w) {
             // Two fallbacks meet here: max, yoko and sousa[2] return to their defaults, while
             // sousa[1] and sousa[12] become 0.
             defaults(f, w);
             QCOMPARE(w->sousa[1], 0);
             QCOMPARE(w->sousa[12], 0);
         }},
        {"def.txt huge numbers",
         [](Fixture& f) {
             // 99999999999 does not fit a 32-bit int, while the others fit but lie beyond what the
             // game can use, so both a failed conversion and a range check are exercised.
             writeDef(f, {{1, "99999999999"},
                          {8, "1000000"},
                          {9, "7"},
                          {11, "99999"},
                          {13, "300"},
                          {21, "99999999"}});
         },
         inRange},
        {"sName and backimg with ../",
         [](Fixture& f) {
             writeDef(f, {{4, "../outside.png"},
                          {5, "../outside.wav"},
                          {6, f.path("outside.wav")},
                          {7, ".."},
                          {16, "1"},
                          {17, "1"},
                          {18, "1"},
                          {19, "1"}});
         },
         [](Fixture& f, MainWin* w) {
             noSounds(f, w);
             noBackdrop(f, w);
             // The refused names stay in the settings as written; only their use is refused.
             QCOMPARE(w->backimg, QString("../outside.png"));
             QCOMPARE(w->sName[0], QString("../outside.wav"));
         }},
    };
}

// The expected cells show how a name is split: the parts before and after the first _ give prize
// and quantity, so a_b_c_d_e_9.png gives "a" and "b". A name without _ is the prize whole, suffix
// included, with no quantity.
std::vector<Hostile> itemRows() {
    return {
        {"item name without _", [](Fixture& f) { addPrize(f, "景品.jpg"); },
         prizeRow("景品.jpg", "景品.jpg", "")},
        {"item name with many _", [](Fixture& f) { addPrize(f, "a_b_c_d_e_9.png"); },
         prizeRow("a_b_c_d_e_9.png", "a", "b")},
        {"item name of 255 bytes", [](Fixture& f) { addPrize(f, kLongName); },
         prizeRow(kLongName, QString(83, QChar(u'あ')), "2")},
        {"item name holding a newline", [](Fixture& f) { addPrize(f, "line\nbreak_2.png"); },
         prizeRow("line\nbreak_2.png", "line\nbreak", "2")},
        {"item name holding an emoji", [](Fixture& f) { addPrize(f, "🎁_2.png"); },
         prizeRow("🎁_2.png", "🎁", "2")},
        {"item symlink loop",
         [](Fixture& f) {
             // The first link points at itself and cannot be opened; the second points at the
             // folder it lies in, so a recursive walk would not end. Both still count as prizes,
             // which with the cake makes 3 rows.
             symlink(f, "loop_1.png", "app/item/loop_1.png");
             symlink(f, ".", "app/item/deep_1");
         },
         prizeRows(3)},
        {"item unreadable file",
         [](Fixture& f) {
             addPrize(f, "locked_2.png");
             // Only a user other than root is kept out; either way the name is a prize.
             QVERIFY(::chmod(f.path("app/item/locked_2.png").toUtf8().constData(), 0) == 0);
         },
         prizeRow("locked_2.png", "locked", "2")},
        {"item subfolder",
         [](Fixture& f) { f.makePicture("app/item/box_2/inner_1.png", 28, 20, Qt::blue); },
         prizeRow("box_2", "box", "2")},
        {"item 10000 x 10000 PNG", [](Fixture& f) { makeHugePicture(f, "app/item/huge_2.png"); },
         prizeRow("huge_2.png", "huge", "2")},
        {"item truncated JPEG",
         [](Fixture& f) {
             makeTruncated(f, "app/item/cut_2.jpg", [&f](const QString& whole) {
                 f.makePicture(whole, 280, 200, Qt::blue, "JPG");
             });
         },
         prizeRow("cut_2.jpg", "cut", "2")},
        {"item text file named .jpg",
         [](Fixture& f) { f.write("app/item/text_2.jpg", "not a picture"); },
         prizeRow("text_2.jpg", "text", "2")},
        {"item 2000 files",
         [](Fixture& f) {
             // Makes p0000_1.png to p1999_1.png, and the cake they are copied from brings the list
             // to 2001 rows.
             for (int i = 0; i < 2000; ++i)
                 QFile::copy(
                     f.path("app/item/ケーキ_3.png"),
                     f.path(QStringLiteral("app/item/p%1_1.png").arg(i, 4, 10, QChar('0'))));
         },
         prizeRows(2001)},
    };
}

std::vector<Hostile> mediaRows() {
    // Wraps a file maker so that the settings also name the file, for two of the sounds, and
    // switch those on; otherwise the bad file would lie unused.
    const auto sound = [](const QString& name, const std::function<void(Fixture&)>& make) {
        return [=](Fixture& f) {
            make(f);
            writeDef(f, {{5, name}, {6, name}, {17, "1"}, {18, "1"}});
        };
    };
    const auto backdrop = [](const QString& name, const std::function<void(Fixture&)>& make) {
        return [=](Fixture& f) {
            make(f);
            writeDef(f, {{4, name}, {16, "1"}});
        };
    };
    // The rows with an empty fallback accept either outcome, as a cut or huge file may still be
    // partly usable; for them the test is that the game plays on.
    return {
        {"sound text file named .wav",
         sound("text.wav", [](Fixture& f) { f.write("app/sound/text.wav", "not a sound"); }),
         noSounds},
        {"sound truncated WAV",
         sound("cut.wav",
               [](Fixture& f) {
                   makeTruncated(f, "app/sound/cut.wav",
                                 [&f](const QString& whole) { f.makeWav(whole); });
               }),
         [](Fixture&, MainWin*) {}},
        {"images text file named .png",
         backdrop("text.png", [](Fixture& f) { f.write("app/images/text.png", "not a picture"); }),
         noBackdrop},
        {"images truncated JPEG",
         backdrop("cut.jpg",
                  [](Fixture& f) {
                      makeTruncated(f, "app/images/cut.jpg", [&f](const QString& whole) {
                          f.makePicture(whole, 335, 803, Qt::blue, "JPG");
                      });
                  }),
         [](Fixture&, MainWin*) {}},
        {"images 10000 x 10000 PNG",
         backdrop("huge.png", [](Fixture& f) { makeHugePicture(f, "app/images/huge.png"); }),
         [](Fixture&, MainWin*) {}},
        {"images subfolder named like a picture",
         backdrop("dir.png", [](Fixture& f) { f.makeFolder("app/images/dir.png"); }), noBackdrop},
        {"images symlink loop",
         backdrop("loop.png", [](Fixture& f) { symlink(f, "loop.png", "app/images/loop.png"); }),
         noBackdrop},
    };
}

// The order must be the same on each call, because the tests pass a row's index from one call to
// the next.
std::vector<Hostile> allRows() {
    std::vector<Hostile> rows = settingsRows();
    for (auto part : {itemRows(), mediaRows()}) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// However long the settings make a spin, its countdown ends within a minute.
constexpr qint64 kLongestSpin = 60000;

// Runs a spin to its end, stopping it by hand when the settings ask for that.
void drawNumber(Fixture& f, MainWin* w) {
    // Counts the numbers drawn so far, so that it works at any point of a game and expects exactly
    // one more.
    const int drawn = w->clist->rowCount();
    QVERIFY(w->startBtn->isEnabled());
    w->startBtn->click();
    f.advance(1000);
    if (w->sousa[1] == 1) w->startBtn->click();
    f.advance(kLongestSpin);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QCOMPARE(w->clist->rowCount(), drawn + 1);
}

// A continuous draw arms its pause from the settings; switching it off leaves the game as it was.
void drawContinuously(Fixture& f, MainWin* w) {
    // How many numbers come up depends on the spin and pause in the settings, so only at least one
    // is asked for. The last advance gives a spin still running when the box is switched off time
    // to end.
    const int drawn = w->clist->rowCount();
    w->autoBox->click();
    f.advance(1000);
    if (w->sousa[1] == 1) w->startBtn->click();
    f.advance(kLongestSpin);
    w->autoBox->click();
    f.advance(6000);
    QCOMPARE(w->sTimer.mode(), int(Timer::Off));
    QVERIFY(w->clist->rowCount() > drawn);
}

// Does nothing when the list is empty. Either ending of the text passes, so the caller need not
// know which prize came up or how many are left.
void drawPrize(Fixture& f, MainWin* w) {
    if (w->klist->rowCount() == 0) return;
    QTest::keyClick(w, Qt::Key_Space);
    f.advance(3200);
    QCOMPARE(w->findtimer.mode(), int(Timer::Off));
    QCOMPARE(w->sentakuBtn->text(), QString("景品選択"));
    QVERIFY(w->ktext->text().endsWith("終了！") || w->ktext->text().endsWith(" 個"));
}

// Returns early when the settings or the window offer no introduction. The time grows with the
// list: 1 row gets 2000 ms, 2001 rows get 2002000.
void introduce(Fixture& f, MainWin* w) {
    if (w->sousa[0] != 0 || !w->shokaiBtn->isVisible() || !w->shokaiBtn->isEnabled()) return;
    w->shokaiBtn->click();
    f.advance((w->klist->rowCount() + 1) * 1000);
    QVERIFY(!w->no->isHidden());
}

// The window must exist as soon as click() returns, so the settings may not be opened in a nested
// event loop that blocks until they close.
void openAndCloseSettings(MainWin* w) {
    w->setBtn->click();
    QVERIFY(hasDefWin());
    defWin()->PushButton2->click();
    QVERIFY(!hasDefWin());
}

// Opens a named pipe for writing whenever someone waits to read it, so that a reader that should
// never have opened it reads an end of file instead of waiting for ever, and counts such readers.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path) : m_path(path.toUtf8()), m_thread([this] { run(); }) {}
    ~PipeWatch() {
        m_stop = true;
        m_thread.join();
    }
    int readers() const { return m_readers; }

private:
    void run() {
        while (!m_stop) {
            // Without a reader, a non-blocking open for writing fails at once, so success means
            // that someone has the pipe open for reading.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                // A reader that stays over several rounds is counted in each, so what matters is
                // whether the count is zero.
                ++m_readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readers{0};
    // Declared last because members are initialised in this order: the thread starts in the
    // constructor and uses the path and both atomics at once.
    std::thread m_thread;
};

}  // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void hostileInputKeepsTheGamePlayable_data();
    void hostileInputKeepsTheGamePlayable();
    void namedPipeIsNeverWaitedOn_data();
    void namedPipeIsNeverWaitedOn();
};

void TestHostile::hostileInputKeepsTheGamePlayable_data() {
    // Only the index is a column, since a Hostile holds functions and is not a type registered for
    // QFETCH.
    QTest::addColumn<int>("row");
    const std::vector<Hostile> rows = allRows();
    for (size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name) << int(i);
}

void TestHostile::hostileInputKeepsTheGamePlayable() {
    // Damaged or strange files open the window with their fallback, the game plays on, and no name
    // from a file reaches outside the application's folder.
    QFETCH(int, row);
    // Copied, because the vector it comes from is gone at the end of the statement.
    const Hostile hostile = allRows()[size_t(row)];
    Fixture f;
    files::setAppFolder(f.path("app"));
    layBait(f);
    addCake(f);
    hostile.make(f);
    MainWin* w = f.open();
    hostile.fallback(f, w);
    for (const auto& play : {drawNumber, drawContinuously, drawPrize, introduce}) {
        // A failed QVERIFY in a helper returns from that helper only, so the loop has to ask
        // before it plays on.
        if (QTest::currentTestFailed()) return;
        play(f, w);
    }
    openAndCloseSettings(w);
    // Both bait files have "outside" in their names, so any sound played from above the folder
    // would show in the log.
    QVERIFY(!f.sound.log().join(' ').contains("outside"));
    f.closeMainWin();
    QStringList lines;
    QVERIFY(files::readLines(f.path("app/def.txt"), lines));
    // Closing the window saves the settings, and whatever the file held before, be it nothing or
    // 100 lines, the saved one has 29.
    QCOMPARE(lines.size(), 29);
}

void TestHostile::namedPipeIsNeverWaitedOn_data() {
    QTest::addColumn<QString>("pipe");
    QTest::addColumn<QString>("backimg");
    QTest::newRow("item named pipe") << "app/item/pipe_2.png"
                                     << "";
    QTest::newRow("images named pipe") << "app/images/pipe.png"
                                       << "pipe.png";
    QTest::newRow("def.txt named pipe") << "app/def.txt"
                                        << "";
}

void TestHostile::namedPipeIsNeverWaitedOn() {
    // A named pipe where a picture or the settings are looked for is neither: nothing waits for it
    // to be written, the settings start from their defaults and a save leaves the pipe alone.
    QFETCH(QString, pipe);
    QFETCH(QString, backimg);
    Fixture f;
    files::setAppFolder(f.path("app"));
    addCake(f);
    // Sets max to 30, so the check after opening can tell settings that were read from defaults.
    // When def.txt itself becomes the pipe, this file is removed and 75 is expected.
    writeDef(f, {{1, "30"}, {4, backimg}, {16, "1"}});
    f.makeFolder(QFileInfo(pipe).path());
    // mkfifo fails if the name is already taken, as it is for def.txt.
    QFile::remove(f.path(pipe));
    QVERIFY(::mkfifo(f.path(pipe).toUtf8().constData(), 0644) == 0);
    // Started once the pipe exists and before the window opens, so that a blocking read gets
    // released and the test fails instead of hanging. Declared after the fixture, it is also
    // destroyed first.
    PipeWatch watch(f.path(pipe));
    MainWin* w = f.open();
    QCOMPARE(w->max, pipe.endsWith("def.txt") ? 75 : 30);
    drawNumber(f, w);
    for (int draw = 0; draw < 3 && !QTest::currentTestFailed(); ++draw) drawPrize(f, w);
    introduce(f, w);
    f.closeMainWin();
    struct stat after {};
    // Looks after the window has closed and saved: a save that replaced the pipe with a regular
    // file would show here.
    QVERIFY(::lstat(f.path(pipe).toUtf8().constData(), &after) == 0 && S_ISFIFO(after.st_mode));
    QVERIFY2(
        watch.readers() == 0,
        qPrintable(QStringLiteral("the program opened the pipe %1 times").arg(watch.readers())));
}

QTEST_MAIN(TestHostile)
#include "test_hostile.moc"
