// Starts the bare window and the start-up probe in turn, times each from exec to its first
// painted window and reads its peak memory, and prints median, min and max of both.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "stats.h"

namespace {

struct Sample {
    double ms;
    double mib;
};

// The child's first-paint stamp is subtracted from this reading, so both must count nanoseconds on
// the same monotonic clock.
long long monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Gives no value when the pipe, fork, wait or exec fails, when the stamp is absent, or when the
// child ends with a signal or a non-zero status.
std::optional<Sample> runOnce(const char* program) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    // Taken before fork, so the cost of fork and exec counts as start-up time.
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit leaves the stdio buffers copied from the parent
        // unflushed, and 127 makes the parent reject the run.
        _exit(127);
    }
    // While the parent holds a write end, the read loop below would never see end of file.
    close(out[1]);
    std::string text;
    char buffer[256];
    // Draining the pipe before waiting keeps a talkative child from blocking on a full pipe. After
    // a failed fork no writer is left, so the loop ends at once.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier, larger child cannot raise its
    // peak.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    const size_t at = text.find("first-paint ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const long long painted = std::atoll(text.c_str() + at + std::strlen("first-paint "));
    // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
    return Sample{(painted - started) / 1e6, usage.ru_maxrss / 1024.0};
}

void printRow(const char* what, const Summary& s, const char* unit, const std::string& target,
              const char* met) {
    std::printf("| %s | %.1f %s | %.1f %s | %.1f %s | %s | %s |\n", what, s.median, unit, s.min,
                unit, s.max, unit, target.c_str(), met);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS BARE_WINDOW STARTUP_PROBE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* bare = argv[2];
    const char* korimbo = argv[3];
    // One unmeasured start each fills the file cache.
    runOnce(bare);
    runOnce(korimbo);
    std::vector<double> bareMs, bareMib, ownMs, ownMib;
    for (int i = 0; i < runs; ++i) {
        // Alternating the two programs spreads a slow spell of the machine over both sets of
        // figures.
        const auto b = runOnce(bare);
        const auto k = runOnce(korimbo);
        if (!b || !k) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        bareMs.push_back(b->ms);
        bareMib.push_back(b->mib);
        ownMs.push_back(k->ms);
        ownMib.push_back(k->mib);
    }
    const Summary bt = summarize(bareMs), bm = summarize(bareMib);
    const Summary kt = summarize(ownMs), km = summarize(ownMib);
    // Ratios of medians, so one stray run hardly moves them: 150 ms against 120 ms gives 1.25,
    // which meets the 1.5 limit.
    const double timeRatio = kt.median / bt.median, memoryRatio = km.median / bm.median;
    char timeTarget[96], memoryTarget[96];
    std::snprintf(timeTarget, sizeof timeTarget, "≤ 1.5 × bare window (is %.2f ×)", timeRatio);
    std::snprintf(memoryTarget, sizeof memoryTarget, "≤ 2 × bare window (is %.2f ×)", memoryRatio);
    std::printf("| start-up, %d runs each, alternating | median | min | max | target | met |\n",
                runs);
    std::printf("|---|---|---|---|---|---|\n");
    printRow("bare Qt window: exec to first paint", bt, "ms", "yardstick", "-");
    printRow("Korimbo: exec to first paint", kt, "ms", timeTarget, timeRatio <= 1.5 ? "yes" : "NO");
    printRow("bare Qt window: peak memory", bm, "MiB", "yardstick", "-");
    printRow("Korimbo: peak memory", km, "MiB", memoryTarget, memoryRatio <= 2.0 ? "yes" : "NO");
    // The exit status repeats the two verdicts in the table, so a script can tell a missed target
    // without parsing it.
    return timeRatio <= 1.5 && memoryRatio <= 2.0 ? 0 : 1;
}
