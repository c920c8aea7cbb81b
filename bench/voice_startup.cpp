// Start-up to the first painted window with the voice on against the voice off: the program's
// start with the game's face and the voice installed, in the folder given, run in turn with
// korimbo.ini switching the voice on and off.
//
//   voice_startup RUNS FOLDER        prints the table; exits 1 when the target is missed
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "extras/hub.h"
#include "firstpaint.h"
#include "game/game.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "stats.h"
#include "voice/voice.h"

namespace {

// Highest accepted ratio of the voice-on median to the voice-off median. The target text in main
// spells 1.05 out again, so the two change together.
constexpr double kMostAbove = 1.05;

// The monotonic clock is one for all processes and is not moved by setting the time, so a reading
// taken here before the fork can be set against a stamp printed by the child.
long long monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The child's side of a run, entered through --start. Its event loop's status becomes the exit
// status, and runOnce accepts only 0.
int start(int argc, char** argv, const char* folder) {
    App::registerFileTypes();
    App app(argc, argv);
    FirstPaint stamp;
    files::setAppFolder(QString::fromLocal8Bit(folder));
    RealServices real;
    auto* game = new game::Game(mainWin());
    auto* hub = new ExtrasHub(*game);
    voice::install(*game, *hub);
    mainWin()->show();
    // Paints at once, where show() alone would leave the painting to the event loop.
    mainWin()->repaint();
    const int status = App::exec();
    releaseMedia();
    return status;
}

// Replaces the whole korimbo.ini, so any other settings kept in FOLDER are lost.
bool writeVoice(const std::string& folder, bool on) {
    QFile ini(QString::fromStdString(folder + "/korimbo.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return ini.write(on ? "[voice]\non=true\n" : "[voice]\non=false\n") > 0;
}

// Gives the milliseconds from just before the fork to the child's first paint, or nothing when the
// ini, the pipe, the child or its output fails.
std::optional<double> runOnce(const char* self, const std::string& folder, bool voiceOn) {
    if (!writeVoice(folder, voiceOn)) return std::nullopt;
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self, self, "--start", folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
        // unwritten, and 127 makes the run count as failed.
        _exit(127);
    }
    // The parent's writing end must go, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    std::string text;
    char buffer[256];
    // Reads to the end before waiting, so a child that fills the pipe cannot block while the
    // parent waits for it.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return std::nullopt;
    const size_t at = text.find("first-paint ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // Both are nanoseconds: a stamp of 5,250,000,000 against a start of 5,000,000,000 gives 250
    // ms.
    return (std::atoll(text.c_str() + at + std::strlen("first-paint ")) - started) / 1e6;
}

void printRow(const char* what, const Summary& s, const std::string& target, const char* met) {
    std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %s | %s |\n", what, s.median, s.min, s.max,
                target.c_str(), met);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return start(argc, argv, argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RUNS FOLDER\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string folder = argv[2];
    // One unmeasured start each fills the file cache, and the voice's calls.
    runOnce(argv[0], folder, false);
    runOnce(argv[0], folder, true);
    std::vector<double> off, on;
    for (int i = 0; i < runs; ++i) {
        // Off and on take turns, so a machine growing slower or faster weighs on both alike.
        const auto a = runOnce(argv[0], folder, false);
        const auto b = runOnce(argv[0], folder, true);
        if (!a || !b) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        off.push_back(*a);
        on.push_back(*b);
    }
    writeVoice(folder, false);
    const Summary offSummary = summarize(off), onSummary = summarize(on);
    // Medians of 200 ms off and 208 ms on give 1.04, which meets the target; 212 ms gives 1.06 and
    // exit status 1.
    const double ratio = onSummary.median / offSummary.median;
    char target[96];
    std::snprintf(target, sizeof target, "≤ 1.05 × voice off (is %.3f ×)", ratio);
    std::printf(
        "| start-up with the voice, %d runs each, alternating | median | min | max | "
        "target | met |\n|---|---|---|---|---|---|\n",
        runs);
    printRow("voice off: exec to first paint", offSummary, "yardstick", "-");
    printRow("voice on: exec to first paint", onSummary, target,
             ratio <= kMostAbove ? "yes" : "NO");
    return ratio <= kMostAbove ? 0 : 1;
}
