// Counts the bytes a phone on the live channel receives, on the real program with the real clock:
// for a minute of the opening while the host waits (measured over 20 s), then for each settle,
// five up to 75 numbers drawn of 75 and five up to 9999 of 9999. The anchor of a settle is the
// whole state a phone receives when it joins at the same count, measured in the same run (before
// updates, every settle sent that). Only 127.0.0.1 is used.
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "guests/guests.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "tests/support/extras.h"
#include "waiting.h"

namespace {

constexpr int kSettles = 5;
constexpr int kStopCount = 12;
constexpr int kTargetBytes = 300;
constexpr int kDrawTargetBytes = 350;
constexpr int kWaitingMs = 20000;
const QByteArray code = "k7qfmn2x";

bool listening(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// One phone on the live channel, keeping every byte it receives.
struct Phone {
    explicit Phone(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { heard += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::connected,
                         [this] { socket.write("GET /" + code + "/live HTTP/1.1\r\n\r\n"); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QTcpSocket socket;
    QByteArray heard;
};

// What one settle brought a phone: the spinning ball's frames apart from the rest.
struct Draw {
    qsizetype spin = 0;
    qsizetype settle = 0;
};

Draw split(const QByteArray& heard) {
    Draw draw;
    for (qsizetype at = 0; at < heard.size();) {
        const qsizetype end = heard.indexOf("\n\n", at);
        const qsizetype next = end < 0 ? heard.size() : end + 2;
        const QByteArray message = heard.mid(at, next - at);
        const bool spinning =
            message.startsWith("event: ball\n") && message.contains("\"state\":\"spinning\"");
        (spinning ? draw.spin : draw.settle) += message.size();
        at = next;
    }
    return draw;
}

// What a phone hears while the host waits, per minute: the ball, the channel's beats, the rest.
struct Waiting {
    qsizetype ball = 0;
    qsizetype beat = 0;
    qsizetype rest = 0;
};

bool measureWaiting(quint16 port, Waiting& waiting) {
    if (!waitFor([port] { return listening(port); }, 20000)) return false;
    Phone phone(port);
    if (!waitFor([&] { return phone.heard.contains("event: ball"); }, 20000)) return false;
    const qsizetype from = phone.heard.size();
    waitFor([] { return false; }, kWaitingMs);
    const QByteArray heard = phone.heard.mid(from);
    const qsizetype perMinute = 60000 / kWaitingMs;
    for (qsizetype at = 0; at < heard.size();) {
        const qsizetype end = heard.indexOf("\n\n", at);
        const qsizetype next = end < 0 ? heard.size() : end + 2;
        const qsizetype bytes = (next - at) * perMinute;
        if (heard.mid(at).startsWith("event: ball\n"))
            waiting.ball += bytes;
        else if (heard.mid(at).startsWith("event: beat\n"))
            waiting.beat += bytes;
        else
            waiting.rest += bytes;
        at = next;
    }
    return true;
}

struct Row {
    int max = 0;
    qsizetype whole = 0;  // what a phone joining at the last settle's count receives
    std::vector<Draw> draws;
};

// Restores a game of max numbers with all but five drawn, then draws the five, one by one.
bool measure(game::Game& game, MainWin& window, quint16 port, int max, Row& row) {
    game::Saved saved{max, {}, {}, {}};
    for (int n = kSettles + 1; n <= max; ++n)
        saved.draws.push_back({n, QColor(14 * (n % 17), 14 * (n % 13), 14 * (n % 11))});
    game.restore(saved);
    row.max = max;
    if (!waitFor([port] { return listening(port); }, 20000)) return false;
    Phone phone(port);
    if (!waitFor([&] { return phone.heard.contains("event: ball"); }, 20000)) return false;
    for (int settle = 0; settle < kSettles; ++settle) {
        const qsizetype from = phone.heard.size();
        int settled = 0;
        const auto connection =
            QObject::connect(&game, &game::Game::numberSettled, [&settled] { ++settled; });
        window.startBtn->click();
        const bool done = waitFor([&] { return settled == 1; }, 30000);
        QObject::disconnect(connection);
        if (!done) return false;
        // Whatever the settle sends has left the server within this moment.
        waitFor([] { return false; }, 500);
        row.draws.push_back(split(phone.heard.mid(from)));
    }
    Phone late(port);
    if (!waitFor([&] { return late.heard.contains("event: ball"); }, 20000)) return false;
    row.whole = late.heard.indexOf("event: ball") - late.heard.indexOf("event: state");
    return true;
}

bool reportWaiting(const Waiting& waiting) {
    std::printf(
        "| guests' live channel, the opening playing | ball, per minute | the channel's beats, "
        "per minute | the rest | met (the ball and the rest: 0 B) |\n|---|---|---|---|---|\n"
        "| one phone, %d s, times %d | %lld B | %lld B | %lld B | %s |\n\n",
        kWaitingMs / 1000, 60000 / kWaitingMs, qlonglong(waiting.ball), qlonglong(waiting.beat),
        qlonglong(waiting.rest), waiting.ball + waiting.rest == 0 ? "yes" : "NO");
    return waiting.ball + waiting.rest == 0;
}

bool report(const std::vector<Row>& rows) {
    std::printf(
        "| guests' live channel | whole state a phone joins to (anchor) | bytes per settle, "
        "max of %d | mean | the spinning ball's frames per draw, mean | a whole draw, max | "
        "settle / whole state | met (settle ≤ %d B, draw ≤ %d B) |\n"
        "|---|---|---|---|---|---|---|---|\n",
        kSettles, kTargetBytes, kDrawTargetBytes);
    bool met = rows.size() == 2;
    for (const Row& row : rows) {
        qsizetype most = 0, total = 0, spin = 0, wholeDraw = 0;
        for (const Draw& draw : row.draws) {
            most = std::max(most, draw.settle);
            total += draw.settle;
            spin += draw.spin;
            wholeDraw = std::max(wholeDraw, draw.settle + draw.spin);
        }
        const qsizetype count = std::max<qsizetype>(1, qsizetype(row.draws.size()));
        const bool ok = qsizetype(row.draws.size()) == kSettles && most <= kTargetBytes &&
                        wholeDraw <= kDrawTargetBytes;
        met = met && ok;
        std::printf("| %d of %d drawn | %lld B | %lld B | %lld B | %lld B | %lld B | %.4f | %s |\n",
                    row.max, row.max, qlonglong(row.whole), qlonglong(most),
                    qlonglong(total / count), qlonglong(spin / count), qlonglong(wholeDraw),
                    double(most) / double(std::max<qsizetype>(1, row.whole)), ok ? "yes" : "NO");
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    QTemporaryDir folder;
    files::setAppFolder(folder.path());
    RealServices real;
    const quint16 port = freePort();
    extras::store(QStringLiteral("guests/port"), port);
    extras::store(QStringLiteral("guests/code"), QString::fromLatin1(code));
    extras::store(QStringLiteral("guests/on"), true);

    MainWin* window = mainWin();
    window->sousa[1] = 0;
    window->sousa[2] = kStopCount;
    game::Game& game = gameOf(window);
    guests::install(game, hubOf(window));
    window->show();
    Waiting waiting;
    if (!measureWaiting(port, waiting)) std::printf("the opening did not reach the phone\n");
    const bool waitingMet = reportWaiting(waiting);
    std::vector<Row> rows;
    for (const int max : {75, 9999}) {
        Row row;
        if (!measure(game, *window, port, max, row))
            std::printf("the draws up to %d did not reach the phone\n", max);
        rows.push_back(row);
    }
    const bool met = report(rows) && waitingMet;
    delete mainWin();
    releaseMedia();
    return met ? 0 : 1;
}
