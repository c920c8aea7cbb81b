#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <numeric>
#include <random>

#include "audience/audience.h"
#include "audience/scene.h"
#include "cards/card.h"
#include "cards/confirmations.h"
#include "cards/dealt.h"
#include "cards/hallcards.h"
#include "cards/install.h"
#include "cards/room.h"
#include "cards/roomcount.h"
#include "cards/roomwindow.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "keys/keymap.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"
#include "tests/support/spin.h"

Q_DECLARE_METATYPE(cards::Pattern)

namespace {

const QString kSeries = QStringLiteral("K7QF");

std::vector<cards::InPlay> cardsNumbered(const std::vector<int>& numbers) {
    std::vector<cards::InPlay> cards;
    for (const int number : numbers) cards.push_back({number, cards::deal(kSeries, number)});
    return cards;
}

// What checking every card in play one by one gives.
struct BruteForce {
    int reach = 0;
    int bingo = 0;
    std::vector<cards::Completed> bingos;
    std::array<int, cards::kGameMax + 1> completing{};
};

BruteForce bruteForce(const std::vector<cards::InPlay>& inPlay, const std::vector<int>& drawn,
                      cards::Pattern pattern) {
    BruteForce counted;
    const QList<int> order(drawn.begin(), drawn.end());
    for (const cards::InPlay& each : inPlay) {
        const cards::Check check = cards::check(each.card, order, pattern);
        if (check.bingo()) {
            ++counted.bingo;
            counted.bingos.push_back({each.number, check.bingoAfter});
            continue;
        }
        if (check.reach > 0) ++counted.reach;
        for (const int number : check.wanted) ++counted.completing[size_t(number)];
    }
    std::sort(
        counted.bingos.begin(), counted.bingos.end(),
        [](const cards::Completed& a, const cards::Completed& b) { return a.number < b.number; });
    return counted;
}

bool sameAsBruteForce(const cards::RoomCount& count, const std::vector<cards::InPlay>& inPlay) {
    const BruteForce expected = bruteForce(inPlay, count.drawn(), count.pattern());
    const bool same = count.reach() == expected.reach && count.bingo() == expected.bingo &&
                      count.bingos() == expected.bingos &&
                      count.completing() == expected.completing;
    if (!same)
        qWarning("after %d draws: reach %d (brute force %d), bingo %d (%d)",
                 int(count.drawn().size()), count.reach(), expected.reach, count.bingo(),
                 expected.bingo);
    return same;
}

std::vector<int> span(int first, int last) {
    std::vector<int> numbers(size_t(last - first + 1));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// Lets a count of every card anew, off the user-interface thread, come home.
void awaitCount(cards::Room& room) {
    for (int round = 0; round < 100 && room.counting(); ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    QVERIFY(!room.counting());
}

cards::Room& roomIn(MainWin* w) {
    cards::install(gameOf(w), hubOf(w));
    return cards::roomOf(gameOf(w));
}

void draw(Fixture& f, MainWin* w, int number) {
    w->sousa[2] = 3;
    scriptDraw(f, number, 0, 0, 0);
    pressStart(f, w);
}

// The room stands as checking each of the cards numbered would.
bool roomIsBruteForce(cards::Room& room, MainWin* w, const std::vector<int>& numbers) {
    std::vector<cards::InPlay> inPlay;
    for (const int number : numbers) inPlay.push_back({number, cards::deal(room.series(), number)});
    std::vector<int> drawn;
    for (const QString& number : drawnNumbers(w)) drawn.push_back(number.toInt());
    const BruteForce expected = bruteForce(inPlay, drawn, cards::pattern());
    const bool same = room.cardsInPlay() == int(numbers.size()) && room.reach() == expected.reach &&
                      room.bingo() == expected.bingo && room.bingos() == expected.bingos;
    if (!same)
        qWarning("after %d draws: %d cards (%d), reach %d (%d), bingo %d (%d)", int(drawn.size()),
                 room.cardsInPlay(), int(numbers.size()), room.reach(), expected.reach,
                 room.bingo(), expected.bingo);
    return same;
}

}  // namespace

class TestRoom : public QObject {
    Q_OBJECT
private slots:
    void countsEqualCheckingEveryCard_data();
    void countsEqualCheckingEveryCard();
    void likeliestIsTheDrumsNumberCompletingMost();
    void hallCardsAreReadOrRefused_data();
    void hallCardsAreReadOrRefused();
    void roomCountsTheCardsInPlay_data();
    void roomCountsTheCardsInPlay();
    void roomFollowsEveryChange();
    void hallCardsAreSetOnTheCardsPage();
    void hostSeesTheRoomInItsWindow();
    void hallSeesTheCountsWhenSwitchedOn();
};

void TestRoom::countsEqualCheckingEveryCard_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<cards::Pattern>("pattern");
    const unsigned seeds[] = {1, 7, 2024};
    for (const unsigned seed : seeds)
        for (const cards::Pattern pattern : cards::patterns())
            QTest::addRow("seed %u, %s", seed, qPrintable(cards::patternKey(pattern)))
                << seed << pattern;
}

// Settle by settle, take-back by take-back and in a recount, the counts are those of checking
// every card in play on its own.
void TestRoom::countsEqualCheckingEveryCard() {
    QFETCH(unsigned, seed);
    QFETCH(cards::Pattern, pattern);
    std::mt19937 random(seed);
    std::vector<int> numbers;
    for (int number = 1; number <= 400; ++number)
        if (random() % 3 == 0) numbers.push_back(number);
    const std::vector<cards::InPlay> inPlay = cardsNumbered(numbers);
    std::vector<int> drum(cards::kGameMax);
    std::iota(drum.begin(), drum.end(), 1);
    std::shuffle(drum.begin(), drum.end(), random);

    cards::RoomCount count(inPlay, pattern);
    QVERIFY(sameAsBruteForce(count, inPlay));
    for (size_t next = 0; next < drum.size();) {
        // Now and then the host takes a number or two back, and draws them again.
        if (next > 0 && random() % 7 == 0) {
            count.takeBack();
            --next;
        } else {
            count.settle(drum[next++]);
        }
        QVERIFY(sameAsBruteForce(count, inPlay));
    }
    QCOMPARE(count.bingo(), int(inPlay.size()));

    const std::vector<int> half(drum.begin(), drum.begin() + 30);
    count.recount(half);
    QVERIFY(sameAsBruteForce(count, inPlay));
    // A number out of the game, or one already drawn, takes a draw and marks nothing.
    count.settle(0);
    count.settle(half.front());
    count.settle(cards::kGameMax + 1);
    QVERIFY(sameAsBruteForce(count, inPlay));
    count.takeBack();
    count.takeBack();
    QVERIFY(sameAsBruteForce(count, inPlay));
}

// The host's preview names the number that would complete the most cards, the lowest of equals.
void TestRoom::likeliestIsTheDrumsNumberCompletingMost() {
    const std::vector<cards::InPlay> inPlay = cardsNumbered({1, 2, 3, 4, 5, 6, 7, 8});
    cards::RoomCount count(inPlay, cards::Pattern::OneLine);
    QCOMPARE(count.likeliest().cards, 0);
    QCOMPARE(count.likeliest().number, 0);
    // Card 1's top row but its last number: 74 completes it.
    for (const int number : {8, 18, 41, 59}) count.settle(number);
    const std::array<int, cards::kGameMax + 1> completing = count.completing();
    const cards::Likeliest best = count.likeliest();
    QVERIFY(best.cards >= 1);
    QCOMPARE(completing[size_t(best.number)], best.cards);
    for (int number = 1; number <= cards::kGameMax; ++number) {
        QVERIFY(completing[size_t(number)] <= best.cards);
        if (number < best.number) QVERIFY(completing[size_t(number)] < best.cards);
    }
    QVERIFY(completing[74] >= 1);
}

void TestRoom::hallCardsAreReadOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("refused");
    const QString unreadable = QStringLiteral(
        "はカードの番号ではありません。番号（42）や範囲（1-120）を、コンマか読点で区切って書いて"
        "ください。");
    QTest::newRow("empty: every printed card") << ""
                                               << ""
                                               << "";
    QTest::newRow("spaces only") << "   "
                                 << ""
                                 << "";
    QTest::newRow("one card") << "42"
                              << "42"
                              << "";
    QTest::newRow("a range and cards") << "1-20, 150,33"
                                       << "1-20, 33, 150"
                                       << "";
    QTest::newRow("overlapping and touching ranges joined") << "5-10 8-12 13 1"
                                                            << "1, 5-13"
                                                            << "";
    QTest::newRow("Japanese commas, waves, full-width digits") << "１〜１０、２０～２５，３０ー３１"
                                                               << "1-10, 20-25, 30-31"
                                                               << "";
    QTest::newRow("a word") << "No"
                            << ""
                            << "「No」" + unreadable;
    QTest::newRow("card numbers with zeros") << "0042-0050"
                                             << "42-50"
                                             << "";
    QTest::newRow("the last printed card") << "200"
                                           << "200"
                                           << "";
    QTest::newRow("beyond the printed cards")
        << "1-201"
        << ""
        << "No. 0201 は印刷していません（印刷したカードは No. 0001〜0200 です）。";
    QTest::newRow("far beyond") << "99999999999"
                                << ""
                                << "「99999999999」" + unreadable;
    QTest::newRow("no card 0") << "0-5"
                               << ""
                               << "カードの番号は 1 から始まります（「0-5」）。";
    QTest::newRow("a range backwards") << "20-10"
                                       << ""
                                       << "「20-10」は範囲の始めが終わりより大きくなっています。";
    QTest::newRow("an open range") << "5-"
                                   << ""
                                   << "「5-」" + unreadable;
    QTest::newRow("a negative number") << "3, -4"
                                       << ""
                                       << "「-4」" + unreadable;
    QTest::newRow("words") << "全部"
                           << ""
                           << "「全部」" + unreadable;
    QTest::newRow("a decimal") << "1.5"
                               << ""
                               << "「1.5」" + unreadable;
}

// 会場で配ったカード reads numbers and ranges as the host types them, or says plainly why not.
void TestRoom::hallCardsAreReadOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, refused);
    const cards::HallCards parsed = cards::parseHallCards(typed, 200);
    QCOMPARE(parsed.refused, refused);
    if (refused.isEmpty()) QCOMPARE(cards::hallCardsText(parsed), kept);
}

void TestRoom::roomCountsTheCardsInPlay_data() {
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("hall");
    QTest::addColumn<int>("dealt");
    QTest::addColumn<cards::Pattern>("pattern");
    QTest::addColumn<std::vector<int>>("inPlay");
    QTest::newRow("every printed card") << 60 << "" << 0 << cards::Pattern::OneLine << span(1, 60);
    std::vector<int> ranges = span(5, 20);
    ranges.push_back(33);
    for (const int number : span(40, 44)) ranges.push_back(number);
    QTest::newRow("a range of the printed")
        << 60 << "5-20, 33, 40-44" << 0 << cards::Pattern::TwoLines << ranges;
    QTest::newRow("dealt cards alone") << 0 << "" << 6 << cards::Pattern::Corners << span(1, 6);
    std::vector<int> both = span(1, 10);
    for (const int number : span(31, 34)) both.push_back(number);
    QTest::newRow("printed and dealt") << 30 << "1-10" << 4 << cards::Pattern::Cross << both;
    QTest::newRow("a range past a smaller print")
        << 12 << "10-40" << 2 << cards::Pattern::Whole << span(10, 14);
}

// Cards handed out in the hall and cards dealt to phones are the cards in play, and the room's
// counts are those of checking each of them, number by number and after a take-back.
void TestRoom::roomCountsTheCardsInPlay() {
    QFETCH(int, printed);
    QFETCH(QString, hall);
    QFETCH(int, dealt);
    QFETCH(cards::Pattern, pattern);
    QFETCH(std::vector<int>, inPlay);
    Fixture f;
    MainWin* w = f.open();
    QVERIFY(cards::adoptSeries(QStringLiteral("K7QF"), printed));
    // A range is kept as typed; one past the print counts no card it names beyond it.
    cards::keepHallCards(QStringLiteral("K7QF"), hall);
    for (int card = 0; card < dealt; ++card) QVERIFY(cards::dealToPhone().number > 0);
    cards::setPattern(pattern);
    cards::Room& room = roomIn(w);
    awaitCount(room);
    QVERIFY(roomIsBruteForce(room, w, inPlay));
    std::mt19937 random(36);
    std::vector<int> drum = span(1, cards::kGameMax);
    std::shuffle(drum.begin(), drum.end(), random);
    for (int step = 0; step < 60; ++step) {
        draw(f, w, drum[size_t(step)]);
        if (step % 9 == 4) {
            gameOf(w).takeBackLast();
            draw(f, w, drum[size_t(step)]);
        }
        QVERIFY(!room.counting());
        QVERIFY(roomIsBruteForce(room, w, inPlay));
    }
}

// A restore, a deal, a new series, another pattern or other cards in play count anew; a new game
// starts from nothing.
void TestRoom::roomFollowsEveryChange() {
    Fixture f;
    MainWin* w = f.open();
    QVERIFY(cards::adoptSeries(QStringLiteral("K7QF"), 40));
    cards::Room& room = roomIn(w);
    QSignalSpy changed(&room, &cards::Room::changed);
    awaitCount(room);
    for (const int number : {8, 18, 41, 59, 74, 7, 24, 39, 50, 66, 2, 17}) draw(f, w, number);
    QVERIFY(roomIsBruteForce(room, w, span(1, 40)));
    QCOMPARE(room.bingos().front(), (cards::Completed{1, 5}));

    cards::setPattern(cards::Pattern::Corners);
    awaitCount(room);
    QVERIFY(roomIsBruteForce(room, w, span(1, 40)));
    QVERIFY(room.bingos().empty() || room.bingos().front().number != 1);

    QVERIFY(cards::keepHallCards(QStringLiteral("K7QF"), QStringLiteral("1-10")));
    awaitCount(room);
    QVERIFY(roomIsBruteForce(room, w, span(1, 10)));

    QVERIFY(cards::dealToPhone().number == 41);
    awaitCount(room);
    std::vector<int> withPhone = span(1, 10);
    withPhone.push_back(41);
    QVERIFY(roomIsBruteForce(room, w, withPhone));

    game::Saved saved;
    saved.max = cards::kGameMax;
    for (const int number : {1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 61, 62, 63, 64, 65})
        saved.draws.push_back({number, Qt::red});
    gameOf(w).restore(saved);
    awaitCount(room);
    QVERIFY(roomIsBruteForce(room, w, withPhone));

    // Cards are for a game of 75 alone.
    w->max = 90;
    w->result->refresh();
    awaitCount(room);
    QCOMPARE(room.cardsInPlay(), 0);
    QCOMPARE(room.bingo(), 0);
    w->max = cards::kGameMax;
    w->result->refresh();
    awaitCount(room);
    QVERIFY(roomIsBruteForce(room, w, withPhone));

    // A new series takes the phone's card back, and prints none.
    QVERIFY(cards::startNewSeries());
    awaitCount(room);
    QCOMPARE(room.cardsInPlay(), 0);
    QCOMPARE(room.reach(), 0);
    QCOMPARE(room.bingo(), 0);
    QVERIFY(changed.size() > 0);
}

// The cards page keeps 会場で配ったカード for the series in use, refuses nonsense in words, and
// says how many cards are counted.
void TestRoom::hallCardsAreSetOnTheCardsPage() {
    Fixture f;
    MainWin* w = f.open();
    QVERIFY(cards::adoptSeries(QStringLiteral("K7QF"), 100));
    roomIn(w);
    hubOf(w).openSettings();
    QWidget* page = hubOf(w).settingsWindow();
    auto* field = page->findChild<QLineEdit*>("hallCards");
    auto* note = page->findChild<QLabel*>("hallCardsNote");
    QVERIFY(field && note);
    QCOMPARE(field->text(), QString());
    QVERIFY(note->text().contains("100 枚"));
    field->setText("20-11");
    emit field->editingFinished();
    QVERIFY(note->text().contains("範囲の始めが終わりより大きく"));
    QCOMPARE(cards::keptHallCards("K7QF"), QString());
    field->setText("１−２０、５０");
    emit field->editingFinished();
    QCOMPARE(field->text(), QString("1-20, 50"));
    QCOMPARE(cards::keptHallCards("K7QF"), QString("1-20, 50"));
    QVERIFY(note->text().contains("21 枚"));
    auto* shown = page->findChild<QCheckBox*>("roomShown");
    QVERIFY(shown && !shown->isChecked());
    shown->click();
    QVERIFY(cards::roomShown());
    auto* columns = page->findChild<QCheckBox*>("bingoColumns");
    QVERIFY(columns && columns->isChecked() && columns->isVisibleTo(page));
}

// ゲーム → 会場のリーチとビンゴ (Ctrl+R, in F1's list) shows the counts, the cards at ビンゴ with
// the draw that completed each, the winners confirmed, and the number that completes the most.
void TestRoom::hostSeesTheRoomInItsWindow() {
    Fixture f;
    MainWin* w = f.open();
    QVERIFY(cards::adoptSeries(QStringLiteral("K7QF"), 1));
    cards::Room& room = roomIn(w);
    awaitCount(room);
    QAction* entry = nullptr;
    for (QAction* action : hubOf(w).menu()->actions())
        if (action->text() == QStringLiteral("会場のリーチとビンゴ")) entry = action;
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence("Ctrl+R"));
    QVERIFY(std::any_of(keys::keyLines().begin(), keys::keyLines().end(),
                        [](const keys::KeyLine& line) { return line.keys == "Ctrl+R"; }));
    entry->trigger();
    auto* window = w->findChild<cards::RoomWindow*>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->counts()->text(), QString("リーチ 0 枚 ・ ビンゴ 0 枚"));
    QCOMPARE(window->next()->text(), QString("次の番号でビンゴになるカード：なし"));

    // Card 1's top row but its last number, then the second row.
    for (const int number : {8, 18, 41, 59}) draw(f, w, number);
    QCOMPARE(window->counts()->text(), QString("リーチ 1 枚 ・ ビンゴ 0 枚"));
    QCOMPARE(window->next()->text(), QString("次の番号でビンゴになるカード：最大 1 枚（74）"));
    draw(f, w, 74);
    QCOMPARE(window->counts()->text(), QString("リーチ 0 枚 ・ ビンゴ 1 枚"));
    QCOMPARE(window->bingos()->count(), 1);
    QCOMPARE(window->bingos()->item(0)->text(), QString("No. 0001 ― 5 番目"));
    cards::confirmations().confirm(QStringLiteral("K7QF"), 1);
    QCOMPARE(window->bingos()->item(0)->text(), QString("No. 0001 ― 5 番目（当選）"));
    // A take-back undoes the bingo, and the confirmation with it.
    gameOf(w).takeBackLast();
    QCOMPARE(window->counts()->text(), QString("リーチ 1 枚 ・ ビンゴ 0 枚"));
    QCOMPARE(window->bingos()->count(), 0);
    draw(f, w, 74);
    QCOMPARE(window->bingos()->item(0)->text(), QString("No. 0001 ― 5 番目"));
    QVERIFY(window->note()->text().contains("数えているカード 1 枚"));
}

// With リーチとビンゴの数を会場に出す on, the hall screen shows the counts in the board's top right
// corner, clear of every disc and of the ball; a bingo more stands out in red for a moment.
void TestRoom::hallSeesTheCountsWhenSwitchedOn() {
    Fixture f;
    MainWin* w = f.open();
    QVERIFY(cards::adoptSeries(QStringLiteral("K7QF"), 1));
    audience::install(gameOf(w), hubOf(w));
    audience::toggle(gameOf(w));
    cards::Room& room = roomIn(w);
    awaitCount(room);
    game::Stage& stage = gameOf(w).stage();
    QVERIFY(!stage.shows(game::Stage::Piece::Room));
    QVERIFY(cards::showRoom(true));
    QVERIFY(stage.shows(game::Stage::Piece::Room));
    auto* scene = w->findChild<audience::Scene*>();
    const audience::HallLayout& layout = scene->layout();
    QVERIFY(!layout.corner.isEmpty());
    QVERIFY(!layout.corner.intersects(layout.ball));
    for (int cell = 0; cell < layout.cells; ++cell)
        QVERIFY(!layout.corner.intersects(layout.cell(cell)));
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return audience::openWindow(gameOf(w))->grab().toImage();
    };
    const QRect corner = layout.corner.translated(scene->picture().topLeft());
    // Near the right end of the bingo line's plate, beyond its text.
    const QPoint bingoPlate(corner.right() - corner.height() / 12,
                            corner.top() + corner.height() * 3 / 4);
    const QColor red(0xc8, 0x14, 0x28);
    QVERIFY(shown().pixelColor(bingoPlate) != red);
    for (const int number : {8, 18, 41, 59, 74}) draw(f, w, number);
    QCOMPARE(room.bingo(), 1);
    QCOMPARE(shown().pixelColor(bingoPlate), red);
    f.advance(2500);
    QVERIFY(shown().pixelColor(bingoPlate) != red);
    QVERIFY(cards::showRoom(false));
    QVERIFY(!stage.shows(game::Stage::Piece::Room));
    QVERIFY(scene->layout().corner.isEmpty());
}

QTEST_MAIN(TestRoom)
#include "test_room.moc"
