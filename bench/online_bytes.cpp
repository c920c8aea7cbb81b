// Counts the bytes the online extra hands to the broker, which the broker sends on to every
// guest, on the real program with the real clock: for a minute of the opening while the host
// waits (measured over 20 s), for each draw (its spin and its settle), five up to 75 numbers drawn
// of 75 and five up to 9999 of 9999, and what the link publishes when it connects again at 9999
// drawn to a broker that kept the game and to one that lost it. No broker is needed: the bytes are
// the PUBLISH packets the link is handed (it dials a closed port on the loopback) and would send.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "game/game.h"
#include "mainwin/mainwin.h"
#include "online/eventcode.h"
#include "online/messages.h"
#include "online/publisher.h"
#include "online/retained.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "tests/support/extras.h"
#include "waiting.h"

namespace {

constexpr int kDraws = 5;
constexpr int kStopCount = 12;
constexpr int kWaitingMs = 20000;
constexpr int kDrawTargetBytes = 350;
const QString kBase = online::topicOf(QStringLiteral("3479acdefg"));

qint64 bytesOf(const std::vector<online::Message>& messages) {
    qint64 bytes = 0;
    for (const online::Message& m : messages)
        bytes += online::wireSize(kBase + QLatin1Char('/') + m.topic, m.payload);
    return bytes;
}

void putBack(game::Game& game, int max, int drawn) {
    game::Saved saved{max, {}, {}, {}};
    for (int n = max - drawn + 1; n <= max; ++n)
        saved.draws.push_back({n, QColor(14 * (n % 17), 14 * (n % 13), 14 * (n % 11))});
    game.restore(saved);
}

// The most one draw handed over, of kDraws drawn one by one after the game was put back.
qint64 mostPerDraw(game::Game& game, MainWin& window, online::Publisher& publisher, int max) {
    putBack(game, max, max - kDraws);
    waitFor([] { return false; }, 100);
    qint64 most = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
        const qint64 from = publisher.bytesHandedOver();
        int settled = 0;
        const auto connection =
            QObject::connect(&game, &game::Game::numberSettled, [&settled] { ++settled; });
        window.startBtn->click();
        const bool done = waitFor([&] { return settled == 1; }, 30000);
        QObject::disconnect(connection);
        if (!done) return -1;
        waitFor([] { return false; }, 100);
        most = std::max(most, publisher.bytesHandedOver() - from);
    }
    return most;
}

struct Reconnect {
    qint64 kept = 0;
    qint64 lost = 0;
};

// At 9999 drawn, one settle after the connection was lost: what each broker is sent.
Reconnect reconnect(game::Game& game, MainWin& window) {
    putBack(game, 9999, 9998);
    online::Mirror mirror(game);
    mirror.resync();
    mirror.take();
    online::Retained retained;
    const std::vector<online::Message> sent = retained.put(mirror.everything());
    retained.published(sent);
    const QByteArray held = sent.back().payload;
    QObject::connect(&game, &game::Game::numberSettled, &game,
                     [&mirror](int n, QColor c, int at) { mirror.settled(n, c, at); });
    int settled = 0;
    QObject::connect(&game, &game::Game::numberSettled, [&settled] { ++settled; });
    window.startBtn->click();
    waitFor([&] { return settled == 1; }, 30000);
    retained.put(mirror.take());
    return {bytesOf(retained.catchUp(held)), bytesOf(retained.catchUp({}))};
}

}  // namespace

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    QTemporaryDir folder;
    files::setAppFolder(folder.path());
    RealServices real;
    MainWin* window = mainWin();
    window->sousa[1] = 0;
    window->sousa[2] = kStopCount;
    game::Game& game = gameOf(window);
    online::Publisher publisher(game, &app);
    publisher.goOnline({QStringLiteral("127.0.0.1"), freePort(), false, {}, {}, kBase});
    window->show();

    waitFor([] { return false; }, 1000);
    const qint64 waitingFrom = publisher.bytesHandedOver();
    waitFor([] { return false; }, kWaitingMs);
    const qint64 waiting = (publisher.bytesHandedOver() - waitingFrom) * (60000 / kWaitingMs);
    const qint64 at75 = mostPerDraw(game, *window, publisher, 75);
    const qint64 at9999 = mostPerDraw(game, *window, publisher, 9999);
    const Reconnect again = reconnect(game, *window);

    const bool waitingMet = waiting == 0;
    const bool drawsMet = at75 >= 0 && at9999 >= 0 && std::max(at75, at9999) <= kDrawTargetBytes;
    const bool againMet = again.kept > 0 && again.kept * 100 < again.lost;
    std::printf(
        "| online, handed to the broker | bytes | met |\n|---|---|---|\n"
        "| a minute of the opening, after its first message (%d s, times %d) | %lld B | %s (0 B) "
        "|\n| a draw at 75 of 75, max of %d | %lld B | %s (≤ %d B) |\n"
        "| a draw at 9999 of 9999, max of %d | %lld B | %s (≤ %d B) |\n"
        "| reconnect at 9999 drawn, a settle while away: the broker kept the game | %lld B | %s "
        "|\n| reconnect at 9999 drawn: the broker lost the game (the whole game) | %lld B | "
        "(anchor) |\n",
        kWaitingMs / 1000, 60000 / kWaitingMs, qlonglong(waiting), waitingMet ? "yes" : "NO",
        kDraws, qlonglong(at75), at75 >= 0 && at75 <= kDrawTargetBytes ? "yes" : "NO",
        kDrawTargetBytes, kDraws, qlonglong(at9999),
        at9999 >= 0 && at9999 <= kDrawTargetBytes ? "yes" : "NO", kDrawTargetBytes,
        qlonglong(again.kept), againMet ? "yes (< 1 % of the whole)" : "NO", qlonglong(again.lost));
    delete mainWin();
    releaseMedia();
    return waitingMet && drawsMet && againMet ? 0 : 1;
}
