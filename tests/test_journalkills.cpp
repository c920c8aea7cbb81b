#include <QDir>
#include <QProcess>
#include <QTest>
#include <random>

#include "journal/gamefile.h"
#include "tests/support/fixture.h"

namespace {

// How long the player may take to answer; only a hung player comes near it.
constexpr int kPatienceMs = 60000;

struct Heard {
    QStringList questions;
    QList<int> numbers;
    int wins = 0;
};

// Takes the player's lines; once ready, until it has told of wanted more numbers or prizes.
void listen(QProcess& player, Heard& heard, int wanted, bool& ready) {
    int told = 0;
    const auto take = [&] {
        while (player.canReadLine()) {
            const QString line = QString::fromUtf8(player.readLine()).trimmed();
            if (line.startsWith("asked ")) heard.questions << line.mid(6);
            if (line == "ready") ready = true;
            if (line.startsWith("n ")) {
                heard.numbers << line.mid(2).toInt();
                ++told;
            }
            if (line == "w") {
                ++heard.wins;
                ++told;
            }
        }
    };
    take();
    while ((!ready || told < wanted) && player.waitForReadyRead(kPatienceMs)) take();
}

// True while the player holds a file of the folder open, as a save does with its new file.
bool saving(qint64 pid, const QString& folder) {
    const QDir open(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd :
         open.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().startsWith(folder + '/')) return true;
    return false;
}

QList<int> numbersOf(const journal::GameRecord& game) {
    QList<int> numbers;
    for (const journal::DrawnNumber& drawn : game.draws) numbers << drawn.number;
    return numbers;
}

}  // namespace

class TestJournalKills : public QObject {
    Q_OBJECT
private slots:
    void killedGameResumes();
};

void TestJournalKills::killedGameResumes() {
    // Killed at any moment of continuous draws and prize draws, the game on disk holds every
    // number told as settled, in order, and at most the one settling as the kill came; the next
    // start offers exactly that game.
    Fixture f;
    f.writeDef(defFile({{1, "9999"}, {21, "2"}}));
    for (const char* prize : {"a_99.jpg", "b_99.jpg", "c_99.jpg"})
        f.makePicture(QString("item/") + prize, 28, 20, Qt::blue);
    std::mt19937 random(20261218);
    QList<int> drawn;
    int wins = 0, extraNumbers = 0, extraWins = 0, duringSave = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess player;
        player.start(KORIMBO_JOURNALPLAYER, {f.dir.path(), QString::number(kill)});
        QVERIFY(player.waitForStarted(kPatienceMs));
        Heard heard;
        bool ready = false;
        listen(player, heard, std::uniform_int_distribution<int>(0, 3)(random), ready);
        QVERIFY2(ready, "the player never became ready");
        duringSave += saving(player.processId(), f.dir.path());
        player.kill();
        QVERIFY(player.waitForFinished(kPatienceMs));
        listen(player, heard, 0, ready);
        const QStringList offered =
            drawn.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("前回のゲーム（%1個抽選済み）を続けますか？")
                                  .arg(drawn.size())};
        QCOMPARE(heard.questions, offered);
        const journal::GameRecord game = journal::loadGame(f.path("game.txt"), 0).game;
        const QList<int> told = drawn + heard.numbers;
        const QList<int> onDisk = numbersOf(game);
        QVERIFY2(onDisk.mid(0, told.size()) == told && onDisk.size() - told.size() <= 1,
                 qPrintable(QStringLiteral("kill %1: %2 numbers told, %3 on disk")
                                .arg(kill)
                                .arg(told.size())
                                .arg(onDisk.size())));
        const int toldWins = wins + heard.wins;
        QVERIFY(int(game.wins.size()) - toldWins >= 0 && int(game.wins.size()) - toldWins <= 1);
        extraNumbers += onDisk.size() - told.size();
        extraWins += int(game.wins.size()) - toldWins;
        drawn = onDisk;
        wins = int(game.wins.size());
    }
    // Only the last kill's temporary can be left: every start clears what the kill before left.
    const QStringList left =
        QDir(f.dir.path()).entryList({"game.txt.*", "game-previous.txt.*"}, QDir::Files);
    QVERIFY2(left.size() <= 1, qPrintable(left.join(' ')));
    qInfo(
        "200 kills, %d of them in the middle of a save: %d numbers and %d prizes in the game; "
        "%d kills came between a number's save and its report, %d between a prize's",
        duringSave, int(drawn.size()), wins, extraNumbers, extraWins);
}

QTEST_MAIN(TestJournalKills)
#include "test_journalkills.moc"
