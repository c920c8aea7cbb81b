#include <QPainter>
#include <QSysInfo>
#include <QTest>
#include <cmath>
#include <numbers>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/firewall.h"
#include "platform/listbox.h"
#include "platform/soundfeed.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "tests/support/fixture.h"

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void repeatingTimerTicksOnSchedule();
    void singleTimerSwitchesOffBeforeItsAction();
    void restartInsideActionCountsFromTheTick();
    void restartOutsideActionCountsFromNow();
    void offTimerNeverFires();
    void realClockFiresOnTheEventLoop();
    void gapsAreLeftOut_data();
    void gapsAreLeftOut();
    void val_data();
    void val();
    void nthField_data();
    void nthField();
    void charactersAreCodePoints();
    void childRefusesPathsAndDots_data();
    void childRefusesPathsAndDots();
    void readLinesAcceptsEveryLineEnd_data();
    void readLinesAcceptsEveryLineEnd();
    void writeLinesReplacesWhole();
    void listIsSortedAndMarksHidden();
    void listboxCells();
    void edgedTextAsDrawnEachTime_data();
    void edgedTextAsDrawnEachTime();
    void firewallNoticeOffersAWayForward_data();
    void firewallNoticeOffersAWayForward();
    void soundFollowsTheDefaultOutput_data();
    void soundFollowsTheDefaultOutput();
};

void TestPlatform::repeatingTimerTicksOnSchedule() {
    // A repeating timer fires once per period, counted from when it was armed.
    Fixture f;
    QList<qint64> ticks;
    Timer t(Timer::Multiple, 100, [&] { ticks << f.clock.now(); });
    f.advance(350);
    QCOMPARE(ticks, (QList<qint64>{100, 200, 300}));
}

void TestPlatform::singleTimerSwitchesOffBeforeItsAction() {
    // A single timer is already off when its action runs, and fires only once.
    Fixture f;
    int fired = 0;
    int modeInside = -1;
    Timer* self = nullptr;
    Timer t(Timer::Single, 50, [&] {
        ++fired;
        modeInside = self->mode();
    });
    self = &t;
    f.advance(500);
    QCOMPARE(fired, 1);
    QCOMPARE(modeInside, int(Timer::Off));
}

void TestPlatform::restartInsideActionCountsFromTheTick() {
    // Changing the period in its own action counts from the tick's scheduled time: no drift.
    Fixture f;
    QList<qint64> ticks;
    Timer* self = nullptr;
    Timer t(Timer::Multiple, 30, [&] {
        ticks << f.clock.now();
        self->setPeriod(self->period() + 8);
    });
    self = &t;
    f.advance(30 + 38 + 46 + 54);
    QCOMPARE(ticks, (QList<qint64>{30, 68, 114, 168}));
}

void TestPlatform::restartOutsideActionCountsFromNow() {
    // Setting the mode or period from elsewhere restarts the countdown from now.
    Fixture f;
    QList<qint64> ticks;
    Timer t(Timer::Multiple, 100, [&] { ticks << f.clock.now(); });
    f.advance(70);
    t.setPeriod(100);
    f.advance(100);
    t.setMode(Timer::Multiple);
    f.advance(150);
    QCOMPARE(ticks, (QList<qint64>{170, 270}));
}

void TestPlatform::offTimerNeverFires() {
    // A timer created off, or switched off, stays silent.
    Fixture f;
    int fired = 0;
    Timer a(Timer::Off, 10, [&] { ++fired; });
    Timer b(Timer::Multiple, 10, [&] { ++fired; });
    b.setMode(Timer::Off);
    f.advance(1000);
    QCOMPARE(fired, 0);
    QVERIFY(f.clock.idle());
}

void TestPlatform::realClockFiresOnTheEventLoop() {
    // The real clock drives the same timers from Qt's event loop.
    Fixture f;
    RealClock real;
    services().clock = &real;
    int fired = 0;
    Timer t(Timer::Single, 5, [&] { ++fired; });
    QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 2000);
    services().clock = &f.clock;
}

void TestPlatform::gapsAreLeftOut_data() {
    QTest::addColumn<QList<qint64>>("runs");  // when the loop ran, raw ms; -1: it rested
    QTest::addColumn<qint64>("leftOut");
    QTest::newRow("on its heartbeat") << QList<qint64>{0, 100, 200, 300, 400} << qint64(0);
    QTest::newRow("two busy seconds count") << QList<qint64>{0, 100, 2150, 2250} << qint64(0);
    QTest::newRow("a minute stopped, but a beat") << QList<qint64>{0, 100, 60150} << qint64(59950);
    QTest::newRow("two stops") << QList<qint64>{0, 5100, 5200, 9300} << qint64(9000);
    QTest::newRow("resting, nothing to wait for")
        << QList<qint64>{0, -1, 60000, 60100} << qint64(0);
}

void TestPlatform::gapsAreLeftOut() {
    // A gap between two runs of the loop far longer than its heartbeat is left out of the
    // clock's time, but for the beat in which the loop may still have run.
    QFETCH(QList<qint64>, runs);
    Gaps gaps;
    for (const qint64 raw : runs) raw < 0 ? gaps.rest() : void(gaps.ran(raw));
    QTEST(gaps.leftOut(), "leftOut");
    QCOMPARE(gaps.now(runs.last()), runs.last() - gaps.leftOut());
}

void TestPlatform::val_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("expected");
    QTest::newRow("digits") << "75" << 75;
    QTest::newRow("leading spaces") << "  12abc" << 12;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("fraction truncates") << "2.9" << 2;
    QTest::newRow("negative fraction") << "-2.9" << -2;
    QTest::newRow("none") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("huge") << "99999999999999" << 2147483647;
    QTest::newRow("full-width digits are not digits") << "３" << 0;
}

void TestPlatform::val() {
    // val reads the leading decimal number, truncated toward zero, 0 when there is none.
    QFETCH(QString, input);
    QFETCH(int, expected);
    QCOMPARE(text::val(input), expected);
}

void TestPlatform::nthField_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << "ケーキ_3.jpg"
                           << "_" << 1 << "ケーキ";
    QTest::newRow("second") << "ケーキ_3"
                            << "_" << 2 << "3";
    QTest::newRow("no separator, first") << "景品.jpg"
                                         << "_" << 1 << "景品.jpg";
    QTest::newRow("no separator, second") << "景品.jpg"
                                          << "_" << 2 << "";
    QTest::newRow("empty first piece") << "_2"
                                       << "_" << 1 << "";
    QTest::newRow("past the end") << "a_b"
                                  << "_" << 3 << "";
}

void TestPlatform::nthField() {
    // nthField takes the n-th piece of the text cut at every separator.
    QFETCH(QString, input);
    QFETCH(QString, sep);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(text::nthField(input, sep, n), expected);
}

void TestPlatform::charactersAreCodePoints() {
    // Japanese characters and characters outside the BMP each count as one.
    const QString s = QStringLiteral("おめ🎉でとう");
    QCOMPARE(text::len(s), 6);
    QCOMPARE(text::mid(s, 3, 1), QStringLiteral("🎉"));
    QCOMPARE(text::mid(s, 4, 1), QStringLiteral("で"));
    QCOMPARE(text::left(s, 3), QStringLiteral("おめ🎉"));
    QCOMPARE(text::mid(s, 7, 1), QString());
    QCOMPARE(text::mid(s, 5), QStringLiteral("とう"));
}

void TestPlatform::childRefusesPathsAndDots_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << "bgm.wav" << true;
    QTest::newRow("japanese") << "音楽.mp3" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("parent path") << "../def.txt" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "..\\x" << false;
}

void TestPlatform::childRefusesPathsAndDots() {
    // A name from outside is looked up only as a single name inside its folder.
    QFETCH(QString, name);
    QFETCH(bool, found);
    QCOMPARE(!files::child("/app/sound", name).isEmpty(), found);
}

void TestPlatform::readLinesAcceptsEveryLineEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("75\nおめでとう\n6\n");
    QTest::newRow("CRLF") << QByteArray("75\r\nおめでとう\r\n6\r\n");
    QTest::newRow("CR") << QByteArray("75\rおめでとう\r6\r");
    QTest::newRow("BOM, no final end") << QByteArray(
        "\xEF\xBB\xBF"
        "75\nおめでとう\n6");
}

void TestPlatform::readLinesAcceptsEveryLineEnd() {
    // Files edited on any system read as the same lines.
    QFETCH(QByteArray, bytes);
    Fixture f;
    f.write("a.txt", bytes);
    QStringList lines;
    QVERIFY(files::readLines(f.path("a.txt"), lines));
    QCOMPARE(lines, (QStringList{"75", "おめでとう", "6"}));
}

void TestPlatform::writeLinesReplacesWhole() {
    // Writing replaces the file whole, LF-ended UTF-8 without BOM; a missing folder fails.
    Fixture f;
    f.write("a.txt", "old old old old\n");
    QVERIFY(files::writeLines(f.path("a.txt"), {"1", "景品"}));
    QFile file(f.path("a.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1\n景品\n"));
    QVERIFY(!files::writeLines(f.path("missing/a.txt"), {"1"}));
}

void TestPlatform::listIsSortedAndMarksHidden() {
    // A folder lists every entry by name; a leading "." marks it hidden.
    Fixture f;
    f.write("item/b_1.png", "x");
    f.write("item/a_2.png", "x");
    f.write("item/.memo", "x");
    f.makeFolder("item/sub_1");
    const auto entries = files::list(f.path("item"));
    QStringList names;
    for (const auto& e : entries)
        names << e.name + (e.visible ? "" : "(hidden)") + (e.folder ? "/" : "");
    QCOMPARE(names, (QStringList{".memo(hidden)", "a_2.png", "b_1.png", "sub_1/"}));
    QVERIFY(files::list(f.path("nothing")).isEmpty());
}

void TestPlatform::listboxCells() {
    // Rows of cells: add, set, remove, selection with -1 for none raising change.
    Fixture f;
    Listbox list(3);
    QCOMPARE(list.lastIndex(), -1);
    list.addRow("a");
    list.addRow("b");
    list.setCell(1, 2, "x.png");
    QCOMPARE(list.lastIndex(), 1);
    QCOMPARE(list.cell(1, 0), QString("b"));
    QCOMPARE(list.cell(1, 2), QString("x.png"));
    QCOMPARE(list.cell(5, 0), QString());
    int changes = 0;
    connect(&list, &Listbox::change, [&] { ++changes; });
    QCOMPARE(list.listIndex(), -1);
    list.setListIndex(0);
    QCOMPARE(list.listIndex(), 0);
    list.setListIndex(0);
    QCOMPARE(changes, 2);
    list.removeRow(0);
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.cell(0, 0), QString("b"));
    list.deleteAllRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.lastIndex(), -1);
}

namespace {

// The edged label as it was drawn at every paint: eight passes of the edge, then the text.
QImage drawnEachTime(const StaticText& label, const QColor& ground) {
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(label.font());
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const double reach = std::max(1.0, label.textSize() / 60.0);
    const QString text = label.QLabel::text();
    painter.setPen(label.edgeColor());
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        const QPoint off(int(std::lround(reach * std::cos(angle))),
                         int(std::lround(reach * std::sin(angle))));
        painter.drawText(label.rect().translated(off), flags, text);
    }
    painter.setPen(label.palette().color(QPalette::WindowText));
    painter.drawText(label.rect(), flags, text);
    return image;
}

QImage shown(StaticText& label, const QColor& ground) {
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

}  // namespace

void TestPlatform::edgedTextAsDrawnEachTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QSize>("box");
    QTest::newRow("the ball's number") << "88" << 200 << false << QSize(421, 349);
    QTest::newRow("a number of a game of 9999") << "4071" << 110 << false << QSize(421, 349);
    QTest::newRow("the opening's letter") << "G" << 200 << false << QSize(421, 349);
    QTest::newRow("a prize text of two lines")
        << "ケーキ\rあと 2 個" << 30 << true << QSize(416, 108);
    QTest::newRow("a long name that wraps")
        << "とても長い名前の景品セット北海道の海の幸" << 30 << true << QSize(416, 108);
}

void TestPlatform::edgedTextAsDrawnEachTime() {
    // An edged text copied from its first drawing looks as it did drawn anew at every paint, also
    // when it comes back after another text.
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(bool, wrap);
    QFETCH(QSize, box);
    // The offscreen platform on Windows lays letters out with a font engine of its own, whose
    // advances differ from the whole text's.
    if (!wrap && QSysInfo::productType() == QLatin1String("windows"))
        QSKIP("letters laid one by one follow the system's font engine, not the offscreen one");
    StaticText label;
    label.resize(box);
    label.setAlignment(Qt::AlignCenter);
    label.setWordWrap(wrap);
    label.setTextColor(Qt::white);
    label.setTextSize(size);
    label.setEdgeColor(QColor(0, 0, 0, 170));
    const QColor ground(224, 224, 224);
    label.setText(text);
    const QImage first = shown(label, ground);
    const int difference = largestDifference(first, drawnEachTime(label, ground));
    QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));
    label.setText(QStringLiteral("12"));
    shown(label, ground);
    label.setText(text);
    QCOMPARE(shown(label, ground), first);
}

void TestPlatform::firewallNoticeOffersAWayForward_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("allowed by the host") << "「アクセスを許可する」を押してください";
    QTest::newRow("the IT department's rule") << "IT 部門";
    QTest::newRow("the online page, without administrator rights") << "「オンライン配信」";
}

void TestPlatform::firewallNoticeOffersAWayForward() {
    // Where a firewall stands between the guests' page and the phones, the notice names every way
    // past it, also for a host without administrator rights.
    QFETCH(QString, way);
    const QString notice = firewallNotice();
    if (notice.isEmpty()) QSKIP("this system's desktops start with no firewall in the way");
    QVERIFY2(notice.contains(way), qPrintable(notice));
}

namespace {

// The outputs a sound was fed into, each with what it played, and the device's changes.
struct Outputs {
    QStringList heard;
    QList<int> changeAfterSlices;
    int openable = 0;
    int slices = 0;
    std::atomic<quint64> changes = 0;
};

// An output that holds two slices of four bytes and plays one at each wait; the default device
// changes as the script says.
class ScriptedOutput final : public SoundOutput {
public:
    explicit ScriptedOutput(Outputs& outputs) : m_outputs(outputs) {
        m_outputs.heard.append(QString());
    }

    bool feed(const Fill& fill) override {
        while (!m_ended && m_queued.size() < 2) {
            char slice[4];
            const qsizetype length = fill(slice, sizeof slice);
            m_ended = length <= 0;
            if (!m_ended) m_queued.append(QByteArray(slice, length));
        }
        return !m_queued.isEmpty();
    }
    void waitForSlice() override {
        if (!m_queued.isEmpty())
            m_outputs.heard.last() += QString::fromLatin1(m_queued.takeFirst());
        if (m_outputs.changeAfterSlices.contains(++m_outputs.slices)) ++m_outputs.changes;
    }
    QByteArray unplayed() override {
        QByteArray left;
        for (const QByteArray& slice : std::exchange(m_queued, {})) left += slice;
        return left;
    }

private:
    Outputs& m_outputs;
    QList<QByteArray> m_queued;
    bool m_ended = false;
};

}  // namespace

void TestPlatform::soundFollowsTheDefaultOutput_data() {
    QTest::addColumn<QList<int>>("changeAfterSlices");
    QTest::addColumn<int>("openable");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("the default stays") << QList<int>{} << 9 << QStringList{"abcdefghijklmnop"};
    QTest::newRow("a projector plugged in")
        << QList<int>{2} << 9 << QStringList{"abcdefgh", "ijklmnop"};
    QTest::newRow("plugged in and pulled out")
        << QList<int>{1, 3} << 9 << QStringList{"abcd", "efghijkl", "mnop"};
    QTest::newRow("the new default does not open") << QList<int>{2} << 1 << QStringList{"abcdefgh"};
}

void TestPlatform::soundFollowsTheDefaultOutput() {
    // A playing sound goes on from where it was on the new default output each time the system's
    // default changes, what the old one still held first, and ends when no output opens there.
    QFETCH(QList<int>, changeAfterSlices);
    QFETCH(int, openable);
    QFETCH(QStringList, heard);
    Outputs outputs;
    outputs.changeAfterSlices = changeAfterSlices;
    outputs.openable = openable;
    const QByteArray sound = "abcdefghijklmnop";
    qsizetype played = 0;
    const auto fill = [&](char* into, qsizetype size) {
        const qsizetype length = std::min(size, sound.size() - played);
        std::copy_n(sound.constData() + played, length, into);
        played += length;
        return length;
    };
    const auto open = [&outputs]() -> std::unique_ptr<SoundOutput> {
        if (outputs.heard.size() >= outputs.openable) return nullptr;
        return std::make_unique<ScriptedOutput>(outputs);
    };
    const std::atomic<bool> stopped = false;
    feedFollowingDefault(open, fill, stopped, &outputs.changes);
    QCOMPARE(outputs.heard, heard);
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
